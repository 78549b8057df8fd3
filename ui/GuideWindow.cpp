#include "GuideWindow.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

GuideWindow::GuideWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("GuideWindow"));
    setWindowTitle(QStringLiteral("Kvadrel User's Guide"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("GuideBrowser"));
    // Links to other sites go to the desktop; the guide's own stay here.
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 640);
}

bool GuideWindow::showDocument(const QString& path) {
    const QFileInfo page(path);
    if (!page.isFile() || !page.isReadable())
        return false;
    // Relative picture paths resolve against the page's own URL.
    m_browser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    return true;
}
