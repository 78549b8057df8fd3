// Help > "User's Guide" where the desktop cannot open it: the guide in a
// text browser of the editor's own window, with its pictures.

#include "GuideWindow.h"
#include "QtEditorDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A page with a picture in images/ beside it, as the build lays out the guide.
struct GuideFolder {
    QTemporaryDir folder;
    QString page;
    GuideFolder() {
        EXPECT_TRUE(QDir(folder.path()).mkpath("images"));
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(qRgb(200, 10, 10));
        EXPECT_TRUE(picture.save(folder.filePath("images/shot.png")));
        page = folder.filePath("user-guide.html");
        QFile file(page);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>Kvadrel</h1><p>Drawing a box.</p>"
                   "<img src=\"images/shot.png\"></body></html>");
    }
};

TEST(GuideWindow, showsThePageWithItsPicturesInAWindowOfItsOwn) {
    GuideFolder guide;
    QWidget mainWindow;
    QtEditorDialogs dialogs(&mainWindow);
    ASSERT_TRUE(dialogs.showDocumentWindow(guide.page.toStdString()));
    auto* window = mainWindow.findChild<GuideWindow*>(QStringLiteral("GuideWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    QTextBrowser* browser = window->browser();
    EXPECT_TRUE(browser->toPlainText().contains("Drawing a box."));
    // The picture named relative to the page is found beside it.
    const QVariant picture =
        browser->loadResource(QTextDocument::ImageResource, QUrl("images/shot.png"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(picture.toByteArray()) ||
                !(image = picture.value<QImage>()).isNull());
    EXPECT_EQ(image.size(), QSize(3, 2));

    // A second request reuses the window; a page that is not there is refused.
    ASSERT_TRUE(dialogs.showDocumentWindow(guide.page.toStdString()));
    EXPECT_EQ(mainWindow.findChildren<GuideWindow*>().size(), 1);
    EXPECT_FALSE(dialogs.showDocumentWindow(guide.folder.filePath("gone.html").toStdString()));
    window->close();
}

} // namespace
