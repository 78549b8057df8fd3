// New, Open, Save, Save As and the two exports.

#include "FakeDialogs.h"
#include "ProjectFile.h"
#include "ReferenceVxl.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The three sizes go to writeProjectFile after the cube list, and they also end the file: the
// count comes first, then the cubes, then one byte for each size.
std::vector<uint8_t> projectBytes(const std::vector<Cube>& cubes, uint8_t x, uint8_t y, uint8_t z) {
    const CubeList project{cubes};
    return writeProjectFile(project, x, y, z);
}

// Names of the files in the temporary folder that begin "TIH".
int templateFilesLeft() {
    // The temporary folder is shared with other programs, so the number means something only when
    // compared with one taken earlier. QDir leaves hidden files out unless asked for them.
    return static_cast<int>(QDir(QDir::tempPath())
                                .entryList({QStringLiteral("TIH*")}, QDir::Files | QDir::Hidden)
                                .size());
}

// googletest builds a new object of this class for each TEST_F, so the tests can run in any order.
// Answers are queued in dialogs before the command that uses them, and a dialog that finds no
// answer queued counts as cancelled.
class EditorProject : public ::testing::Test, public EditorFixture {};

TEST_F(EditorProject, newWithTheSizesKeptGivesAnEmpty10Grid) {
    // Counted before New, so that files already lying there appear on both sides of the
    // comparison.
    const int before = templateFilesLeft();
    newVoxel();
    ASSERT_EQ(dialogs.newVoxelShownWith.size(), 1u);
    EXPECT_EQ(dialogs.newVoxelShownWith[0], (std::array<int32_t, 3>{10, 10, 10}));
    EXPECT_EQ(core.fileName(), "unnamed.svxl");
    EXPECT_EQ(core.controls().Caption, "Kvadrel - unnamed.svxl");
    const VoxelSection& s = core.currentSection();
    EXPECT_EQ(s.Tailer.XSize, 10);
    // A zero cell is neither used nor coloured, so an all-zero grid has no voxel in it.
    EXPECT_TRUE(std::all_of(s.Data.begin(), s.Data.end(), [](uint32_t c) { return c == 0; }));
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
    EXPECT_TRUE(core.cubes().Cubes.empty());
    // Compared by address: the editor must work on the section inside the project's document, not
    // on a copy whose edits would miss the file.
    EXPECT_EQ(&core.currentSection(), core.project().document().Sections.front().get());
    EXPECT_EQ(templateFilesLeft(), before); // the temporary file is gone
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EditorProject, newWithAChangedSizeResizesTheGrid) {
    // Three different sizes make a swapped axis show up, and 255 is the largest size that the
    // single byte in the project file can hold.
    newVoxel(20, 3, 255);
    const VoxelSection& s = core.currentSection();
    EXPECT_EQ(s.Tailer.XSize, 20);
    EXPECT_EQ(s.Tailer.YSize, 3);
    EXPECT_EQ(s.Tailer.ZSize, 255);
    EXPECT_EQ(s.gridX(), 20);
    // View 2 shows X across and Y down, so its width follows the X size.
    EXPECT_EQ(s.Views[2]->Width, 20);
    EXPECT_TRUE(core.isEditable());
}

TEST_F(EditorProject, newThenSaveAsksForANameAndThenSavesInPlace) {
    newVoxel();
    const std::string file = path("first.svxl");
    // The project still has its placeholder name, so save has to go through the Save As dialog,
    // which takes this answer.
    dialogs.saveAnswers.push_back(file);
    core.files().save();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].Filter, "Kvadrel File|*.svxl");
    EXPECT_EQ(dialogs.fileRequests[0].DefaultSuffix, "svxl");
    EXPECT_EQ(core.fileName(), file);
    EXPECT_EQ(core.controls().Caption, "Kvadrel - " + file);
    // An empty project is seven bytes: a four-byte count of 0 and the three sizes.
    EXPECT_EQ(readBytes(file), (std::vector<uint8_t>{0, 0, 0, 0, 10, 10, 10}));

    // The drag covers X and Y from 0 to 9. The depth is not dragged, and the cube gets the whole
    // of it, Z 0 to 9, as the bytes below show.
    dragCells(core, 2, 0, 0, 9, 9);
    core.edit().createCubeFromBox();
    core.files().save(); // no dialog this time
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
    // 35 bytes: the count 1 in four bytes, 28 bytes of cube, three sizes. The cube is six
    // little-endian 32-bit corners (0, 0, 0, 9, 9, 9), then colour 16, used 1 and two more bytes.
    EXPECT_EQ(readBytes(file),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0,  9, 0,
                                    0, 0, 9, 0, 0, 0, 9, 0, 0, 0, 16, 1, 0, 0, 10, 10, 10}));
}

TEST_F(EditorProject, saveOfADeletedFileDoesNothing) {
    newVoxel();
    const std::string file = path("gone.svxl");
    dialogs.saveAnswers.push_back(file);
    core.files().saveAs();
    // Removed without the editor's knowledge, so the project keeps a name whose file is gone. The
    // save below neither creates the file again, nor warns, nor asks for a new name.
    QFile::remove(QString::fromStdString(file));
    core.files().save();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
}

TEST_F(EditorProject, saveAndSaveAsDoNothingBeforeNew) {
    // The answer is queued so that a dialog opened by mistake would lead to a real save; the empty
    // request list shows that neither command got that far.
    dialogs.saveAnswers.push_back(path("x.svxl"));
    core.files().save();
    core.files().saveAs();
    EXPECT_TRUE(dialogs.fileRequests.empty());
}

TEST_F(EditorProject, saveAsCancelledOrFailingKeepsTheName) {
    newVoxel();
    core.files().saveAs(); // cancelled
    EXPECT_EQ(core.fileName(), "unnamed.svxl");
    // The folder is never created, so the write fails after the dialog was answered. Name and
    // caption may change only once the file is written.
    const std::string file = path("missing-folder/p.svxl");
    dialogs.saveAnswers.push_back(file);
    core.files().saveAs();
    EXPECT_EQ(core.fileName(), "unnamed.svxl");
    EXPECT_EQ(core.controls().Caption, "Kvadrel - unnamed.svxl");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Caption, "Kvadrel");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));
}

TEST_F(EditorProject, openGivesTheSameCubesSizeAndGrid) {
    // Later cubes win over earlier ones. The first fills the whole 7 x 5 x 12 grid, as corners are
    // inclusive (0 to 6 is 7 cells). The second has its corners from high to low and used 0, so it
    // clears X 2 to 6, Y 1 to 4, Z 3 to 11. The third colours the one cell 1, 1, 1, outside the
    // cleared part.
    const std::vector<Cube> cubes = {Cube{0, 0, 0, 6, 4, 11, 20, 1, {0, 0}},
                                     Cube{6, 4, 11, 2, 1, 3, 0, 0, {5, 6}},
                                     Cube{1, 1, 1, 1, 1, 1, 77, 1, {0, 0}}};
    const std::string file = path("three.svxl");
    writeBytes(file, projectBytes(cubes, 7, 5, 12));
    ASSERT_TRUE(open(file));
    EXPECT_TRUE(core.isEditable());
    EXPECT_EQ(core.fileName(), file);
    EXPECT_EQ(core.controls().Caption, "Kvadrel - " + file);
    ASSERT_EQ(core.cubes().Cubes.size(), 3u);
    EXPECT_EQ(core.cubes().Cubes, cubes);
    const VoxelSection& s = core.currentSection();
    EXPECT_EQ(s.gridX(), 7);
    EXPECT_EQ(s.gridZ(), 12);
    EXPECT_EQ(s.getVoxel(1, 1, 1).Colour, 77);
    EXPECT_EQ(s.getVoxel(4, 2, 5).Used, 0); // erased by cube 2
    EXPECT_EQ(s.getVoxel(0, 0, 0).Colour, 20);
    // The last column of a grid 7 wide.
    EXPECT_EQ(s.CursorX, 6);
    EXPECT_EQ(dialogs.fileRequests[0].Filter, "Kvadrel File|*.svxl");

    // Saved again, the file is the same bytes.
    dialogs.saveAnswers.push_back(path("again.svxl"));
    core.files().saveAs();
    // This also holds the reversed corners and the trailing bytes 5 and 6 of the second cube to
    // what was read: tidying them on load would change the file.
    EXPECT_EQ(readBytes(path("again.svxl")), readBytes(file));
}

TEST_F(EditorProject, openCancelledChangesNothing) {
    newVoxel();
    // No answer is queued, so the dialog is cancelled.
    core.files().openProject();
    EXPECT_EQ(core.fileName(), "unnamed.svxl");
    EXPECT_TRUE(core.isEditable());
}

TEST_F(EditorProject, badProjectFilesLeaveTheCurrentProjectUntouched) {
    // Builds a file whose count disagrees with its content: one cube follows, whatever the count
    // says.
    auto withCount = [](int32_t count) {
        std::vector<uint8_t> bytes = projectBytes({Cube{0, 0, 0, 1, 1, 1, 3, 1, {0, 0}}}, 4, 4, 4);
        // Little-endian, lowest byte first. The cast to unsigned makes the shift well defined for
        // negative counts: -5 becomes FB FF FF FF.
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        return bytes;
    };
    const std::vector<uint8_t> good = projectBytes({Cube{0, 0, 0, 1, 1, 1, 3, 1, {0, 0}}}, 4, 4, 4);
    // The good file has 35 bytes: count in 0 to 3, cube in 4 to 31, sizes in 32 to 34. Lengths of
    // 2, 17 and 33 therefore end inside each part in turn. On a grid of 4 the last cell is 3, so a
    // corner at 4 lies outside.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"cut in the count", std::vector<uint8_t>(good.begin(), good.begin() + 2)},
        {"cut in a cube", std::vector<uint8_t>(good.begin(), good.begin() + 17)},
        {"cut in the sizes", std::vector<uint8_t>(good.begin(), good.end() - 2)},
        {"negative count", withCount(-5)},
        {"huge count", withCount(0x7FFFFFFF)},
        {"size 0", projectBytes({}, 4, 0, 4)},
        {"cube outside", projectBytes({Cube{0, 0, 0, 4, 1, 1, 3, 1, {0, 0}}}, 4, 4, 4)},
        {"cube below 0", projectBytes({Cube{0, -1, 0, 1, 1, 1, 3, 1, {0, 0}}}, 4, 4, 4)},
    };
    // The current project gets a cube first, because an empty one could not show whether a failed
    // open had cleared it.
    newVoxel();
    dragCells(core, 2, 1, 1, 3, 3);
    core.edit().createCubeFromBox();
    const std::vector<Cube> before = core.cubes().Cubes;
    // Cubes and grid are copied, as a reference would follow any damage done by the open and
    // compare equal.
    const std::vector<uint32_t> grid = core.currentSection().Data;
    for (const Case& c : cases) {
        const std::string file = path(std::string(c.name) + ".svxl");
        writeBytes(file, c.bytes);
        // Cleared for each case, so the single message expected below belongs to this file.
        dialogs.messages.clear();
        EXPECT_FALSE(open(file)) << c.name;
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.name;
        EXPECT_NE(dialogs.messages[0].Text.find(file), std::string::npos) << c.name;
        EXPECT_EQ(core.fileName(), "unnamed.svxl") << c.name;
        EXPECT_EQ(core.controls().Caption, "Kvadrel - unnamed.svxl") << c.name;
        EXPECT_TRUE(core.isEditable()) << c.name;
        EXPECT_TRUE(core.controls().command("file.save").Enabled) << c.name;
        EXPECT_EQ(core.cubes().Cubes, before) << c.name;
        EXPECT_EQ(core.currentSection().Data, grid) << c.name;
    }
    // A name that does not exist is reported with the system's reason.
    dialogs.messages.clear();
    EXPECT_FALSE(open(path("nowhere.svxl")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].Text.find("nowhere.svxl"), std::string::npos);
    EXPECT_EQ(core.fileName(), "unnamed.svxl");
}

// New leaves the scale, transform and bounds a resize gives, whatever size
// is chosen: the template's zero scale never reaches an export.
TEST_F(EditorProject, exportAfterNewHasTheResetTailer) {
    newVoxel();
    const std::string ts = path("ts.vxl");
    dialogs.exportAnswers.push_back(ts);
    core.files().exportFor(Game::TiberianSun);
    EXPECT_EQ(dialogs.fileRequests.back().Filter, "Voxel File|*.vxl");
    EXPECT_EQ(dialogs.fileRequests.back().DefaultSuffix, "vxl");
    // The reference encoder asks for the colour of each cell; -1 stands for a cell that is not
    // used.
    const auto empty = [](int, int, int) { return -1; };
    EXPECT_EQ(readBytes(ts),
              reference::encode(10, 10, 10, 2, reference::resetTailer(10, 10, 10), empty));

    // X 2 to 4 at Y 3, through the full depth, which is why the expected colours below ignore Z.
    dragCells(core, 2, 2, 3, 4, 3);
    core.edit().createCubeFromBox();
    const std::string ra2 = path("ra2.vxl");
    dialogs.exportAnswers.push_back(ra2);
    core.files().exportFor(Game::RedAlert2);
    EXPECT_EQ(readBytes(ra2), reference::encode(10, 10, 10, 4, reference::resetTailer(10, 10, 10),
                                                [](int x, int y, int) {
                                                    return x >= 2 && x <= 4 && y == 3 ? 16 : -1;
                                                }));
    // An export is not a save: the project keeps its own name.
    EXPECT_EQ(core.fileName(), "unnamed.svxl");
    EXPECT_TRUE(dialogs.messages.empty());

    // Uneven sizes, the sizes the dialog offers anyway, and the extremes 1 and 255, so that New is
    // tested with and without a change of size.
    for (const auto& [x, y, z] : {std::array<int, 3>{12, 7, 30}, std::array<int, 3>{10, 10, 10},
                                  std::array<int, 3>{1, 255, 2}}) {
        newVoxel(x, y, z);
        for (const auto& [game, type] :
             {std::pair{Game::TiberianSun, 2}, std::pair{Game::RedAlert2, 4}}) {
            // One name for all rounds, so each export also has to replace the previous file
            // completely.
            const std::string file = path("sized.vxl");
            dialogs.exportAnswers.push_back(file);
            core.files().exportFor(game);
            EXPECT_EQ(readBytes(file), reference::encode(x, y, z, uint8_t(type),
                                                         reference::resetTailer(x, y, z), empty))
                << x << " x " << y << " x " << z;
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EditorProject, exportAfterOpenHasTheResetTailer) {
    const std::string file = path("two.svxl");
    writeBytes(file, projectBytes({Cube{0, 0, 0, 2, 2, 5, 100, 1, {0, 0}},
                                   Cube{1, 1, 1, 1, 1, 4, 0, 0, {0, 0}}},
                                  3, 4, 6));
    ASSERT_TRUE(open(file));
    // The expected colours by hand: the second cube clears the cells 1, 1, 1 to 1, 1, 4 inside the
    // first, while 1, 1, 0 and 1, 1, 5 keep colour 100. The cleared part is tested first because
    // the later cube wins. Y 3 lies outside both cubes.
    const auto colourAt = [](int x, int y, int z) {
        if (x == 1 && y == 1 && z >= 1 && z <= 4)
            return -1;
        return x <= 2 && y <= 2 && z <= 5 ? 100 : -1;
    };
    const std::string ts = path("two-ts.vxl");
    dialogs.exportAnswers.push_back(ts);
    core.files().exportFor(Game::TiberianSun);
    EXPECT_EQ(readBytes(ts),
              reference::encode(3, 4, 6, 2, reference::resetTailer(3, 4, 6), colourAt));
    const std::string ra2 = path("two-ra2.vxl");
    dialogs.exportAnswers.push_back(ra2);
    core.files().exportFor(Game::RedAlert2);
    EXPECT_EQ(readBytes(ra2),
              reference::encode(3, 4, 6, 4, reference::resetTailer(3, 4, 6), colourAt));
    EXPECT_EQ(core.fileName(), file);
}

TEST_F(EditorProject, exportAsksForAFileOnlyWhileEditable) {
    // Stays queued through both early exports, since neither opens a dialog, and is used by the
    // first export after New.
    dialogs.exportAnswers.push_back(path("early.vxl"));
    core.files().exportFor(Game::RedAlert2);
    core.files().exportFor(Game::TiberianSun);
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("early.vxl"))));
    newVoxel();
    core.files().exportFor(Game::RedAlert2); // takes the answer still waiting
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("early.vxl"))));
    core.files().exportFor(Game::RedAlert2); // cancelled: nothing happens
    // One request for the export that wrote and one for the cancelled one; the two early calls
    // added none.
    EXPECT_EQ(dialogs.fileRequests.size(), 2u);
}

TEST_F(EditorProject, failedExportLeavesTheOldFileAndReportsWhy) {
    newVoxel();
    // The dialog is answered, but the folder does not exist, so it is the writing that fails.
    const std::string file = path("missing-folder/out.vxl");
    dialogs.exportAnswers.push_back(file);
    core.files().exportFor(Game::RedAlert2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Caption, "Kvadrel");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(file)));
}

} // namespace
