// Help > "User's Guide" where the desktop cannot open it: the guide in a
// text browser of the editor's own window, with its pictures.

#include "DocumentOpener.h"
#include "EditorCore.h"
#include "GuideWindow.h"
#include "QtEditorDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <functional>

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

// An opener that ends with status 3, as xdg-open does with no browser.
QString failingGuideOpener(const QTemporaryDir& folder) {
    const QString path = folder.filePath("opener.sh");
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexit 3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Runs the event loop until done or five seconds have passed.
bool waitUntilOpened(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(GuideWindow, theDesktopOpenerFailsByItsExitStatusOrWhenItCannotStart) {
    GuideFolder guide;
    QWidget mainWindow;
    DocumentOpener opener(&mainWindow);
    EXPECT_EQ(opener.Program, QStringLiteral("/usr/bin/xdg-open"));

    const struct {
        const char* what;
        QString program;
        bool started;
        bool fails;
    } cases[] = {
        {"exit status 3", failingGuideOpener(guide.folder), true, true},
        {"exit status 0", QStringLiteral("/bin/true"), true, false},
        {"no such program", guide.folder.filePath("no-opener"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opener.Program = c.program;
        bool failed = false;
        EXPECT_EQ(opener.open(guide.page, [&] { failed = true; }), c.started);
        if (c.started) { // until the opener has ended and been cleared away
            EXPECT_TRUE(waitUntilOpened([&] { return opener.children().isEmpty(); }));
        }
        EXPECT_EQ(failed, c.fails);
    }
}

TEST(GuideWindow, theGuideShowsInTheEditorsWindowWhenTheOpenerFails) {
    // Installed as the package lays it out: bin/ beside share/doc/kvadrel/.
    GuideFolder guide;
    ASSERT_TRUE(QDir(guide.folder.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(guide.folder.path()).mkpath("share/doc/kvadrel"));
    ASSERT_TRUE(QFile::copy(guide.page, guide.folder.filePath("share/doc/kvadrel/user-guide.html")));
    QWidget mainWindow;
    QtEditorDialogs dialogs(&mainWindow);
    dialogs.Opener->Program = failingGuideOpener(guide.folder);
    EditorCore core(dialogs);
    core.setProgramDirectory(guide.folder.filePath("bin").toStdString());
    core.showUserGuide();
    const auto shown = [&] {
        auto* window = mainWindow.findChild<GuideWindow*>(QStringLiteral("GuideWindow"));
        return window != nullptr && window->isVisible() &&
               window->browser()->toPlainText().contains("Drawing a box.");
    };
    EXPECT_FALSE(shown()) << "not before the opener has ended";
    EXPECT_TRUE(waitUntilOpened(shown));
}

} // namespace
