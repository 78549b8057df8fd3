// After a cube command, Undo or Redo the editor rebuilds only the columns
// under the changed cubes, casts again only the slice views' rays through the
// changed cells and regathers only their columns for the preview. Random
// steps on a list of overlapping draw and erase cubes hold each result to
// the same thing made afresh: the grid to the list built cell by cell, each
// view's image to the ray-by-ray image, the preview's picture to a renderer
// that gathers every cell.

#include "FakeDialogs.h"
#include "PointSplatRenderer.h"
#include "ReferenceBuild.h"
#include "ReferenceViewRefresh.h"
#include "SliceView.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int32_t kX = 40, kY = 33, kZ = 70; // z crosses a word of the masks

Cube randomCube(std::mt19937& random) {
    const auto span = [&](int32_t size, int32_t& low, int32_t& high) {
        low = int32_t(random() % uint32_t(size));
        high = std::min(size - 1, low + int32_t(random() % 12));
        if (random() % 2 == 0)
            std::swap(low, high); // corners in either order
    };
    Cube cube{};
    span(kX, cube.X1, cube.X2);
    span(kY, cube.Y1, cube.Y2);
    span(kZ, cube.Z1, cube.Z2);
    cube.Colour = uint8_t(16 + random() % 200);
    cube.Draw = random() % 5 == 0 ? 0 : 1;
    return cube;
}

class IncrementalRefresh : public ::testing::Test, public EditorFixture {
protected:
    std::mt19937 random{7};

    void SetUp() override {
        core.preview().setViewSize(120, 100);
        std::vector<Cube> cubes;
        for (int n = 0; n < 80; ++n)
            cubes.push_back(randomCube(random));
        ASSERT_TRUE(openCubes(cubes, kX, kY, kZ));
    }

    // One random step: a change of the list around a selected cube, Delete
    // Cube, Undo, Redo, another slice, another lighting or a turn of the
    // preview.
    void step() {
        const int kind = int(random() % 10);
        if (kind <= 4 && core.project().cubeCount() > 0) {
            core.edit().enterEditMode();
            core.edit().selectCube(int(random() % uint32_t(core.project().cubeCount())));
            const Cube cube = randomCube(random);
            const int change = int(random() % 4);
            core.edit().changeSelectedCube([&](VoxelProject& project, int32_t at) {
                if (change == 0)
                    project.edit().addCube(cube);
                else if (change == 1)
                    project.edit().replaceCube(at, cube);
                else if (change == 2 && at + 1 < project.cubeCount())
                    project.edit().moveCube(at, 1);
                else
                    project.edit().removeCube(at);
                return std::min(at, project.cubeCount() - 1);
            });
        } else if (kind == 5 && core.project().cubeCount() > 1) {
            core.edit().enterEditMode();
            core.edit().selectCube(int(random() % uint32_t(core.project().cubeCount())));
            core.edit().deleteSelectedCube();
        } else if (kind == 6) {
            core.edit().undo();
        } else if (kind == 7) {
            core.edit().redo();
        } else if (kind == 8) {
            core.views().stepSlice(int(random() % 3), int(random() % 7) - 3);
        } else {
            core.colours().setLighting(random() % 3 == 0 ? PreviewLighting::TiberianSun
                                                         : PreviewLighting::Off);
            core.preview().setAngles(int32_t(random() % 360), int32_t(random() % 360), 0);
            core.preview().repaint();
        }
    }

    void expectAsMadeAfresh(int stepNumber) {
        SCOPED_TRACE(testing::Message() << "step " << stepNumber);
        const VoxelSection& section = core.currentSection();
        ASSERT_EQ(section.Data, referenceCells(core.cubes(), kX, kY, kZ));
        // Each view shows its slice: the cursor on its axis at its last refresh.
        VoxelSection& shown = const_cast<VoxelSection&>(section);
        const int32_t cursor[3] = {shown.CursorX, shown.CursorY, shown.CursorZ};
        shown.setX(section.Views[0]->Depth);
        shown.setY(section.Views[1]->Depth);
        shown.setZ(section.Views[2]->Depth);
        for (int view = 0; view < kSliceViews; ++view) {
            const ReferenceViewImage expected = referenceViewImage(section, *section.Views[view]);
            const std::vector<ViewPixel>& image = section.Views[view]->Canvas;
            ASSERT_EQ(image.size(), expected.Canvas.size());
            for (std::size_t i = 0; i < image.size(); ++i)
                ASSERT_TRUE(image[i].Value == expected.Canvas[i].Value &&
                            image[i].Depth == expected.Canvas[i].Depth)
                    << "view " << view << " pixel " << i;
        }
        shown.setX(cursor[0]);
        shown.setY(cursor[1]);
        shown.setZ(cursor[2]);

        PointSplatRenderer fresh;
        fresh.Magnification = core.preview().magnification();
        fresh.Lighting = core.preview().lighting();
        fresh.CentreOnModel = core.preview().centreOnModel();
        fresh.buildPoints(section);
        PreviewImage picture;
        fresh.render(picture, 120, 100, &section, core.preview().angleX(), core.preview().angleY(),
                     core.preview().angleZ(), core.palette(), core.preview().holeFix());
        ASSERT_EQ(core.preview().renderer().PointCount, fresh.PointCount);
        ASSERT_TRUE(core.preview().image() == picture);
    }
};

TEST_F(IncrementalRefresh, randomCubeCommandsUndoAndRedoMatchWhatIsMadeAfresh) {
    expectAsMadeAfresh(0);
    for (int n = 1; n <= 120; ++n) {
        step();
        expectAsMadeAfresh(n);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
