// File > Export > "Compute Normals", the preview's "Lighting" and the
// "Palette" menu, through the editor's commands.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "ReferenceNormals.h"
#include "RunCommand.h"

#include <NormalTables.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Settings of this test's own (Qt's test folder, named after the process),
// removed afterwards.
class PrivateSettings {
public:
    // Swaps in a name unique to this process, so test programs running at the same time don't
    // share stored options. The old name is kept for the destructor.
    PrivateSettings() {
        m_name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(
            QStringLiteral("kvadrel-game-look-%1").arg(::getpid()));
        // Asked for only after the rename, because Qt builds this path from the application name.
        // Taken earlier, it would point the recursive delete below at the folder of the original
        // name.
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    }
    ~PrivateSettings() {
        QDir(m_folder).removeRecursively();
        QFile::remove(QSettings().fileName());
        // Comes last: QSettings() above finds its file by the current application name, so
        // restoring the name sooner would remove the wrong file.
        QCoreApplication::setApplicationName(m_name);
    }

private:
    QString m_name;
    QString m_folder;
};

class EditorGameLook : public ::testing::Test, public EditorFixture {
protected:
    // Cube corners are inclusive: 2..7, 2..6 and 2..8 give the 6 x 5 x 7 block, and the rod's
    // 0..10 fills the grid's whole third axis of 11.
    void SetUp() override {
        core.setProgramDirectory(KVADREL_BIN_DIR);
        core.windowShown();
        // A 6 x 5 x 7 block and a rod in a 12 x 10 x 11 grid.
        ASSERT_TRUE(openCubes(
            {Cube{2, 2, 2, 7, 6, 8, 40, 1, {0, 0}}, Cube{9, 4, 0, 9, 4, 10, 90, 1, {0, 0}}}, 12, 10,
            11));
    }
    // Goes through a real file and reads it back, so tests compare what reached the disk. A
    // repeated name overwrites the earlier export. The check is an EXPECT because ASSERT macros
    // need a function returning void.
    std::vector<uint8_t> exported(const std::string& name, Game game) {
        EXPECT_TRUE(core.files().exportFor(game, path(name)));
        return readBytes(path(name));
    }
    // As a member it is constructed before SetUp runs, so windowShown() there already reads
    // options under the private name.
    PrivateSettings settings;
};

// A failed ASSERT here returns only from this helper, not from the calling test, so callers check
// the section count again before using front().
void decode(const std::vector<uint8_t>& bytes, VxlModel& voxel) {
    EXPECT_FALSE(voxel.loadFromBytes(bytes.data(), bytes.size(), "export.vxl").DebugFailure);
    ASSERT_EQ(voxel.Sections.size(), 1u);
}

// 768 bytes, entry n = (n % 64, 63 - n % 64, 32).
std::vector<uint8_t> gamePalette() {
    // Every value stays within 0..63, the range the loader accepts. Colours repeat every 64
    // entries, so tests look at entries below 64.
    std::vector<uint8_t> bytes;
    for (int n = 0; n < 256; ++n)
        bytes.insert(bytes.end(), {uint8_t(n % 64), uint8_t(63 - n % 64), 32});
    return bytes;
}

} // namespace

TEST_F(EditorGameLook, computeNormalsWritesTheGamesNormalsAndIsRemembered) {
    EXPECT_FALSE(core.colours().computeNormals());
    EXPECT_FALSE(core.controls().command("file.export.computeNormals").Checked);
    // Both exports are taken while the option is off. They serve as input for the reference
    // computation and as the bytes that must come back once it is off again.
    const std::vector<uint8_t> flatTs = exported("flat-ts.vxl", Game::TiberianSun);
    const std::vector<uint8_t> flatRa2 = exported("flat-ra2.vxl", Game::RedAlert2);

    core.colours().setComputeNormals(true);
    EXPECT_TRUE(core.controls().command("file.export.computeNormals").Checked);
    for (const auto& [game, type, flat] :
         {std::tuple{Game::TiberianSun, kNormalsTypeTiberianSun, &flatTs},
          std::tuple{Game::RedAlert2, kNormalsTypeRedAlert2, &flatRa2}}) {
        const std::vector<uint8_t> bytes = exported("lit.vxl", game);
        // Normals replace bytes already present in each cell, so computing them must not change
        // the file's length.
        ASSERT_EQ(bytes.size(), flat->size());
        // The plain computation on the exported cells with normals cleared.
        VxlModel voxel, expected;
        decode(bytes, voxel);
        decode(*flat, expected);
        ASSERT_EQ(voxel.Sections.size(), 1u);
        ASSERT_EQ(expected.Sections.size(), 1u);
        VoxelSection& section = *voxel.Sections.front();
        VoxelSection& reference = *expected.Sections.front();
        // Works in place on the flat export's cells, so the comparison below covers colours and
        // used bits as well as normals.
        referenceComputeNormals(reference, normalTableFor(type), 3);
        EXPECT_EQ(section.Data, reference.Data);
        EXPECT_EQ(section.Tailer.NormalsType, type);
        // Equality alone would also hold if both sides had left every normal at 0, so at least one
        // used cell must have a non-zero low byte.
        int nonZero = 0;
        for (uint32_t cell : section.Data)
            nonZero += (cell & kUsedBit) != 0 && (cell & 0xFF) != 0;
        EXPECT_GT(nonZero, 0);
    }
    // The editor's own grid keeps normal 0 in every cell.
    for (uint32_t cell : core.currentSection().Data)
        EXPECT_EQ(cell & 0xFF, 0u);

    // Remembered: a new editor reads it when its window is shown.
    {
        FakeDialogs otherDialogs;
        EditorCore other(otherDialogs);
        other.setProgramDirectory(KVADREL_BIN_DIR);
        EXPECT_FALSE(other.colours().computeNormals());
        other.windowShown();
        EXPECT_TRUE(other.colours().computeNormals());
    }
    core.colours().setComputeNormals(false);
    EXPECT_EQ(exported("again-ts.vxl", Game::TiberianSun), flatTs);
    EXPECT_EQ(exported("again-ra2.vxl", Game::RedAlert2), flatRa2);
    FakeDialogs otherDialogs;
    EditorCore other(otherDialogs);
    other.setProgramDirectory(KVADREL_BIN_DIR);
    other.windowShown();
    // The editor in the block above read back a stored true, so false here shows that switching
    // off is remembered too.
    EXPECT_FALSE(other.colours().computeNormals());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EditorGameLook, lightingChangesThePreviewAndOffDrawsItAsBefore) {
    core.preview().setViewSize(120, 100);
    core.refreshPreview();
    // A copy, since the picture is redrawn below and the last check needs the original pixels.
    const PreviewImage flat = core.preview().image();
    EXPECT_EQ(core.preview().lighting(), PreviewLighting::Off);
    for (PreviewLighting lighting : {PreviewLighting::TiberianSun, PreviewLighting::RedAlert2}) {
        // Read afresh in each pass, so each lighting change must itself ask for a repaint;
        // refreshPreview() is not called again.
        const uint64_t previews = core.repaints().Preview;
        core.colours().setLighting(lighting);
        EXPECT_GT(core.repaints().Preview, previews);
        EXPECT_EQ(core.preview().lighting(), lighting);
        const PreviewImage lit = core.preview().image();
        EXPECT_EQ(lit.Width, flat.Width);
        EXPECT_NE(lit, flat);
    }
    core.colours().setLighting(PreviewLighting::Off);
    EXPECT_EQ(core.preview().image(), flat);
}

TEST_F(EditorGameLook, gamePaletteReplacesTheVoxelColoursUntilDefault) {
    const ColourTable start = core.palette();
    core.preview().setViewSize(80, 80);
    core.refreshPreview();
    const PreviewImage before = core.preview().image();
    const std::vector<uint8_t> flat = exported("before.vxl", Game::RedAlert2);
    EXPECT_TRUE(core.controls().command("palette.default").Checked);

    const std::string file = path("unittem.pal");
    writeBytes(file, gamePalette());
    // Queued before the call, because loadGamePalette() without a path asks the dialog for one.
    // The overload used further down is given its path.
    dialogs.openAnswers.push_back(file);
    core.colours().loadGamePalette();
    EXPECT_EQ(dialogs.fileRequests.back().Filter, "Game Palette|*.pal");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(core.colours().gamePaletteFile(), file);
    EXPECT_FALSE(core.controls().command("palette.default").Checked);
    // Six-bit levels are widened to eight bits and fill the low bits too: 62 becomes 251, where
    // four times 62 would be only 248.
    EXPECT_EQ(core.palette()[1], (Rgb{4, 251, 130}));   // 1, 62, 32
    EXPECT_EQ(core.palette()[40], (Rgb{162, 93, 130})); // 40, 23, 32
    // The background entry keeps its starting colour whatever the file holds for it.
    EXPECT_EQ(core.palette()[kBackgroundEntry], start[kBackgroundEntry]);
    EXPECT_EQ(core.colours().paletteCellColour(40), (Rgb{162, 93, 130}));
    EXPECT_NE(core.preview().image(), before);
    // Exports carry the template palette, not the game's.
    EXPECT_EQ(exported("after.vxl", Game::RedAlert2), flat);

    // A refused file: named with its reason, and the game palette stays.
    std::vector<uint8_t> high = gamePalette();
    // Byte 5 is the blue of colour 1 (3 * 1 + 2), and 64 is the first value out of range.
    high[5] = 64;
    const std::string bad = path("bad.pal");
    writeBytes(bad, high);
    EXPECT_FALSE(core.colours().loadGamePalette(bad));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Text, "Could not load the game palette \"" + bad +
                                            "\": byte 5 holds 64; every value must be 0..63.");
    EXPECT_EQ(core.palette()[1], (Rgb{4, 251, 130}));
    const std::string shortFile = path("short.pal");
    // All ones are valid levels, so only the length can cause the refusal.
    writeBytes(shortFile, std::vector<uint8_t>(700, 1));
    EXPECT_FALSE(core.colours().loadGamePalette(shortFile));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_NE(dialogs.messages[1].Text.find("short.pal\": it is 700 bytes long, not 768"),
              std::string::npos);

    core.colours().useDefaultPalette();
    EXPECT_EQ(core.palette(), start);
    EXPECT_TRUE(core.controls().command("palette.default").Checked);
    EXPECT_EQ(core.preview().image(), before);
}

TEST_F(EditorGameLook, theLoadedGamePaletteIsNamedAndCheckedInThePaletteMenu) {
    EXPECT_FALSE(core.controls().command("palette.game").Visible);
    const std::string file = path("unit & tem.pal");
    writeBytes(file, gamePalette());
    dialogs.openAnswers.push_back(file);
    core.colours().loadGamePalette();
    EXPECT_EQ(dialogs.fileRequests.back().Title, "Load Game Palette");
    // A copy of the state at this moment, so it is fetched again after the palette changes.
    ActionState item = core.controls().command("palette.game");
    EXPECT_TRUE(item.Visible);
    EXPECT_TRUE(item.Checked);
    // The ampersand stays single here, although Qt menus treat it as a shortcut mark.
    EXPECT_EQ(item.Text, "unit & tem.pal");
    EXPECT_FALSE(core.controls().command("palette.default").Checked);

    // Choosing it reads the file again: a change made elsewhere shows.
    std::vector<uint8_t> changed = gamePalette();
    changed[3] = 0; // colour 1: 0, 62, 32
    writeBytes(file, changed);
    // No dialog answer is queued for this, so the command has to use the path remembered from the
    // first load.
    runTableCommand(core, "palette.game");
    EXPECT_EQ(core.palette()[1], (Rgb{0, 251, 130}));
    EXPECT_TRUE(core.controls().command("palette.game").Checked);

    core.colours().useDefaultPalette();
    item = core.controls().command("palette.game");
    EXPECT_FALSE(item.Visible);
    EXPECT_FALSE(item.Checked);
    EXPECT_EQ(item.Text, "");
}
