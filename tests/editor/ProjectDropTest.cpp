// Which drops open a project: one local .svxl file, nothing else.

#include "ProjectDrop.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each case fills a QMimeData and compares what droppedProjectFile() returns with the expected
// path; a case whose expected path is empty must give no value at all.
TEST(ProjectDrop, onlyOneLocalProjectFileIsTaken) {
    QTemporaryDir folder;
    const auto at = [&](const char* name) {
        return QDir(folder.path()).filePath(QString::fromLatin1(name));
    };
    // These files really exist, so model.vxl and svxl can't be refused merely for being absent
    // from the disk.
    for (const char* name : {"tank.svxl", "TANK2.SVXL", "model.vxl", "svxl", "a b & c.svxl"}) {
        QFile file(at(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A directory with the project extension: its name alone would pass, so only a look at the
    // disk can tell it from a project file.
    QDir().mkpath(at("folder.svxl"));
    const auto local = [&](const char* name) { return QUrl::fromLocalFile(at(name)); };

    struct Case {
        const char* name;
        std::function<void(QMimeData&)> fill;
        QString expected; // empty: refused
    } cases[] = {
        {"one project", [&](QMimeData& d) { d.setUrls({local("tank.svxl")}); }, at("tank.svxl")},
        {"capital extension", [&](QMimeData& d) { d.setUrls({local("TANK2.SVXL")}); },
         at("TANK2.SVXL")},
        {"spaces and ampersand", [&](QMimeData& d) { d.setUrls({local("a b & c.svxl")}); },
         at("a b & c.svxl")},
        {"one project with text beside it",
         [&](QMimeData& d) {
             // Text travelling beside the url must not spoil the drop, while the case "text naming
             // a project" shows that text without a url is not enough.
             d.setUrls({local("tank.svxl")});
             d.setText(QStringLiteral("tank"));
         },
         at("tank.svxl")},
        {"two projects",
         [&](QMimeData& d) {
             // Either url would be accepted alone, so the refusal comes from their number; the
             // first one is not picked out.
             d.setUrls({local("tank.svxl"), local("TANK2.SVXL")});
         },
         {}},
        {"a project and a model",
         [&](QMimeData& d) {
             d.setUrls({local("tank.svxl"), local("model.vxl")});
         },
         {}},
        {"another extension", [&](QMimeData& d) { d.setUrls({local("model.vxl")}); }, {}},
        {"name without extension", [&](QMimeData& d) { d.setUrls({local("svxl")}); }, {}},
        {"folder named like a project",
         [&](QMimeData& d) { d.setUrls({local("folder.svxl")}); },
         {}},
        {"remote file",
         [&](QMimeData& d) { d.setUrls({QUrl(QStringLiteral("https://example.org/tank.svxl"))}); },
         {}},
        {"empty url list", [&](QMimeData& d) { d.setUrls({}); }, {}},
        {"text naming a project", [&](QMimeData& d) { d.setText(at("tank.svxl")); }, {}},
        {"a picture",
         [&](QMimeData& d) { d.setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4)); },
         {}},
        {"nothing at all", [](QMimeData&) {}, {}},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps the urls or text of one case out of the next.
        QMimeData data;
        c.fill(data);
        const std::optional<std::string> taken = droppedProjectFile(data);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(taken.has_value()) << c.name;
        } else {
            // ASSERT rather than EXPECT, because the next check dereferences the optional, which
            // is undefined when it is empty.
            ASSERT_TRUE(taken.has_value()) << c.name;
            EXPECT_EQ(*taken, c.expected.toStdString()) << c.name;
        }
    }
}

} // namespace
