/*
 * Drives the preview controls through a fake host and checks what each click or timer tick does to
 * the angles, button states, captions and picture. The controller asks the host whether editing is
 * allowed and which section to draw, then paints into its own image and counts the paints, so a
 * test can read both back. Calling load() first gives the Front view in continuous mode with one
 * paint done; without it the angles are zero and the mode is single steps.
 */
#include "PreviewController.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The tests change the public fields between calls. The section may be null, and the plain pointer
// handed out is valid only as long as the host keeps that section.
class FakeHost : public IPreviewHost {
public:
    bool editable = true;
    std::unique_ptr<VoxelSection> section;
    int selections = 0;
    ColourTable palette{};

    bool isEditable() const override { return editable; }
    VoxelSection* selectLastSection() override {
        ++selections;
        return section.get();
    }
    const ColourTable& Palette() const override { return palette; }
};

class PreviewControllerTest : public testing::Test {
protected:
    PreviewControllerTest() {
        host.section = std::make_unique<VoxelSection>();
        host.section->resizeGrid(4, 4, 4);
        host.section->clearCells();
        // In the Front view at magnification 2 this voxel starts at pixel 26,11: 40 / 2 + 3 * 2
        // and 30 / 2 - 2 * 2.
        host.section->setVoxel(0, 3, 2, UnpackedCell{7, 0, 0, 1});
        host.palette[7] = Rgb{200, 100, 50};
        host.palette[kBackgroundEntry] = Rgb{1, 2, 3};
        // Setting the size paints nothing: the first picture comes with load() or repaint(), and
        // the paint counts below rely on that.
        controls.setViewSize(40, 30);
    }

    // The state every new or opened document starts in.
    void load() { controls.resetView(); }

    // Must be declared before controls, which is built from it: members are constructed in order
    // of declaration and destroyed in reverse.
    FakeHost host;
    PreviewController controls{host};
};

} // namespace

TEST_F(PreviewControllerTest, startsZeroedWithHoleFixAndStepTen) {
    EXPECT_EQ(controls.angleX(), 0);
    EXPECT_EQ(controls.angleY(), 0);
    // Continuous mode is off until the first reset although the caption already reads R, so a
    // toggle before that reset turns it on.
    EXPECT_FALSE(controls.continuousMode());
    EXPECT_EQ(controls.directionX(), 0);
    EXPECT_EQ(std::string(controls.modeCaption()), "R");
    EXPECT_TRUE(controls.holeFix());
    EXPECT_FALSE(controls.magnifierPanelShown());
    EXPECT_EQ(controls.rotateStep(), 10);
    EXPECT_EQ(controls.magnificationCaption(), "2x");
}

TEST_F(PreviewControllerTest, refreshDrawsOnlyWhileEditableWithASection) {
    host.editable = false;
    controls.repaint();
    // A refused repaint is not counted, and the image keeps its empty size.
    EXPECT_EQ(controls.repaintCount(), 0u);
    EXPECT_EQ(controls.image().Width, 0);

    host.editable = true;
    host.section.reset();
    controls.repaint();
    EXPECT_EQ(controls.repaintCount(), 0u);

    host.section = std::make_unique<VoxelSection>();
    host.section->resizeGrid(4, 4, 4);
    host.section->clearCells();
    host.section->setVoxel(0, 3, 2, UnpackedCell{7, 0, 0, 1});
    load();
    EXPECT_EQ(controls.repaintCount(), 1u);
    ASSERT_EQ(controls.image().Width, 40);
    ASSERT_EQ(controls.image().Height, 30);
    // "Front" view, magnification 2: voxel (0, 3, 2) at X 3, Y -2.
    EXPECT_EQ(controls.image().rgb(26, 11), (Rgb{200, 100, 50}));
    EXPECT_EQ(controls.image().rgb(0, 0), (Rgb{1, 2, 3}));
}

TEST_F(PreviewControllerTest, resetViewStartsContinuousModeAtFront) {
    controls.toggleRotateMode(); // continuous
    controls.rotateDown();       // down pressed, rotating
    load();
    EXPECT_TRUE(controls.continuousMode());
    EXPECT_EQ(std::string(controls.modeCaption()), "R");
    EXPECT_FALSE(controls.rotatingX());
    EXPECT_FALSE(controls.rotatingY());
    EXPECT_EQ(controls.angleX(), 180);
    EXPECT_EQ(controls.angleY(), 90);
    EXPECT_EQ(controls.angleZ(), 0);
    EXPECT_TRUE(controls.rotateButtonDown(RotateButton::Down)); // pressed states are left alone
    controls.resetView();
    // One paint for each reset; neither the mode toggle nor the press in continuous mode painted
    // by itself.
    EXPECT_EQ(controls.repaintCount(), 2u);
}

TEST_F(PreviewControllerTest, timerAdvancesContinuousRotation) {
    load();
    controls.rotateDown(); // "Rotate Down"
    EXPECT_TRUE(controls.rotatingX());
    EXPECT_TRUE(controls.rotateButtonDown(RotateButton::Down));
    const uint64_t before = controls.repaintCount();
    for (int i = 0; i < 3; ++i)
        controls.tick();
    EXPECT_EQ(controls.angleX(), 150);
    EXPECT_EQ(controls.repaintCount(), before + 3);

    // Both axes turn on one tick with one repaint; Y right adds, wraps above 360.
    controls.setAngles(controls.angleX(), 355, controls.angleZ());
    controls.rotateRight();
    controls.tick();
    // X goes on from 150 while Y passes 360: 355 + 10 = 365, less a whole turn, is 5. Neither
    // setting the angles nor pressing a button paints, so the counter grows by the tick alone.
    EXPECT_EQ(controls.angleX(), 140);
    EXPECT_EQ(controls.angleY(), 5);
    EXPECT_EQ(controls.repaintCount(), before + 4);
}

TEST_F(PreviewControllerTest, timerDoesNothingWhenIdleOrInStepMode) {
    load();
    const uint64_t before = controls.repaintCount();
    controls.tick();
    EXPECT_EQ(controls.repaintCount(), before);
    controls.rotateUp();
    controls.toggleRotateMode(); // single steps
    controls.tick();
    // In continuous mode the press only starts the rotation, and switching to steps stops it
    // before a tick can turn anything.
    EXPECT_EQ(controls.angleX(), 180);
}

TEST_F(PreviewControllerTest, rotateButtonsStartStopAndReverseTheRotation) {
    load();
    controls.rotateDown(); // down starts
    controls.rotateUp();   // up reverses without stopping
    EXPECT_TRUE(controls.rotatingX());
    // Direction 2 is up for X and left for Y, 1 is down and right. The signs differ between the
    // axes: 1 lowers the X angle but raises the Y angle.
    EXPECT_EQ(controls.directionX(), 2);
    EXPECT_TRUE(controls.rotateButtonDown(RotateButton::Up));
    EXPECT_FALSE(controls.rotateButtonDown(RotateButton::Down));
    controls.tick();
    EXPECT_EQ(controls.angleX(), 190);
    controls.rotateUp(); // same direction stops
    EXPECT_FALSE(controls.rotatingX());
    // Stopping keeps the last direction, so rotatingX() and not the direction tells whether X
    // turns.
    EXPECT_EQ(controls.directionX(), 2);
    EXPECT_FALSE(controls.rotateButtonDown(RotateButton::Up));
    EXPECT_FALSE(controls.rotateButtonDown(RotateButton::Down));
    controls.rotateDown(); // not rotating: starts in its own direction
    EXPECT_TRUE(controls.rotatingX());
    EXPECT_EQ(controls.directionX(), 1);

    controls.rotateLeft(); // left
    EXPECT_TRUE(controls.rotatingY());
    EXPECT_EQ(controls.directionY(), 2);
    EXPECT_TRUE(controls.rotateButtonDown(RotateButton::Left));
    controls.rotateRight(); // right reverses
    EXPECT_EQ(controls.directionY(), 1);
    EXPECT_TRUE(controls.rotateButtonDown(RotateButton::Right));
    EXPECT_FALSE(controls.rotateButtonDown(RotateButton::Left));
    controls.tick();
    EXPECT_EQ(controls.angleY(), 100);
}

TEST_F(PreviewControllerTest, singleStepModeTurnsAndRepaints) {
    load();
    controls.toggleRotateMode();
    EXPECT_EQ(std::string(controls.modeCaption()), "N");
    controls.setAngles(controls.angleX(), 355, controls.angleZ());
    uint64_t before = controls.repaintCount();
    // In step mode a press turns and paints at once and leaves no button down; 355 + 10 = 365
    // comes back as 5.
    controls.rotateRight();
    EXPECT_EQ(controls.angleY(), 5);
    EXPECT_EQ(controls.repaintCount(), before + 1);
    controls.rotateLeft();
    EXPECT_EQ(controls.angleY(), -5); // never raised from below 0
    controls.rotateLeft();
    EXPECT_EQ(controls.angleY(), -15);
    controls.rotateUp();
    EXPECT_EQ(controls.angleX(), 190);
    controls.rotateDown();
    EXPECT_EQ(controls.angleX(), 180);
    EXPECT_FALSE(controls.rotatingX());
    EXPECT_FALSE(controls.rotatingY());
    EXPECT_FALSE(controls.rotateButtonDown(RotateButton::Down));
    EXPECT_FALSE(controls.rotateButtonDown(RotateButton::Right));
}

TEST_F(PreviewControllerTest, modeButtonStopsBothRotationsAndRestartsNothing) {
    load();
    controls.rotateDown();
    controls.rotateRight();
    // Opened after the rotate buttons, which hide the panel themselves; otherwise the check below
    // would say nothing about the mode button.
    controls.toggleMagnifierPanel();
    controls.toggleRotateMode();
    EXPECT_FALSE(controls.continuousMode());
    EXPECT_FALSE(controls.rotatingX());
    EXPECT_FALSE(controls.rotatingY());
    EXPECT_FALSE(controls.rotateButtonDown(RotateButton::Down));
    EXPECT_FALSE(controls.rotateButtonDown(RotateButton::Right));
    EXPECT_FALSE(controls.magnifierPanelShown());
    const uint64_t before = controls.repaintCount();
    // Switching back to continuous mode must neither paint nor pick up the old rotation, so X
    // still has the 180 of the reset.
    controls.toggleRotateMode();
    EXPECT_TRUE(controls.continuousMode());
    EXPECT_EQ(std::string(controls.modeCaption()), "R");
    EXPECT_FALSE(controls.rotatingX());
    EXPECT_FALSE(controls.rotatingY());
    EXPECT_EQ(controls.repaintCount(), before);
    EXPECT_EQ(controls.angleX(), 180);
}

TEST_F(PreviewControllerTest, presetsSetAnglesAndStopRotation) {
    struct Preset {
        void (PreviewController::*handler)();
        int x, y;
    };
    const Preset presets[] = {
        {&PreviewController::showFront, 180, 90},
        {&PreviewController::showFrontAngled, 158, 90},
        {&PreviewController::showBack, 180, -90},
        {&PreviewController::showRight, 180, -180},
        {&PreviewController::showLeft, 180, 0},
        {&PreviewController::showTop, 270, 270},
        {&PreviewController::showBottom, 270, 90},
        {&PreviewController::showCameo, 160, 70},
        {&PreviewController::showCameoHigh, 168, 54},
    };
    load();
    for (const Preset& preset : presets) {
        // Leaves each preset something to undo: both axes turning, two buttons down and angles
        // moved on by a tick.
        controls.rotateDown();
        controls.rotateRight();
        controls.tick();
        // Z is set by hand so that the 0 expected below has to come from the preset.
        controls.setAngles(controls.angleX(), controls.angleY(), 5);
        // Opened last, because the rotate buttons above would hide it again.
        controls.toggleMagnifierPanel();
        const uint64_t before = controls.repaintCount();
        (controls.*preset.handler)();
        EXPECT_EQ(controls.angleX(), preset.x);
        EXPECT_EQ(controls.angleY(), preset.y);
        EXPECT_EQ(controls.angleZ(), 0);
        EXPECT_FALSE(controls.rotatingX());
        EXPECT_FALSE(controls.rotatingY());
        EXPECT_FALSE(controls.rotateButtonDown(RotateButton::Down) ||
                     controls.rotateButtonDown(RotateButton::Up) ||
                     controls.rotateButtonDown(RotateButton::Right) ||
                     controls.rotateButtonDown(RotateButton::Left));
        EXPECT_TRUE(controls.continuousMode());
        EXPECT_TRUE(controls.magnifierPanelShown()); // left as it was
        EXPECT_EQ(controls.repaintCount(), before + 1);
        controls.toggleMagnifierPanel();
    }
}

TEST_F(PreviewControllerTest, magnificationControlsSetCaptionAndHidePanel) {
    load();
    struct Case {
        std::function<void()> click;
        const char* caption;
    };
    // Each click changes the value left by the one before, starting from the default 2. Ending on
    // 4 matters for the reset check, since falling back to the default would show 2x.
    const Case cases[] = {
        {[&] { controls.setMagnification(3); }, "3x"},
        {[&] { controls.setMagnification(1); }, "1x"},
        {[&] { controls.setMagnification(4); }, "4x"},
        {[&] { controls.setMagnification(1); }, "1x"},
        {[&] { controls.setMagnification(2); }, "2x"},
        {[&] { controls.setMagnification(4); }, "4x"},
    };
    for (const Case& c : cases) {
        controls.toggleMagnifierPanel();
        ASSERT_TRUE(controls.magnifierPanelShown());
        const uint64_t before = controls.repaintCount();
        c.click();
        EXPECT_EQ(controls.magnificationCaption(), c.caption);
        EXPECT_FALSE(controls.magnifierPanelShown());
        EXPECT_EQ(controls.repaintCount(), before + 1);
    }
    // Magnification outlives a reset.
    load();
    EXPECT_EQ(controls.magnificationCaption(), "4x");
}

TEST_F(PreviewControllerTest, holeFixTogglesAndRepaints) {
    load();
    // With "Hole fix" the voxel's block has a neighbour on its left.
    EXPECT_EQ(controls.image().rgb(24, 11), (Rgb{200, 100, 50}));
    // The copy lies one block of 2 pixels to the left, on columns 24 and 25; without it column 24
    // shows the background.
    controls.toggleHoleFix();
    EXPECT_FALSE(controls.holeFix());
    EXPECT_EQ(controls.image().rgb(24, 11), (Rgb{1, 2, 3}));
    controls.toggleHoleFix();
    EXPECT_TRUE(controls.holeFix());
    EXPECT_EQ(controls.repaintCount(), 3u);
}

TEST_F(PreviewControllerTest, panelSixShowsAndHides) {
    controls.toggleMagnifierPanel();
    EXPECT_TRUE(controls.magnifierPanelShown());
    controls.toggleMagnifierPanel();
    EXPECT_FALSE(controls.magnifierPanelShown());
    // A click on RotationPanel or the step field, a rotate button, the mode button,
    // a magnification button.
    const std::function<void()> hides[] = {
        [&] { controls.hideMagnifierPanel(); }, [&] { controls.rotateDown(); },
        [&] { controls.rotateRight(); }, [&] { controls.toggleRotateMode(); },
        [&] { controls.setMagnification(1); }};
    for (const auto& hide : hides) {
        // Opens the panel, provided the action before left it hidden; each pass relies on that.
        controls.toggleMagnifierPanel();
        hide();
        EXPECT_FALSE(controls.magnifierPanelShown());
    }
}

TEST_F(PreviewControllerTest, stepReadsWholeNumbersOnly) {
    // Text that does not give a number above 0 falls back to 1. A leading blank is accepted, and
    // 123 becomes 12 because no more than two characters count.
    const std::pair<const char*, int> cases[] = {{"10", 10}, {"5", 5},   {"99", 99}, {"ab", 1},
                                                 {"", 1},    {"0", 1},   {"-5", 1},  {"1.", 1},
                                                 {" 7", 7},  {"123", 12}};
    for (const auto& [text, step] : cases) {
        controls.setStepText(text);
        EXPECT_EQ(controls.rotateStep(), step) << '"' << text << '"';
    }
    controls.setStepText("x");
    // The reset leaves the step alone, so the press below turns by 1, from 180 to 181.
    load();
    controls.toggleRotateMode();
    controls.rotateUp();
    EXPECT_EQ(controls.angleX(), 181);
}

TEST_F(PreviewControllerTest, angleKeepsDecreasingWithoutOverflow) {
    load();
    controls.toggleRotateMode();
    // Three above the lowest int, so a step of 10 would pass it by 7.
    controls.setAngles(controls.angleX(), INT32_MIN + 3, controls.angleZ());
    controls.rotateLeft();
    // The same rotation, moved by whole turns instead of wrapping around.
    EXPECT_LT(controls.angleY(), 0);
    // Worked out in 64 bits, where -2147483655 fits. One whole turn up, for instance, would be
    // -2147483295, and the difference is a multiple of 360.
    EXPECT_EQ((int64_t(INT32_MIN) + 3 - 10 - controls.angleY()) % 360, 0);
}

TEST_F(PreviewControllerTest, centreOnModelTogglesAndRepaints) {
    load();
    EXPECT_FALSE(controls.centreOnModel());
    const uint64_t before = controls.repaintCount();
    // A copy, because later paints change the controller's image.
    const PreviewImage aboutTheCorner = controls.image();
    controls.toggleCentreOnModel();
    EXPECT_TRUE(controls.centreOnModel());
    EXPECT_EQ(controls.repaintCount(), before + 1);
    // The voxel lies away from the grid corner about which the model turns by default, so moving
    // the centre must shift it.
    EXPECT_NE(controls.image().Pixels, aboutTheCorner.Pixels);
    controls.toggleCentreOnModel();
    EXPECT_FALSE(controls.centreOnModel());
    EXPECT_EQ(controls.image().Pixels, aboutTheCorner.Pixels);
}
