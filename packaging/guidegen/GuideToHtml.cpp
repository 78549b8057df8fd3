// Turns the user's guide from Markdown into one HTML page a browser shows,
// with the pictures' relative paths (images/...) kept as they are. Each
// heading gets the anchor a Markdown link to it uses (lower case, spaces to
// "-", other punctuation dropped), so the guide's own links keep working.
//
//   kvadrel_guidegen IN.md OUT.html

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

QString headingAnchor(const QString& heading) {
    QString anchor = heading.toLower();
    anchor.remove(QRegularExpression(QStringLiteral("[^\\w\\- ]")));
    anchor.replace(QLatin1Char(' '), QLatin1Char('-'));
    return anchor;
}

void anchorHeadings(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.text().isEmpty())
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({headingAnchor(block.text())});
        cursor.mergeCharFormat(anchor);
    }
}

// The first heading is the page's title.
QString firstHeading(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() > 0)
            return block.text();
    return QStringLiteral("Kvadrel");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvadrel_guidegen IN.md OUT.html\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kvadrel_guidegen: cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    QFont text;
    text.setFamilies({QStringLiteral("sans-serif")});
    text.setPointSize(11);
    document.setDefaultFont(text);
    document.setMarkdown(QString::fromUtf8(in.readAll()));
    anchorHeadings(document);
    document.setMetaInformation(QTextDocument::DocumentTitle, firstHeading(document));

    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(document.toHtml().toUtf8()) < 0 ||
        !out.commit()) {
        std::fprintf(stderr, "kvadrel_guidegen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
