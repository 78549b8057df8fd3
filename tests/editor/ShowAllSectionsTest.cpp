// The preview's "Show All Sections" (in its pop-up menu's "Options"): every
// section of the project placed as the games place them, drawn as the
// reference renderer of placed sections draws them; the item's state lives
// in the core.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "FramePlacement.h"
#include "HvaFile.h"
#include "ImportFixtures.h"
#include "ReferenceAllSections.h"
#include "RunCommand.h"
#include "VxlImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

class ShowAllSections : public ::testing::Test, public EditorFixture {
protected:
    // A model of three sections with a motion file of two frames, imported
    // and opened as a project.
    void openWalker() {
        std::vector<importfixtures::SectionCells> parts;
        std::vector<std::array<char, kHvaNameSize>> names;
        std::vector<std::vector<HvaMatrix>> motion;
        for (int s = 0; s < 3; ++s) {
            const int sx = 7 + s, sy = 6, sz = 5 + s;
            std::vector<uint32_t> cells(std::size_t(sx * sy * sz));
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (i % 4 != 2)
                    cells[i] = 0x10000u | uint32_t(40 + 50 * s + int(i % 11)) << 8;
            const std::string name = "leg " + std::to_string(s);
            parts.push_back(importfixtures::sectionOf(name, sx, sy, sz, std::move(cells)));
            parts.back().scale = 0.05f + 0.02f * float(s);
            std::array<char, kHvaNameSize> field{};
            std::copy(name.begin(), name.end(), field.begin());
            names.push_back(field);
            const float a = 0.9f * float(s + 1);
            motion.push_back({{1, 0, 0, -4.0f * float(s), 0, std::cos(a), -std::sin(a), 2, 0,
                               std::sin(a), std::cos(a), 0.5f},
                              {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}});
        }
        const std::vector<uint8_t> vxl = importfixtures::vxlBytes(parts);
        const std::vector<uint8_t> hva = writeHva("walker", names, motion);
        VxlModel document;
        ASSERT_TRUE(document.loadFromBytes(vxl.data(), vxl.size(), "walker.vxl"));
        std::string problem;
        const std::optional<HvaContents> frames = readHva(hva, problem);
        ASSERT_TRUE(frames) << problem;
        VoxelProject project;
        project.open(templateDocument(), importModel(document, &*frames), SliceViews::Skip);
        ASSERT_TRUE(core.files().openProjectBytes(path("walker.svxl"), projectBytes(project)));
        ASSERT_EQ(core.project().sections().sectionCount(), 3);
        ASSERT_EQ(core.project().motion().frameCount(), 2u);
    }

    // The reference's picture of the project's sections as they stand.
    PreviewImage expected() const {
        std::vector<PlacedSection> placed;
        placeProjectSections(core.project(), placed);
        const PreviewController& preview = core.preview();
        return referenceAllSections(placed, core.project().sections().currentSection(),
                                    preview.viewWidth(), preview.viewHeight(), preview.angleX(),
                                    preview.angleY(), preview.angleZ(), core.palette(),
                                    preview.magnification(), preview.holeFix());
    }

    bool checked() const { return core.controls().command("preview.showAllSections").Checked; }
};

TEST_F(ShowAllSections, placesEverySectionByTheFirstFrameAndFollowsTheCubes) {
    openWalker();
    core.preview().setViewSize(220, 180);
    core.preview().showCameo();
    const PreviewImage alone = core.preview().image();
    EXPECT_FALSE(checked());

    runTableCommand(core, "preview.showAllSections");
    EXPECT_TRUE(checked());
    EXPECT_EQ(core.preview().image(), expected());
    EXPECT_NE(core.preview().image(), alone);

    // A new cube in the current section shows at once.
    const std::size_t cubes = core.cubes().Cubes.size();
    core.edit().enterCubeMode();
    dragCells(core, 1, 0, 0, 3, 3); // looking along Y, which every section spans alike
    core.edit().createCubeFromBox();
    ASSERT_EQ(core.cubes().Cubes.size(), cubes + 1);
    EXPECT_EQ(core.preview().image(), expected());

    runTableCommand(core, "preview.showAllSections");
    EXPECT_FALSE(checked());
    core.preview().showCameo();
    PointSplatRenderer single;
    // The current section alone, the one the views show.
    const VoxelSection& current = *core.project().section();
    PreviewImage singleImage;
    single.buildPoints(current);
    single.render(singleImage, 220, 180, &current, 160, 70, 0, core.palette(), true);
    EXPECT_EQ(core.preview().image(), singleImage);
}

} // namespace
