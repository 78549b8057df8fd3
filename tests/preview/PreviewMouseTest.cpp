// The preview by mouse: a left-button drag turns the model, the wheel steps
// the magnification; nothing changes until they are used.

#include "PreviewController.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Host : public IPreviewHost {
public:
    bool editable = true;
    std::unique_ptr<VoxelSection> section;
    ColourTable palette{};
    bool isEditable() const override { return editable; }
    VoxelSection* selectLastSection() override { return section.get(); }
    const ColourTable& Palette() const override { return palette; }
};

class PreviewMouse : public testing::Test {
protected:
    PreviewMouse() {
        host.section = std::make_unique<VoxelSection>();
        host.section->resizeGrid(6, 5, 4);
        host.section->clearCells();
        host.section->setVoxel(0, 3, 2, UnpackedCell{7, 0, 0, 1});
        host.section->setVoxel(5, 4, 3, UnpackedCell{9, 0, 0, 1});
        host.palette[7] = Rgb{200, 100, 50};
        host.palette[9] = Rgb{20, 100, 250};
        controls.setViewSize(60, 50);
        controls.resetView();
    }
    Host host;
    PreviewController controls{host};
};

TEST_F(PreviewMouse, aLeftDragTurnsTheModelRightAndDownByOneDegreeAPixel) {
    const PreviewImage home = controls.image();
    const uint64_t before = controls.repaintCount();
    controls.dragStart(100, 100);
    controls.dragTo(130, 100); // 30 pixels right: as "Rotate Right" by 30
    EXPECT_EQ(controls.angleY(), 120);
    EXPECT_EQ(controls.angleX(), 180);
    controls.dragTo(130, 120); // 20 pixels down: as "Rotate Down" by 20
    EXPECT_EQ(controls.angleX(), 160);
    EXPECT_EQ(controls.repaintCount(), before + 2);
    EXPECT_NE(controls.image(), home);

    // The picture at those angles is the one the buttons' angles give.
    PreviewController byValue(host);
    byValue.setViewSize(60, 50);
    byValue.setAngles(160, 120, 0);
    byValue.repaint();
    EXPECT_EQ(controls.image(), byValue.image());

    // Back to where the drag started: the home picture again.
    controls.dragTo(100, 100);
    EXPECT_EQ(controls.angleX(), 180);
    EXPECT_EQ(controls.angleY(), 90);
    EXPECT_EQ(controls.image(), home);

    // After the release, moves turn nothing.
    controls.dragEnd();
    controls.dragTo(300, 300);
    EXPECT_EQ(controls.angleY(), 90);
    EXPECT_FALSE(controls.dragging());
}

TEST_F(PreviewMouse, aDragAboutTheCentreKeepsTheModelInView) {
    controls.toggleCentreOnModel();
    controls.dragStart(0, 0);
    for (int x = 10; x <= 360; x += 10) {
        controls.dragTo(x, x / 3);
        // Some cell of the model is drawn in every frame.
        const PreviewImage& image = controls.image();
        const uint32_t background = image.Pixels.front();
        int drawn = 0;
        for (uint32_t pixel : image.Pixels)
            drawn += pixel != background && pixel != packPixel(kCrossColour);
        EXPECT_GT(drawn, 0) << x;
    }
}

TEST_F(PreviewMouse, anglesWrapAsTheButtonsDo) {
    controls.dragStart(0, 0);
    controls.dragTo(300, 0); // 90 + 300 = 390: above 360, less 360
    EXPECT_EQ(controls.angleY(), 30);
    controls.dragTo(250, 0); // 30 - 50, never raised from below 0
    EXPECT_EQ(controls.angleY(), -20);
    controls.dragTo(-150, 0); // 400 to the left in one move: the 40 past a whole turn
    EXPECT_EQ(controls.angleY(), -60);
}

TEST_F(PreviewMouse, nothingWhileNotEditable) {
    host.editable = false;
    const uint64_t before = controls.repaintCount();
    controls.dragStart(0, 0);
    controls.dragTo(50, 50);
    controls.stepMagnification(1);
    EXPECT_FALSE(controls.dragging());
    EXPECT_EQ(controls.angleX(), 180);
    EXPECT_EQ(controls.angleY(), 90);
    EXPECT_EQ(controls.magnificationCaption(), "2x");
    EXPECT_EQ(controls.repaintCount(), before);
}

TEST_F(PreviewMouse, theWheelStepsThroughTheMagnifications) {
    struct Step {
        int notches;
        const char* caption;
    };
    const Step steps[] = {{1, "3x"},  {1, "4x"},  {1, "4x"}, {-2, "2x"},
                          {-5, "1x"}, {-1, "1x"}, {9, "4x"}};
    for (const Step& step : steps) {
        controls.stepMagnification(step.notches);
        EXPECT_EQ(controls.magnificationCaption(), step.caption) << step.notches;
    }
    // The same picture as the menu's "4x".
    PreviewController byMenu(host);
    byMenu.setViewSize(60, 50);
    byMenu.resetView();
    byMenu.setMagnification(4);
    EXPECT_EQ(controls.image(), byMenu.image());
}

} // namespace
