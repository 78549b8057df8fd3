// A project opened from the command line, by a drop or from File > "Open
// Recent" ends as File > Open leaves it: compared with a twin editor that
// opens the same file through the Open dialog. And the recent list that
// opening and saving keep.

#include "FakeDialogs.h"
#include "ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a user can see of the editor after a command.
struct Observed {
    std::string fileName;
    bool editable = false;
    std::string caption;
    bool save = false, saveAs = false, exportMenu = false, undo = false;
    bool cubeModeDown = false;
    int32_t activeColour = 0;
    std::vector<Cube> cubes;
    std::array<int32_t, 3> grid{};
    std::vector<uint32_t> cells;
    std::array<std::string, 2> status;
    // One entry per message box, in the order shown. The icon and buttons are left out, so tests
    // that care about them look at the dialogs directly.
    std::vector<std::string> messages;
    // Compares all members, so a new one takes part without further code.
    bool operator==(const Observed&) const = default;
};

Observed observe(const EditorFixture& f) {
    // The control state is held by value, so the result describes one moment even if the editor
    // changes later.
    const ControlState c = f.core.controls();
    const VoxelSection& s = f.core.currentSection();
    // The values are matched to the members by position, so this order has to follow the
    // declaration in Observed. The messages start empty and are filled below.
    Observed o{f.core.fileName(),
               f.core.isEditable(),
               c.Caption,
               c.command("file.save").Enabled,
               c.command("file.saveAs").Enabled,
               c.menu("menu.export").Enabled,
               c.command("edit.undo").Enabled,
               c.command("tools.cubeMode").Checked,
               f.core.colours().activeColour(),
               f.core.cubes().Cubes,
               {s.gridX(), s.gridY(), s.gridZ()},
               s.Data,
               c.StatusPanels,
               {}};
    for (const MessageBoxRequest& m : f.dialogs.messages)
        o.messages.push_back(m.Caption + ": " + m.Text);
    return o;
}

enum class Way { CommandLine, Drop, Recent };
const char* name(Way way) {
    switch (way) {
    case Way::CommandLine:
        return "command line";
    case Way::Drop:
        return "drop";
    case Way::Recent:
        return "recent";
    }
    // Reached just for a value that is none of the enumerators.
    return "";
}

// Returns what the editor's own call returns, so a test can compare it with the result of the Open
// dialog.
bool openBy(EditorFixture& f, Way way, const std::string& path) {
    switch (way) {
    case Way::CommandLine:
        f.core.files().setStartupProject(path);
        return f.core.files().openStartupProject();
    case Way::Drop: {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        return f.core.files().dropProject(data);
    }
    case Way::Recent:
        // The entry is put in the list first, as it would be for a user who picks it from the
        // menu. Observed leaves the list out, so this does not count as a difference from the
        // twin.
        f.core.files().recentFiles().add(path);
        return f.core.files().openRecentProject(path);
    }
    return false;
}

class OpenFromOutside : public ::testing::Test {
protected:
    // Paths show up in file names, captions and messages; with a folder for each editor, mine and
    // twin would differ in all of them. The folder is deleted with the test.
    QTemporaryDir folder; // shared by both editors, so that names agree
    std::string file(const std::string& n) const { return folder.path().toStdString() + "/" + n; }

    void SetUp() override {
        CubeList list;
        list.Cubes = {Cube{0, 0, 0, 3, 2, 1, 40, 1, {0, 0}}, Cube{1, 1, 0, 1, 1, 1, 0, 0, {0, 0}}};
        writeBytes(file("tank.svxl"), writeProjectFile(list, 6, 5, 4));
        // Two bytes are too short for a project, so this file exists but fails to open.
        writeBytes(file("cut.svxl"), {2, 0});
        writeBytes(file("model.vxl"), writeProjectFile(list, 6, 5, 4));
    }
};

TEST_F(OpenFromOutside, endsAsTheOpenDialogWouldFromTheStart) {
    for (Way way : {Way::CommandLine, Way::Drop, Way::Recent}) {
        for (const char* project : {"tank.svxl", "cut.svxl"}) {
            // New editors for each pair of way and project, because an opened project or a message
            // would carry over into the next comparison.
            EditorFixture mine, twin;
            const Observed start = observe(mine);
            const bool opened = openBy(mine, way, file(project));
            EXPECT_EQ(opened, twin.open(file(project))) << name(way) << " " << project;
            EXPECT_EQ(observe(mine), observe(twin)) << name(way) << " " << project;
            if (!opened) {
                // Open's one message, and otherwise the editor as it started.
                ASSERT_EQ(mine.dialogs.messages.size(), 1u) << name(way);
                // The message is checked on its own above. With it removed, a failed open must
                // equal the state recorded before the attempt.
                Observed after = observe(mine);
                after.messages.clear();
                EXPECT_EQ(after, start) << name(way);
            }
        }
    }
    // A name that is not there: the command line gives Open's message.
    EditorFixture mine, twin;
    // Recorded before the attempt, for the comparison at the end.
    const Observed start = observe(mine);
    EXPECT_FALSE(openBy(mine, Way::CommandLine, file("nowhere.svxl")));
    EXPECT_FALSE(twin.open(file("nowhere.svxl")));
    EXPECT_EQ(observe(mine), observe(twin));
    Observed after = observe(mine);
    after.messages.clear();
    EXPECT_EQ(after, start);
}

TEST_F(OpenFromOutside, endsAsTheOpenDialogWouldOverAnEditedProject) {
    for (Way way : {Way::CommandLine, Way::Drop, Way::Recent}) {
        for (const char* project : {"tank.svxl", "cut.svxl"}) {
            EditorFixture mine, twin;
            // Both editors get the same edits in the same order, so any difference afterwards
            // comes from the way of opening.
            for (EditorFixture* f : {&mine, &twin}) {
                f->newVoxel(8, 8, 8);
                dragCells(f->core, 2, 1, 1, 3, 3);
                f->core.edit().createCubeFromBox();
            }
            openBy(mine, way, file(project));
            twin.open(file(project));
            EXPECT_EQ(observe(mine), observe(twin)) << name(way) << " " << project;
        }
    }
}

TEST_F(OpenFromOutside, theStartupProjectOpensOnce) {
    EditorFixture f;
    EXPECT_FALSE(f.core.files().openStartupProject()); // none given
    EXPECT_TRUE(f.dialogs.messages.empty());
    f.core.files().setStartupProject(file("tank.svxl"));
    EXPECT_TRUE(f.core.files().openStartupProject());
    // A new project takes the place of the opened one. The second call must not open the startup
    // file again over it, which the name unnamed.svxl confirms.
    f.newVoxel();
    EXPECT_FALSE(f.core.files().openStartupProject());
    EXPECT_EQ(f.core.fileName(), "unnamed.svxl");
}

TEST_F(OpenFromOutside, refusedDropsChangeNothing) {
    EditorFixture f;
    f.newVoxel();
    const Observed before = observe(f);
    // A dropped VXL file is imported (EditorImportTest).
    QMimeData two, motion, text;
    // Three drops to refuse: two files at once, a file with another ending, and a path given as
    // plain text without a URL.
    two.setUrls({QUrl::fromLocalFile(QString::fromStdString(file("tank.svxl"))),
                 QUrl::fromLocalFile(QString::fromStdString(file("cut.svxl")))});
    motion.setUrls({QUrl::fromLocalFile(QString::fromStdString(file("model.hva")))});
    text.setText(QString::fromStdString(file("tank.svxl")));
    for (const QMimeData* data : {&two, &motion, &text}) {
        EXPECT_FALSE(f.core.files().acceptsDrop(*data));
        EXPECT_FALSE(f.core.files().dropProject(*data));
    }
    // Observed includes the messages, so this also shows that the refusals were silent.
    EXPECT_EQ(observe(f), before);
    // Checked separately, since the recent list is not part of Observed.
    EXPECT_TRUE(f.core.files().recentFiles().empty());
}

TEST_F(OpenFromOutside, openingAndSavingPutTheFileFirstInTheRecentList) {
    EditorFixture f;
    EXPECT_FALSE(f.core.controls().RecentProjects.Enabled);
    ASSERT_TRUE(f.open(file("tank.svxl")));
    EXPECT_FALSE(f.open(file("cut.svxl"))); // a failed open is not listed
    f.dialogs.saveAnswers.push_back(file("copy.svxl"));
    f.core.files().saveAs();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(file("copy.svxl"))));
    // The newest comes first: saveAs put the copy above the file opened before it.
    EXPECT_EQ(f.core.files().recentFiles().paths(),
              (std::vector<std::string>{file("copy.svxl"), file("tank.svxl")}));

    ASSERT_TRUE(f.open(file("tank.svxl")));
    f.core.files().save(); // Save of the open file moves it up again
    ASSERT_TRUE(f.open(file("copy.svxl")));
    f.core.files().save();
    const RecentMenuState menu = f.core.controls().RecentProjects;
    EXPECT_TRUE(menu.Enabled);
    // Two entries after several opens and saves: a path already listed moves to the top and is not
    // added twice.
    ASSERT_EQ(menu.Items.size(), 2u);
    EXPECT_EQ(menu.Items[0].Path, file("copy.svxl"));
    EXPECT_EQ(menu.Items[0].Caption, "copy.svxl (" + folder.path().toStdString() + ")");
    EXPECT_EQ(menu.Items[1].Path, file("tank.svxl"));

    f.core.files().clearRecentProjects();
    EXPECT_FALSE(f.core.controls().RecentProjects.Enabled);
    EXPECT_TRUE(f.core.controls().RecentProjects.Items.empty());
}

TEST_F(OpenFromOutside, aRecentEntryWhoseFileIsGoneIsRemovedWithAMessage) {
    EditorFixture f;
    ASSERT_TRUE(f.open(file("tank.svxl")));
    // Each add puts its path on top, so the list is now sub, gone, tank. Neither of the first two
    // is a file that can be opened.
    f.core.files().recentFiles().add(file("gone.svxl"));
    f.core.files().recentFiles().add(file("sub.svxl"));
    QDir().mkpath(QString::fromStdString(file("sub.svxl"))); // a folder now
    const Observed before = observe(f);

    for (const char* gone : {"gone.svxl", "sub.svxl"}) {
        f.dialogs.messages.clear();
        EXPECT_FALSE(f.core.files().openRecentProject(file(gone)));
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_NE(f.dialogs.messages[0].Text.find(file(gone)), std::string::npos);
        EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::Warning);
    }
    // Both bad entries are gone, and the one that still has its file was kept.
    EXPECT_EQ(f.core.files().recentFiles().paths(), std::vector<std::string>{file("tank.svxl")});
    Observed after = observe(f);
    after.messages.clear();
    // The loop cleared and added messages, so they are removed from both sides and the rest of the
    // editor is compared.
    Observed expected = before;
    expected.messages.clear();
    EXPECT_EQ(after, expected);

    // A file that is there but cannot be read stays listed.
    f.core.files().recentFiles().add(file("cut.svxl"));
    // Removal depends on the file being absent, not on the open failing: this one fails too and
    // keeps its place at the top.
    EXPECT_FALSE(f.core.files().openRecentProject(file("cut.svxl")));
    EXPECT_EQ(f.core.files().recentFiles().paths().front(), file("cut.svxl"));
}

} // namespace
