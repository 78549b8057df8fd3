// Renders the program's SVG pictures to PNG at the given sizes, the way Qt's
// SVG icon engine draws them (the drawing scaled to fit the square, keeping
// its proportions, on a transparent ground), for a Qt without the SVG module.
// Writes OUTDIR/NAME-SIZE.png for every picture and size.
//
//   kvadrel_icongen OUTDIR SIZE,SIZE,... PICTURE.svg...

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool renderPicture(const QString& svg, const QDir& out, const QList<int>& sizes) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "kvadrel_icongen: cannot read %s\n", qPrintable(svg));
        return false;
    }
    const QString name = QFileInfo(svg).completeBaseName();
    for (const int size : sizes) {
        QSize fitted = renderer.defaultSize();
        fitted.scale(QSize(size, size), Qt::KeepAspectRatio);
        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QString file = out.filePath(QStringLiteral("%1-%2.png").arg(name).arg(size));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "kvadrel_icongen: cannot write %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList words = QGuiApplication::arguments();
    if (words.size() < 4) {
        std::fprintf(stderr, "usage: kvadrel_icongen OUTDIR SIZE,SIZE,... PICTURE.svg...\n");
        return 1;
    }
    QList<int> sizes;
    for (const QString& size : words[2].split(QLatin1Char(','))) {
        bool ok = false;
        sizes << size.toInt(&ok);
        if (!ok || sizes.back() <= 0) {
            std::fprintf(stderr, "kvadrel_icongen: bad size %s\n", qPrintable(size));
            return 1;
        }
    }
    const QDir out(words[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kvadrel_icongen: cannot make %s\n", qPrintable(words[1]));
        return 1;
    }
    for (qsizetype n = 3; n < words.size(); ++n) {
        if (!renderPicture(words[n], out, sizes))
            return 1;
    }
    return 0;
}
