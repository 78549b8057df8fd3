#include "PreviewControls.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The host owns the section and lends it out as a raw pointer, so resetting the pointer is how a
// test gets the "no section" case. The palette is returned by reference, so changes a test makes
// to it reach the caller.
class FakeHost : public IPreviewHost {
public:
    bool editable = true;
    std::unique_ptr<TVoxelSection> section;
    int selections = 0;
    TPalette palette{};

    bool IsEditable() const override { return editable; }
    TVoxelSection* SelectLastSection() override {
        ++selections;
        return section.get();
    }
    const TPalette& Palette() const override { return palette; }
};

// Gives each test one used voxel of colour 7 on a distinct background colour, so a single pixel
// tells whether the voxel was drawn there. Setting the view size paints nothing; the first picture
// comes from a repaint or a reset.
class PreviewControlsTest : public testing::Test {
protected:
    PreviewControlsTest() {
        host.section = std::make_unique<TVoxelSection>();
        host.section->Resize(4, 4, 4);
        host.section->Clear();
        host.section->SetVoxel(0, 3, 2, TUnpackedVoxel{7, 0, 0, 1});
        host.palette[7] = TRGB{200, 100, 50};
        host.palette[kBackgroundEntry] = TRGB{1, 2, 3};
        controls.SetViewSize(40, 30);
    }

    // The state every new or opened document starts in.
    void load() { controls.resetView(); }

    // The host must stay declared before the controls: members are built in this order and
    // destroyed in reverse, so the controls are handed a finished host and are gone before it.
    FakeHost host;
    TPreviewControls controls{host};
};

} // namespace

// Checks the state straight after construction, without load(): the angles are 0 here, not the 180
// and 90 that a reset sets.
TEST_F(PreviewControlsTest, startsZeroedWithHoleFixAndStepTen) {
    EXPECT_EQ(controls.AngleX, 0);
    EXPECT_EQ(controls.AngleY, 0);
    EXPECT_FALSE(controls.AutoRotate);
    EXPECT_EQ(controls.DirX, 0);
    EXPECT_EQ(controls.SpeedButton1Caption, "R");
    EXPECT_TRUE(controls.Holefix1Checked);
    EXPECT_FALSE(controls.Panel6Visible);
    EXPECT_EQ(controls.RotateStep(), 10);
    EXPECT_EQ(controls.Caption(), "2x");
}

// A repaint that is refused must neither count nor size the image, so the count stays 0 through
// both refusals and the first real picture makes it 1.
TEST_F(PreviewControlsTest, refreshDrawsOnlyWhileEditableWithASection) {
    host.editable = false;
    controls.repaint();
    EXPECT_EQ(controls.RepaintCount(), 0u);
    EXPECT_EQ(controls.Image().Width, 0);

    host.editable = true;
    host.section.reset();
    controls.repaint();
    EXPECT_EQ(controls.RepaintCount(), 0u);

    // The section was destroyed above, so the fixture's single voxel has to be set up again before
    // anything can be drawn.
    host.section = std::make_unique<TVoxelSection>();
    host.section->Resize(4, 4, 4);
    host.section->Clear();
    host.section->SetVoxel(0, 3, 2, TUnpackedVoxel{7, 0, 0, 1});
    load();
    EXPECT_EQ(controls.RepaintCount(), 1u);
    ASSERT_EQ(controls.Image().Width, 40);
    // The view's middle is (20, 15). At magnification 2 the voxel lands at 20 + 3 * 2 = 26 and 15
    // - 2 * 2 = 11.
    ASSERT_EQ(controls.Image().Height, 30);
    // "Front" view, magnification 2: voxel (0, 3, 2) at X 3, Y -2.
    EXPECT_EQ(controls.Image().rgb(26, 11), (TRGB{200, 100, 50}));
    EXPECT_EQ(controls.Image().rgb(0, 0), (TRGB{1, 2, 3}));
}

TEST_F(PreviewControlsTest, resetViewStartsContinuousModeAtFront) {
    // Leaves continuous mode first, so that the "R" checked below can only come from the reset.
    controls.toggleRotateMode(); // "N"
    controls.btn3DRotateXDown = true;
    load();
    EXPECT_TRUE(controls.AutoRotate);
    EXPECT_EQ(controls.SpeedButton1Caption, "R");
    EXPECT_FALSE(controls.RotatingX);
    EXPECT_FALSE(controls.RotatingY);
    EXPECT_EQ(controls.AngleX, 180);
    EXPECT_EQ(controls.AngleY, 90);
    EXPECT_EQ(controls.AngleZ, 0);
    EXPECT_TRUE(controls.btn3DRotateXDown); // pressed states are left alone
    controls.resetView();
    // One repaint for each of the two resets; the mode switch before them added none.
    EXPECT_EQ(controls.RepaintCount(), 2u);
}

// With the default step of 10, three ticks of "down" take X from 180 to 150.
TEST_F(PreviewControlsTest, timerAdvancesContinuousRotation) {
    load();
    controls.rotateDown(); // "Rotate Down"
    EXPECT_TRUE(controls.RotatingX);
    EXPECT_TRUE(controls.btn3DRotateXDown);
    // Taken after the button press, so the difference counts the repaints of the ticks alone.
    const uint64_t before = controls.RepaintCount();
    for (int i = 0; i < 3; ++i)
        controls.tick();
    EXPECT_EQ(controls.AngleX, 150);
    EXPECT_EQ(controls.RepaintCount(), before + 3);

    // Both axes turn on one tick with one repaint; Y right adds, wraps above 360.
    controls.AngleY = 355;
    // X is still turning, so the next tick moves both: X from 150 to 140, Y from 355 to 365, which
    // is above 360 and becomes 5.
    controls.rotateRight();
    controls.tick();
    EXPECT_EQ(controls.AngleX, 140);
    EXPECT_EQ(controls.AngleY, 5);
    EXPECT_EQ(controls.RepaintCount(), before + 4);
}

TEST_F(PreviewControlsTest, timerDoesNothingWhenIdleOrInStepMode) {
    load();
    const uint64_t before = controls.RepaintCount();
    controls.tick();
    EXPECT_EQ(controls.RepaintCount(), before);
    // In continuous mode this press only starts the rotation. As the tick below is then ignored in
    // step mode, X stays at 180.
    controls.rotateUp();
    controls.AutoRotate = false; // as if switched without stopping
    controls.tick();
    EXPECT_EQ(controls.AngleX, 180);
}

// Direction 1 is down for X and right for Y, 2 is up and left. Pressing the opposite direction
// reverses, pressing the same one stops, and at most one button of a pair shows as pressed.
TEST_F(PreviewControlsTest, rotateButtonsStartStopAndReverseTheRotation) {
    load();
    controls.rotateDown();  // down starts
    controls.rotateUp(); // up reverses without stopping
    EXPECT_TRUE(controls.RotatingX);
    EXPECT_EQ(controls.DirX, 2);
    EXPECT_TRUE(controls.btn3DRotateX2Down);
    EXPECT_FALSE(controls.btn3DRotateXDown);
    controls.tick();
    EXPECT_EQ(controls.AngleX, 190);
    controls.rotateUp(); // same direction stops
    EXPECT_FALSE(controls.RotatingX);
    // Stopping keeps the last direction, so a later press must look at the rotating flag as well,
    // or "down" here would count as a reversal of a rotation that is not running.
    EXPECT_EQ(controls.DirX, 2);
    EXPECT_FALSE(controls.btn3DRotateX2Down);
    EXPECT_FALSE(controls.btn3DRotateXDown);
    controls.rotateDown(); // not rotating: starts in its own direction
    EXPECT_TRUE(controls.RotatingX);
    EXPECT_EQ(controls.DirX, 1);

    controls.rotateLeft(); // left
    EXPECT_TRUE(controls.RotatingY);
    EXPECT_EQ(controls.DirY, 2);
    EXPECT_TRUE(controls.btn3DRotateY2Down);
    controls.rotateRight(); // right reverses
    EXPECT_EQ(controls.DirY, 1);
    EXPECT_TRUE(controls.btn3DRotateYDown);
    EXPECT_FALSE(controls.btn3DRotateY2Down);
    controls.tick();
    EXPECT_EQ(controls.AngleY, 100);
}

// Each press turns by one step and repaints at once, leaving no rotation running and no button
// held down.
TEST_F(PreviewControlsTest, singleStepModeTurnsAndRepaints) {
    load();
    controls.toggleRotateMode();
    EXPECT_EQ(controls.SpeedButton1Caption, "N");
    controls.AngleY = 355;
    uint64_t before = controls.RepaintCount();
    controls.rotateRight();
    EXPECT_EQ(controls.AngleY, 5);
    EXPECT_EQ(controls.RepaintCount(), before + 1);
    // 5 - 10 gives -5. Only values above 360 are brought back, so negative angles stay negative.
    controls.rotateLeft();
    EXPECT_EQ(controls.AngleY, -5); // never raised from below 0
    controls.rotateLeft();
    EXPECT_EQ(controls.AngleY, -15);
    controls.rotateUp();
    EXPECT_EQ(controls.AngleX, 190);
    controls.rotateDown();
    EXPECT_EQ(controls.AngleX, 180);
    EXPECT_FALSE(controls.RotatingX);
    EXPECT_FALSE(controls.RotatingY);
    EXPECT_FALSE(controls.btn3DRotateXDown);
    EXPECT_FALSE(controls.btn3DRotateYDown);
}

TEST_F(PreviewControlsTest, modeButtonStopsBothRotationsAndRestartsNothing) {
    load();
    controls.rotateDown();
    controls.rotateRight();
    // Opens the panel so that the check below proves the mode button hides it.
    controls.toggleMagnifierPanel();
    controls.toggleRotateMode();
    EXPECT_FALSE(controls.AutoRotate);
    EXPECT_FALSE(controls.RotatingX);
    EXPECT_FALSE(controls.RotatingY);
    EXPECT_FALSE(controls.btn3DRotateXDown);
    EXPECT_FALSE(controls.btn3DRotateYDown);
    EXPECT_FALSE(controls.Panel6Visible);
    // Switching back to continuous mode must not repaint or resume the two rotations it stopped.
    const uint64_t before = controls.RepaintCount();
    controls.toggleRotateMode();
    EXPECT_TRUE(controls.AutoRotate);
    EXPECT_EQ(controls.SpeedButton1Caption, "R");
    EXPECT_FALSE(controls.RotatingX);
    EXPECT_FALSE(controls.RotatingY);
    EXPECT_EQ(controls.RepaintCount(), before);
    EXPECT_EQ(controls.AngleX, 180);
}

// Each pass first spoils everything a preset has to restore: both axes turning, angles moved by a
// tick, Z at 5. The panel is opened too, to show that presets leave it alone.
TEST_F(PreviewControlsTest, presetsSetAnglesAndStopRotation) {
    struct Preset {
        void (TPreviewControls::*handler)();
        int x, y;
    };
    const Preset presets[] = {
        {&TPreviewControls::Front3Click, 180, 90},  {&TPreviewControls::Front22Click, 158, 90},
        {&TPreviewControls::Back2Click, 180, -90},  {&TPreviewControls::Right2Click, 180, -180},
        {&TPreviewControls::Left2Click, 180, 0},    {&TPreviewControls::op2Click, 270, 270},
        {&TPreviewControls::Bottom2Click, 270, 90}, {&TPreviewControls::Cameo1Click, 160, 70},
        {&TPreviewControls::Cameo22Click, 168, 54},
    };
    load();
    for (const Preset& preset : presets) {
        // This starts a rotation only because the preset before it stopped the last one; a press
        // in the same direction would otherwise stop it.
        controls.rotateDown();
        controls.rotateRight();
        controls.tick();
        controls.AngleZ = 5;
        controls.toggleMagnifierPanel();
        const uint64_t before = controls.RepaintCount();
        (controls.*preset.handler)();
        EXPECT_EQ(controls.AngleX, preset.x);
        EXPECT_EQ(controls.AngleY, preset.y);
        EXPECT_EQ(controls.AngleZ, 0);
        EXPECT_FALSE(controls.RotatingX);
        EXPECT_FALSE(controls.RotatingY);
        EXPECT_FALSE(controls.btn3DRotateXDown || controls.btn3DRotateX2Down ||
                     controls.btn3DRotateYDown || controls.btn3DRotateY2Down);
        EXPECT_TRUE(controls.AutoRotate);
        EXPECT_TRUE(controls.Panel6Visible); // left as it was
        EXPECT_EQ(controls.RepaintCount(), before + 1);
        // Closes the panel again, since the toggle in the next pass would otherwise hide it.
        controls.toggleMagnifierPanel();
    }
}

TEST_F(PreviewControlsTest, magnificationControlsSetCaptionAndHidePanel) {
    load();
    struct Case {
        std::function<void()> click;
        const char* caption;
    };
    // Each caption differs from the one before it, starting from "2x", so no case passes on a
    // leftover value. In the item names the digit after the first letter counts: "N3x1" gives 3,
    // not 1.
    const Case cases[] = {
        {[&] { controls.magnifyByItemName("N3x1"); }, "3x"},
        {[&] { controls.setMagnification(1); }, "1x"},
        {[&] { controls.setMagnification(4); }, "4x"},
        {[&] { controls.magnifyByItemName("N1x"); }, "1x"},
        {[&] { controls.setMagnification(2); }, "2x"},
        {[&] { controls.magnifyByItemName("N4x1"); }, "4x"},
    };
    for (const Case& c : cases) {
        controls.toggleMagnifierPanel();
        ASSERT_TRUE(controls.Panel6Visible);
        const uint64_t before = controls.RepaintCount();
        c.click();
        EXPECT_EQ(controls.Caption(), c.caption);
        EXPECT_FALSE(controls.Panel6Visible);
        EXPECT_EQ(controls.RepaintCount(), before + 1);
    }
    controls.magnifyByItemName("Nax"); // not a digit: nothing changes
    EXPECT_EQ(controls.Caption(), "4x");
    // Magnification outlives a reset.
    load();
    EXPECT_EQ(controls.Caption(), "4x");
}

// Pixel 24 is one block of 2 pixels left of the voxel's own pixel at 26, so it is filled only
// while the hole fix is on. The three repaints are the load and the two toggles.
TEST_F(PreviewControlsTest, holeFixTogglesAndRepaints) {
    load();
    // With "Hole fix" the voxel's block has a neighbour on its left.
    EXPECT_EQ(controls.Image().rgb(24, 11), (TRGB{200, 100, 50}));
    controls.toggleHoleFix();
    EXPECT_FALSE(controls.Holefix1Checked);
    EXPECT_EQ(controls.Image().rgb(24, 11), (TRGB{1, 2, 3}));
    controls.toggleHoleFix();
    EXPECT_TRUE(controls.Holefix1Checked);
    EXPECT_EQ(controls.RepaintCount(), 3u);
}

TEST_F(PreviewControlsTest, panelSixShowsAndHides) {
    controls.toggleMagnifierPanel();
    EXPECT_TRUE(controls.Panel6Visible);
    controls.toggleMagnifierPanel();
    EXPECT_FALSE(controls.Panel6Visible);
    // All these handlers share one signature, which lets the braced list deduce a single type.
    // Each pass must end with the panel hidden, or the next toggle would close it.
    for (auto hide :
         {&TPreviewControls::PnlRotClick, &TPreviewControls::spin3DjmpClick,
          &TPreviewControls::btn3DRotateXClick, &TPreviewControls::btn3DRotateYClick,
          &TPreviewControls::SpeedButton1Click, &TPreviewControls::SpeedButton15Click}) {
        controls.toggleMagnifierPanel();
        (controls.*hide)();
        EXPECT_FALSE(controls.Panel6Visible);
    }
}

TEST_F(PreviewControlsTest, stepReadsWholeNumbersOnly) {
    // Zero, negative, empty or unreadable text gives a step of 1, so a press still turns the
    // model. A leading space is accepted, and "123" is cut to two characters, giving 12.
    const std::pair<const char*, int> cases[] = {{"10", 10}, {"5", 5},   {"99", 99}, {"ab", 1},
                                                 {"", 1},    {"0", 1},   {"-5", 1},  {"1.", 1},
                                                 {" 7", 7},  {"123", 12}};
    for (const auto& [text, step] : cases) {
        controls.SetSpin3DjmpText(text);
        EXPECT_EQ(controls.RotateStep(), step) << '"' << text << '"';
    }
    controls.SetSpin3DjmpText("x");
    load();
    controls.toggleRotateMode();
    controls.rotateUp();
    EXPECT_EQ(controls.AngleX, 181);
}

TEST_F(PreviewControlsTest, angleKeepsDecreasingWithoutOverflow) {
    load();
    controls.toggleRotateMode();
    // A step of 10 from here would reach -2147483655, which is below the range of a 32-bit int.
    controls.AngleY = INT32_MIN + 3;
    controls.rotateLeft();
    // The same rotation, moved by whole turns instead of wrapping around.
    EXPECT_LT(controls.AngleY, 0);
    // The sum is done in 64 bits so the test itself cannot overflow. Wrapping by 2^32 would also
    // fail here, since that is not a multiple of 360 (the remainder is 256).
    EXPECT_EQ((int64_t(INT32_MIN) + 3 - 10 - controls.AngleY) % 360, 0);
}

TEST_F(PreviewControlsTest, centreOnModelTogglesAndRepaints) {
    load();
    EXPECT_FALSE(controls.centreOnModel());
    const uint64_t before = controls.RepaintCount();
    // Kept by value, so it still holds the first picture after the repaints and can be compared
    // with the one after switching back.
    const PreviewImage aboutTheCorner = controls.Image();
    controls.toggleCentreOnModel();
    EXPECT_TRUE(controls.centreOnModel());
    EXPECT_EQ(controls.RepaintCount(), before + 1);
    EXPECT_NE(controls.Image().Pixels, aboutTheCorner.Pixels);
    controls.toggleCentreOnModel();
    EXPECT_FALSE(controls.centreOnModel());
    EXPECT_EQ(controls.Image().Pixels, aboutTheCorner.Pixels);
}
