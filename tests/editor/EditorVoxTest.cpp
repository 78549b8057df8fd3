// MagicaVoxel files in the editor: File > "Import VXL...", the command line
// and a drop take a .vox file, matched to the palette in use and reported;
// a refused file changes nothing; File > Export > "MagicaVoxel (*.vox)".

#include "FakeDialogs.h"
#include "RunCommand.h"
#include "VoxBytes.h"

#include <VoxFile.h>

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

using namespace voxbytes;

namespace {

// A game palette whose entry n is (n / 4, 63 - n / 4, n % 64) in six bits.
std::vector<uint8_t> gamePaletteBytes() {
    // Entry 41, for example, gives the bytes 10, 53, 41. With n at most 255, n / 4 stays within 0
    // to 63, so each component fits six bits.
    std::vector<uint8_t> bytes;
    for (int n = 0; n < 256; ++n)
        bytes.insert(bytes.end(), {uint8_t(n / 4), uint8_t(63 - n / 4), uint8_t(n % 64)});
    return bytes;
}

// Spreads a six-bit component over eight bits by repeating its top two bits at the bottom, so 0
// stays 0 and 63 becomes 252 | 3 = 255. A shift alone would stop at 252. The argument must lie
// within 0 to 63.
uint8_t widened(int value) {
    return uint8_t(value << 2 | value >> 4);
}

// Two models; colour index i of the file is entry 40 + i of the game
// palette, so every colour matches exactly.
Bytes twoModels() {
    // Each voxel is x, y, z and colour index. The two voxels sit in opposite corners of the 4 x 3
    // x 2 grid, so swapped or mirrored axes would show in expectWalker().
    Bytes children = model(4, 3, 2, {{0, 0, 0, 1}, {3, 2, 1, 2}});
    append(children, model(2, 2, 2, {{1, 1, 1, 3}}));
    // The scene graph runs from the root transform 0 to group 1, then through the named transforms
    // 2 and 4 to shapes 3 and 5, which refer to models 0 and 1 by their order above. The ids must
    // stay in step when a node is added.
    append(children, transform(0, {}, 1, -1, {}));
    append(children, group(1, {2, 4}));
    append(children, transform(2, {{"_name", "chassis"}}, 3, 0, {}));
    append(children, shape(3, 0));
    append(children, transform(4, {{"_name", "gun"}}, 5, 0, {{"_t", "0 0 4"}}));
    append(children, shape(5, 1));
    // Index 1 becomes entry 41, six-bit (10, 53, 41), stored widened as (40, 215, 166). The models
    // use indices 1 to 3, which is where the entries 41 to 43 in the checks come from.
    append(children, palette([](int i) {
               const int n = 40 + i;
               return std::array<int, 3>{widened(n / 4), widened(63 - n / 4), widened(n % 64)};
           }));
    return file(200, children);
}

struct VoxFixture : EditorFixture {
    std::string vox = path("walker.vox");
    VoxFixture() {
        writeBytes(vox, twoModels());
        writeBytes(path("unit.pal"), gamePaletteBytes());
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor. The palette has to be loaded before a test imports, since colours are
        // matched to the one in use.
        EXPECT_TRUE(core.colours().loadGamePalette(path("unit.pal")));
    }
    // Checks the result of an import of twoModels(), whichever way it was started. A failing
    // ASSERT here leaves only this helper, and the calling test goes on.
    void expectWalker() {
        EXPECT_EQ(core.fileName(), "walker.svxl");
        ASSERT_EQ(core.project().sections().sectionCount(), 2);
        EXPECT_EQ(core.project().sections().sectionName(1), "gun");
        const VoxelSection& chassis = core.project().sections().gridOf(0);
        // The shift and mask keep nine bits of the cell: the colour in the low eight and, above
        // it, the bit of a used cell. File index 1 is therefore expected as 0x100 | 41.
        EXPECT_EQ(chassis.cell(0, 0, 0) >> 8 & 0x1FF, 0x100u | 41);
        EXPECT_EQ(chassis.cell(3, 2, 1) >> 8 & 0x1FF, 0x100u | 42);
        EXPECT_EQ(core.project().sections().gridOf(1).cell(1, 1, 1) >> 8 & 0x1FF, 0x100u | 43);
        EXPECT_FALSE(core.files().hasUnsavedChanges());
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().Icon, MessageIcon::Information);
        EXPECT_NE(dialogs.messages.back().Text.find("3 of 3 colours matched exactly"),
                  std::string::npos)
            << dialogs.messages.back().Text;
    }
};

TEST(EditorVox, theImportDialogTheCommandLineAndADropTakeAVoxFile) {
    {
        // Each way in gets a fixture of its own, so a project or message left by one import cannot
        // satisfy the checks of the next.
        VoxFixture f;
        f.dialogs.openAnswers.push_back(f.vox);
        f.core.files().importVxl();
        EXPECT_EQ(f.dialogs.fileRequests.back().Filter, "Voxel File|*.vxl *.vox");
        f.expectWalker();
    }
    {
        VoxFixture f;
        f.core.files().setStartupProject(f.vox);
        ASSERT_TRUE(f.core.files().openStartupProject());
        f.expectWalker();
    }
    VoxFixture f;
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.vox))});
    ASSERT_TRUE(f.core.files().acceptsDrop(drop));
    ASSERT_TRUE(f.core.files().dropProject(drop));
    f.expectWalker();
}

TEST(EditorVox, aRefusedFileNamesItselfAndItsReasonAndChangesNothing) {
    // A model whose SIZE chunk is followed by TDCZ where the plain voxel chunk would be; the
    // message has to name that chunk.
    Bytes compressed = chunk("SIZE", numbers({2, 2, 2}));
    append(compressed, chunk("TDCZ", numbers({0})));
    const struct {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"slab6.vox", Bytes(40, 0x10), "does not start with \"VOX \""},
        {"teardown.vox", file(200, compressed), "\"TDCZ\" chunk"},
        {"huge.vox", file(150, model(300, 2, 2, {})), "1 to 255 on each axis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VoxFixture f;
        // A project is open before the import, so there is a name, a section and a cube that a
        // refused file could wrongly replace.
        ASSERT_TRUE(f.openCubes({Cube{0, 0, 0, 2, 2, 2, 40, 1, {}}}));
        writeBytes(f.path(c.name), c.bytes);
        EXPECT_FALSE(f.core.files().importVxl(f.path(c.name)));
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_NE(f.dialogs.messages[0].Text.find(f.path(c.name)), std::string::npos);
        EXPECT_NE(f.dialogs.messages[0].Text.find(c.reason), std::string::npos)
            << f.dialogs.messages[0].Text;
        EXPECT_EQ(f.core.fileName(), f.path("cubes.svxl"));
        EXPECT_EQ(f.core.project().sections().sectionCount(), 1);
        EXPECT_EQ(f.core.cubes().Cubes.size(), 1u);
        EXPECT_FALSE(f.core.files().hasUnsavedChanges());
    }
}

TEST(EditorVox, theExportWritesEverySectionWithThePaletteInUse) {
    VoxFixture f;
    // The walker has two placements, so the scene question is asked. No answer is queued, and the
    // fake dialog then keeps the initial choice, which is separate sections.
    ASSERT_TRUE(f.core.files().importVxl(f.vox));
    const std::string out = f.path("out.vox");
    f.dialogs.exportAnswers.push_back(out);
    runTableCommand(f.core, "file.export.magicaVoxel");
    EXPECT_EQ(f.dialogs.fileRequests.back().Filter, "MagicaVoxel|*.vox");
    EXPECT_EQ(f.dialogs.fileRequests.back().DefaultSuffix, "vox");
    std::string problem;
    const std::optional<VoxContents> written = readVox(readBytes(out), problem);
    ASSERT_TRUE(written) << problem;
    const std::optional<VoxContents> source = readVox(twoModels(), problem);
    ASSERT_EQ(written->Models.size(), 2u);
    EXPECT_EQ(written->Models[1].Name, "gun");
    EXPECT_EQ(written->Models[1].Place.Translation, (std::array<int32_t, 3>{0, 0, 4}));
    // Index i holds entry i of the game palette; the models' indices are
    // those entries', 41..43.
    for (std::size_t n = 1; n < 255; ++n)
        EXPECT_EQ((*written->Palette)[n - 1].B, widened(int(n % 64))) << n;
    EXPECT_EQ(written->Models[1].Voxels, (std::vector<VoxVoxel>{{1, 1, 1, 43}}));
    EXPECT_EQ((*written->Palette)[42], (*source->Palette)[2]);

    // A folder that is not there: reported, nothing written.
    const std::size_t before = f.dialogs.messages.size();
    EXPECT_FALSE(f.core.files().exportVox(f.path("gone/out.vox")));
    EXPECT_EQ(f.dialogs.messages.size(), before + 1);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(f.path("gone/out.vox"))));
}

TEST(EditorVox, aSceneIsAskedAboutAndImportedAsSectionsOrFlattened) {
    VoxFixture f;
    const std::string arms = f.path("arms.vox");
    writeBytes(arms, armsScene());

    // Cancel changes nothing.
    f.dialogs.voxSceneAnswers.push_back(std::nullopt);
    // The empty answer stands for Cancel: the import returns false without a message, and as no
    // project was open the editor stays not editable.
    EXPECT_FALSE(f.core.files().importVxl(arms));
    ASSERT_EQ(f.dialogs.voxScenesShown.size(), 1u);
    const VoxSceneRequest& asked = f.dialogs.voxScenesShown[0];
    EXPECT_EQ(asked.FileName, "arms.vox");
    EXPECT_EQ(asked.Models, 2u);
    EXPECT_EQ(asked.Placements, 4u);
    EXPECT_FALSE(asked.Flatten);
    EXPECT_FALSE(f.core.isEditable());
    EXPECT_TRUE(f.dialogs.messages.empty());

    // False asks for sections. Each placement becomes one, so two models placed four times give
    // four sections.
    f.dialogs.voxSceneAnswers.push_back(false);
    ASSERT_TRUE(f.core.files().importVxl(arms));
    ASSERT_EQ(f.core.project().sections().sectionCount(), 4);
    EXPECT_EQ(f.core.project().sections().sectionName(2), "arm 3");
    EXPECT_EQ(f.core.project().sections().sectionName(3), "dot");
    // rfind with position 0 can match only at the start of the text, which leaves the rest of the
    // message open.
    EXPECT_EQ(f.dialogs.messages.back().Text.rfind("Imported 2 models in 4 placements. ", 0), 0u)
        << f.dialogs.messages.back().Text;
    EXPECT_EQ(f.core.controls().Caption, "Kvadrel - arms.svxl (imported from arms.vox)");

    f.dialogs.voxSceneAnswers.push_back(true);
    ASSERT_TRUE(f.core.files().importVxl(arms));
    ASSERT_EQ(f.core.project().sections().sectionCount(), 1);
    EXPECT_EQ(f.core.project().sections().sectionName(0), "Scene");
    EXPECT_EQ(f.core.project().sections().gridOf(0).gridX(), 12);
    EXPECT_EQ(f.dialogs.messages.back()
                  .Text.rfind("Imported 2 models in 4 placements, flattened into one section. ", 0),
              0u)
        << f.dialogs.messages.back().Text;

    // One placement: nothing to ask.
    f.core.files().importVxl(f.path("walker.vox"));
    // The cancelled import, the two answered ones and the walker make four questions.
    EXPECT_EQ(f.dialogs.voxScenesShown.size(), 4u) << "the walker's two models are asked about";
    // A single model without scene nodes counts as one placement, so the number of questions stays
    // at four.
    writeBytes(f.path("one.vox"), file(150, model(2, 2, 2, {{1, 1, 1, 3}})));
    ASSERT_TRUE(f.core.files().importVxl(f.path("one.vox")));
    EXPECT_EQ(f.dialogs.voxScenesShown.size(), 4u);
}

TEST(EditorVox, moreThan64PlacementsStartFlattenedAndAreRefusedAsSections) {
    VoxFixture f;
    const std::string many = f.path("posts.vox");
    writeBytes(many, postsInARow(80, 2));
    ASSERT_TRUE(f.openCubes({Cube{0, 0, 0, 2, 2, 2, 40, 1, {}}}));

    // The answer overrides the initial tick and asks for 80 sections. The refusal comes after the
    // question, and the open project must survive it.
    f.dialogs.voxSceneAnswers.push_back(false);
    EXPECT_FALSE(f.core.files().importVxl(many));
    ASSERT_EQ(f.dialogs.voxScenesShown.size(), 1u);
    EXPECT_TRUE(f.dialogs.voxScenesShown[0].Flatten) << "ticked first";
    EXPECT_EQ(f.dialogs.voxScenesShown[0].Placements, 80u);
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(f.dialogs.messages[0].Text,
              many + ": The scene places 1 model 80 times; a project holds at most 64 sections. "
                     "Import it with \"Flatten the scene\" to merge every placement into one "
                     "section. Nothing was imported.");
    EXPECT_EQ(f.core.fileName(), f.path("cubes.svxl"));
    EXPECT_EQ(f.core.cubes().Cubes.size(), 1u);

    ASSERT_TRUE(f.core.files().importVxl(many)); // as the box starts: flattened
    ASSERT_EQ(f.core.project().sections().sectionCount(), 1);
    // 80 posts set 2 cells apart reach 79 x 2 + 1 = 159 cells along X.
    EXPECT_EQ(f.core.project().sections().gridOf(0).gridX(), 159);
}

} // namespace
