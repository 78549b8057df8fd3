// New with Cancel, and the question asked before unsaved work would be lost.

#include "FakeDialogs.h"
#include "ProjectFile.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Kept apart from the gtest class below so that a test can build a fresh editor for each case,
// with no state carried over from the case before.
struct Work : EditorFixture {
    // A box over cells (u1, v1)..(u2, v2) of the top view, stored as a cube.
    void addCube(int32_t u1, int32_t v1, int32_t u2, int32_t v2) {
        // The drag has to come first: createCubeFromBox works from the box drawn at that moment.
        dragCells(core, 2, u1, v1, u2, v2);
        core.edit().createCubeFromBox();
    }
    void cancelNew() {
        // The last false makes this answer a cancel. Its size of 30 differs from the sizes the
        // cancelling tests set up, so it would show if New took it over anyway.
        dialogs.newVoxelAnswers.push_back(NewVoxelDialogResult{true, 30, 30, 30, false});
        core.files().newProject();
    }
};

class UnsavedWork : public ::testing::Test, public Work {};

// Everything New must leave alone when its dialog is cancelled.
struct EditorSnapshot {
    std::vector<uint8_t> bytes;
    std::string fileName;
    std::string caption;
    bool canUndo = false;
    bool canRedo = false;
    EditorMode mode = EditorMode::Cube;
    int32_t selected = 0;
    bool boxDefined = false;
    VoxelBox box;
    std::vector<uint32_t> cells;
    bool editable = false;

    static EditorSnapshot of(const EditorCore& core) {
        EditorSnapshot s;
        if (core.isEditable())
            s.bytes = projectBytes(core.project());
        s.fileName = core.fileName();
        s.caption = core.controls().Caption;
        s.canUndo = core.project().history().canUndo();
        s.canRedo = core.project().history().canRedo();
        s.mode = core.edit().mode();
        s.selected = core.edit().selectedCube();
        s.boxDefined = core.box().defined();
        s.box = core.box().box();
        s.cells = core.currentSection().Data;
        s.editable = core.isEditable();
        return s;
    }
    // Defaulted, so it compares every member: a field added above takes part at once, but tells
    // nothing until of() fills it in as well.
    friend bool operator==(const EditorSnapshot&, const EditorSnapshot&) = default;
};

TEST_F(UnsavedWork, newCancelledLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        std::function<void(Work&)> setUp;
    };
    const Case cases[] = {
        {"at start-up", [](Work&) {}},
        {"a drawn box in Cube Mode, one step to redo",
         [](Work& t) {
             t.newVoxel(20, 3, 7);
             t.addCube(0, 0, 5, 2);
             t.addCube(1, 1, 2, 2);
             t.core.edit().undo();
             dragCells(t.core, 2, 3, 0, 4, 1);
         }},
        {"a cube selected in Edit Mode of an opened project",
         [](Work& t) {
             // A failing ASSERT returns from this lambda only; the loop below would still go on
             // with the case.
             ASSERT_TRUE(t.openCubes(
                 {Cube{0, 0, 0, 4, 4, 4, 40, 1, {}}, Cube{1, 1, 1, 2, 2, 2, 50, 0, {}}}, 12, 9, 6));
             t.core.edit().enterEditMode();
             t.core.edit().selectCube(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Work t;
        c.setUp(t);
        const EditorSnapshot before = EditorSnapshot::of(t.core);
        // Counted after the set-up, which may have shown the dialog already. One more showing
        // proves that New got as far as its dialog before it was cancelled.
        const std::size_t shown = t.dialogs.newVoxelShownWith.size();
        t.cancelNew();
        EXPECT_EQ(t.dialogs.newVoxelShownWith.size(), shown + 1);
        EXPECT_TRUE(EditorSnapshot::of(t.core) == before);
        EXPECT_TRUE(t.dialogs.messages.empty());
    }
}

TEST_F(UnsavedWork, newAcceptedAfterACancelStillStartsOver) {
    newVoxel(20, 3, 7);
    addCube(0, 0, 5, 2);
    cancelNew();
    ASSERT_EQ(core.cubes().Cubes.size(), 1u);
    newVoxel();
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
    // 10 is neither the 20 of the first voxel nor the 30 of the cancelled dialog, so the size
    // comes from the accepted New.
    EXPECT_EQ(core.currentSection().Tailer.XSize, 10);
    EXPECT_FALSE(core.project().history().canUndo());
}

// Unsaved is a matter of comparing states, not of counting commands: undo back to the state last
// saved or made by New clears it, and redo away from that state sets it again.
TEST_F(UnsavedWork, changesAreCountedAgainstTheLastSavedState) {
    EXPECT_FALSE(core.files().hasUnsavedChanges()); // nothing to lose before New
    newVoxel(20, 3, 7);                             // a new size is not unsaved work
    EXPECT_FALSE(core.files().hasUnsavedChanges());
    addCube(0, 0, 5, 2);
    EXPECT_TRUE(core.files().hasUnsavedChanges());
    core.edit().undo(); // back to the state New made
    EXPECT_FALSE(core.files().hasUnsavedChanges());
    core.edit().redo();
    EXPECT_TRUE(core.files().hasUnsavedChanges());

    // Answers the first save, which has no file name yet. None is queued for the second save
    // further down, as the project has a name by then.
    dialogs.saveAnswers.push_back(path("a.svxl"));
    ASSERT_TRUE(core.files().save());
    EXPECT_FALSE(core.files().hasUnsavedChanges());
    core.edit().undo(); // undoing past the save is a change
    EXPECT_TRUE(core.files().hasUnsavedChanges());
    core.edit().redo();
    EXPECT_FALSE(core.files().hasUnsavedChanges());

    // Only the order changes: unsaved.
    addCube(6, 0, 9, 2);
    ASSERT_TRUE(core.files().save());
    core.edit().enterEditMode();
    core.edit().selectCube(0);
    core.edit().deleteSelectedCube();
    EXPECT_TRUE(core.files().hasUnsavedChanges());
}

TEST_F(UnsavedWork, nothingIsAskedWithoutUnsavedChanges) {
    newVoxel();
    EXPECT_TRUE(core.files().maySwitchProject());
    newVoxel();
    ASSERT_TRUE(openCubes({Cube{0, 0, 0, 1, 1, 1, 9, 1, {}}}));
    EXPECT_TRUE(core.files().maySwitchProject());
    EXPECT_TRUE(dialogs.saveChangesAsked.empty());
}

// Each answer to the question, before New, Open (dialog), opening a named
// file, and Exit.
TEST_F(UnsavedWork, eachAnswerDecidesWhetherTheCommandGoesOn) {
    enum class Command { New, OpenDialog, OpenFile, Exit };
    struct Case {
        const char* name;
        bool saveFirst; // saved once under a name before the change
        SaveChangesAnswer answer;
        // Empty in a Save row, it means one of two things: with saveFirst the dialog is not
        // expected at all, without it the dialog is answered with a cancel.
        std::optional<std::string> saveAsName; // answer of the save dialog, if asked
        bool goesOn;
        // Not the same as goesOn: after Discard the command goes on, but the file lacks the added
        // cube.
        bool fileHoldsChange;
    };
    // The last row names a folder that does not exist, so the save itself fails and the command
    // must stop just as after a cancel.
    const Case cases[] = {
        {"discard", true, SaveChangesAnswer::Discard, std::nullopt, true, false},
        {"cancel", true, SaveChangesAnswer::Cancel, std::nullopt, false, false},
        {"save in place", true, SaveChangesAnswer::Save, std::nullopt, true, true},
        {"save, never saved, named", false, SaveChangesAnswer::Save, "named.svxl", true, true},
        {"save, never saved, dialog cancelled", false, SaveChangesAnswer::Save, std::nullopt, false,
         false},
        {"save failing", false, SaveChangesAnswer::Save, "absent/folder/x.svxl", false, false},
    };
    for (const Command command :
         {Command::New, Command::OpenDialog, Command::OpenFile, Command::Exit}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " before command " +
                         std::to_string(static_cast<int>(command)));
            Work t;
            const std::string other = t.path("other.svxl");
            writeBytes(other, writeProjectFile(CubeList{}, 5, 5, 5));
            t.newVoxel();
            // The name the question shows for a project never saved; with saveFirst it shows
            // kept.svxl, without the folder.
            std::string file = "unnamed.svxl";
            if (c.saveFirst) {
                file = t.path("kept.svxl");
                t.dialogs.saveAnswers.push_back(file);
                ASSERT_TRUE(t.core.files().save());
            }
            t.addCube(0, 0, 3, 3);
            // Taken before the command runs: it is what a save must write, and what must still be
            // in memory when the command is refused.
            const std::vector<uint8_t> changed = projectBytes(t.core.project());
            const std::vector<uint8_t> before =
                c.saveFirst ? readBytes(file) : std::vector<uint8_t>{};
            t.dialogs.saveChangesAnswers.push_back(c.answer);
            // An answer is queued only where the save dialog should open. Wrapping the path in
            // std::optional gives both branches of the conditional a common type, which a plain
            // string and std::nullopt lack.
            if (c.answer == SaveChangesAnswer::Save && !c.saveFirst)
                t.dialogs.saveAnswers.push_back(c.saveAsName ? std::optional(t.path(*c.saveAsName))
                                                             : std::nullopt);

            bool allowed = false;
            switch (command) {
            case Command::New:
                t.core.files().newProject();
                // The project held one cube, so an empty list means that New went through.
                allowed = t.core.cubes().Cubes.empty();
                break;
            case Command::OpenDialog:
                t.dialogs.openAnswers.push_back(other);
                t.core.files().openProject();
                allowed = t.core.fileName() == other;
                break;
            case Command::OpenFile:
                allowed = t.core.files().openProject(other);
                EXPECT_EQ(allowed, t.core.fileName() == other);
                break;
            case Command::Exit:
                allowed = t.core.files().maySwitchProject();
                break;
            }
            // One question for the command, and none from the New and the save of the set-up.
            ASSERT_EQ(t.dialogs.saveChangesAsked.size(), 1u);
            EXPECT_EQ(t.dialogs.saveChangesAsked[0],
                      QFileInfo(QString::fromStdString(file)).fileName().toStdString());
            EXPECT_EQ(allowed, c.goesOn);
            if (!c.goesOn) {
                EXPECT_EQ(projectBytes(t.core.project()), changed); // the work is still there
                EXPECT_EQ(t.core.cubes().Cubes.size(), 1u);
            }
            // The empty path belongs to rows where nothing gets written, and those do not reach
            // the read of it below.
            const std::string written =
                c.saveFirst ? file : (c.saveAsName ? t.path(*c.saveAsName) : std::string());
            if (c.fileHoldsChange) {
                EXPECT_EQ(readBytes(written), changed);
            } else if (c.saveFirst) {
                EXPECT_EQ(readBytes(file), before);
            }
            // The slash marks the row with the absent folder. Only that failure brings up a
            // message; cancelling the save dialog stays silent.
            const bool failedSave = c.saveAsName && c.saveAsName->find('/') != std::string::npos;
            EXPECT_EQ(t.dialogs.messages.size(), failedSave ? 1u : 0u);
        }
    }
}

} // namespace
