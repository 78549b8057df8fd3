// Sections > "Placement..." and the Motion menu in the editor, run through
// the command table: the placement dialog shown in the preview as its values
// change and applied as one step, the frame commands, the transform dialog
// and the nudges, the frame list, Play, the undo captions, and the motion
// file exported frame for frame.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "HvaFile.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

class EditorMotion : public ::testing::Test, public EditorFixture {
protected:
    // A new project of two sections with a cube each, the first current,
    // shown in the preview by Show All Sections.
    void twoSections() {
        newVoxel(12, 10, 8);
        core.edit().enterCubeMode();
        dragCells(core, 1, 0, 0, 5, 5);
        core.edit().createCubeFromBox();
        dialogs.sectionDialogAnswers.push_back(SectionDialogAnswer{"turret", 6, 6, 4});
        core.sections().newSection();
        core.edit().enterCubeMode();
        dragCells(core, 1, 0, 0, 3, 2);
        core.edit().createCubeFromBox();
        core.sections().selectSection(0);
        core.preview().setViewSize(200, 160);
        core.preview().toggleShowAllSections();
        dialogs.previewOf = &core;
    }
    SectionPlace placeOfCurrent() const {
        return placeOf(
            core.project().sections().gridOf(core.project().sections().currentSection()).Tailer);
    }
    std::string caption(const char* id) const { return core.controls().command(id).Text; }
};

TEST_F(EditorMotion, thePlacementDialogShowsItsValuesAsTheyChangeAndAppliesOneStep) {
    twoSections();
    const SectionPlace held = placeOfCurrent();
    const PreviewImage before = core.preview().image();
    const SectionPlace raised{held.Scale,
                              {held.MinBounds[0], held.MinBounds[1], held.MinBounds[2] + 20},
                              {held.MaxBounds[0], held.MaxBounds[1], held.MaxBounds[2] + 20}};
    const SectionPlace sitting = sittingOnGround(held);
    const SectionPlace refused{-1, held.MinBounds, held.MaxBounds};

    // Cancelled: the preview showed the values, then everything is as it was.
    dialogs.placementScripts.push_back({{raised, refused}, std::nullopt});
    runTableCommand(core, "sections.placement");
    ASSERT_EQ(dialogs.placementRequests.size(), 1u);
    EXPECT_EQ(dialogs.placementRequests[0].Place, held);
    EXPECT_EQ(dialogs.placementRequests[0].SectionName, core.project().sections().sectionName(0));
    ASSERT_EQ(dialogs.placementPreviews.size(), 2u);
    EXPECT_NE(dialogs.placementPreviews[0], before);
    EXPECT_EQ(dialogs.placementPreviews[1], dialogs.placementPreviews[0]); // a refused value
    EXPECT_EQ(placeOfCurrent(), held);
    EXPECT_EQ(core.preview().image(), before);
    EXPECT_EQ(caption("edit.undo"), "Undo Create Cube"); // the last cube's step is still the last
    EXPECT_TRUE(dialogs.messages.empty());

    // Accepted: one step, the preview as the dialog last showed it.
    dialogs.placementScripts.push_back({{raised, sitting}, sitting});
    runTableCommand(core, "sections.placement");
    EXPECT_EQ(placeOfCurrent(), sitting);
    EXPECT_EQ(core.preview().image(), dialogs.placementPreviews.back());
    EXPECT_EQ(caption("edit.undo"), "Undo Placement");
    runTableCommand(core, "edit.undo");
    EXPECT_EQ(placeOfCurrent(), held);
    EXPECT_EQ(core.preview().image(), before);
    EXPECT_EQ(caption("edit.undo"), "Undo Create Cube");
    EXPECT_EQ(caption("edit.redo"), "Redo Placement");
    runTableCommand(core, "edit.redo");
    EXPECT_EQ(placeOfCurrent(), sitting);

    // Accepting a refused value shows the refusal and changes nothing.
    dialogs.placementScripts.push_back({{}, refused});
    runTableCommand(core, "sections.placement");
    EXPECT_EQ(placeOfCurrent(), sitting);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].Text, "A section's scale is above 0.");
    // A scale of 0 too: the games cannot size a section by it.
    dialogs.placementScripts.push_back({{}, SectionPlace{0, sitting.MinBounds, sitting.MaxBounds}});
    runTableCommand(core, "sections.placement");
    EXPECT_EQ(placeOfCurrent(), sitting);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].Text, "A section's scale is above 0.");

    // Sit on the Ground from the menu, on the other section.
    runTableCommand(core, "sections.next");
    const SectionPlace turret = placeOfCurrent();
    runTableCommand(core, "sections.sitOnGround");
    EXPECT_EQ(placeOfCurrent(), sittingOnGround(turret));
    EXPECT_EQ(placeOfCurrent().MinBounds[2], 0.0f);
    EXPECT_EQ(caption("edit.undo"), "Undo Sit on the Ground");
}

TEST_F(EditorMotion, theFrameCommandsEditTheCurrentSectionInTheCurrentFrame) {
    twoSections();
    const PreviewImage still = core.preview().image();
    EXPECT_FALSE(core.controls().FrameList.Visible);
    const std::string cubeStep = caption("edit.undo");
    EXPECT_EQ(cubeStep, "Undo Create Cube");

    runTableCommand(core, "motion.addFrame");
    EXPECT_EQ(core.project().motion().shownFrames(), 2);
    EXPECT_EQ(core.project().motion().currentFrame(), 1);
    EXPECT_TRUE(core.controls().FrameList.Visible);
    EXPECT_EQ(core.controls().FrameList.Items, (std::vector<std::string>{"Frame 1", "Frame 2"}));
    EXPECT_EQ(core.controls().FrameList.ItemIndex, 1);

    // The transform dialog: the fields changed replace the matrix's values.
    dialogs.transformAnswers.push_back(MotionPose{{2, 0, -1}, {0, 0, 90}});
    runTableCommand(core, "motion.sectionTransform");
    ASSERT_EQ(dialogs.transformRequests.size(), 1u);
    EXPECT_EQ(dialogs.transformRequests[0].Frame, 1);
    EXPECT_EQ(dialogs.transformRequests[0].Pose.Turn, (std::array<double, 3>{0, 0, 0}));
    HvaMatrix turned = core.project().motion().transformOf(0, 1);
    EXPECT_EQ(turned[3], 2.0f);
    EXPECT_EQ(turned[11], -1.0f);
    EXPECT_NEAR(turned[4], 1, 1e-7); // x goes to y
    EXPECT_NE(core.preview().image(), still);
    EXPECT_EQ(core.project().motion().transformOf(0, 0), kIdentityMatrix);

    // A pose given back as shown changes nothing; a cancelled dialog neither.
    dialogs.transformAnswers.push_back(poseOf(turned));
    runTableCommand(core, "motion.sectionTransform");
    dialogs.transformAnswers.push_back(std::nullopt);
    runTableCommand(core, "motion.sectionTransform");
    EXPECT_EQ(core.project().motion().transformOf(0, 1), turned);

    // Nudges: one unit along y; 5 degrees more about z, the translation kept.
    runTableCommand(core, "motion.moveYUp");
    EXPECT_EQ(core.project().motion().transformOf(0, 1)[7], 1.0f);
    runTableCommand(core, "motion.turnZUp");
    const HvaMatrix nudged = core.project().motion().transformOf(0, 1);
    EXPECT_NEAR(poseOf(nudged).Turn[2], 95, 1e-4);
    EXPECT_EQ(nudged[3], 2.0f);
    EXPECT_EQ(nudged[7], 1.0f);
    EXPECT_EQ(caption("edit.undo"), "Undo Section Transform");

    // Duplicate, move it earlier, step and delete.
    runTableCommand(core, "motion.duplicateFrame");
    EXPECT_EQ(core.project().motion().currentFrame(), 2);
    runTableCommand(core, "motion.moveFrameEarlier");
    EXPECT_EQ(core.project().motion().currentFrame(), 1);
    runTableCommand(core, "motion.previousFrame");
    EXPECT_EQ(core.project().motion().currentFrame(), 0);
    EXPECT_EQ(core.project().motion().transformOf(0, 0), kIdentityMatrix);
    EXPECT_EQ(core.preview().image(), still);
    runTableCommand(core, "motion.nextFrame");
    EXPECT_EQ(core.project().motion().transformOf(0, 1), nudged);
    runTableCommand(core, "motion.deleteFrame");
    EXPECT_EQ(core.project().motion().shownFrames(), 2);
    EXPECT_EQ(core.project().motion().transformOf(0, 1), nudged);

    // Undo walks every change back to the one identity frame; redo forward.
    int steps = 0;
    while (caption("edit.undo") != cubeStep) {
        runTableCommand(core, "edit.undo");
        ++steps;
    }
    EXPECT_EQ(steps, 7); // add, dialog, two nudges, duplicate, move, delete
    EXPECT_EQ(core.project().motion().frameCount(), 0u);
    EXPECT_EQ(core.preview().image(), still);
    for (int n = 0; n < steps; ++n)
        runTableCommand(core, "edit.redo");
    EXPECT_EQ(core.project().motion().shownFrames(), 2);
    EXPECT_EQ(core.project().motion().transformOf(0, 1), nudged);

    // Export > Motion file: every frame of every section.
    dialogs.exportAnswers.push_back(path("walker.hva"));
    runTableCommand(core, "file.export.motion");
    std::string problem;
    const std::optional<HvaContents> read = readHva(readBytes(path("walker.hva")), problem);
    ASSERT_TRUE(read) << problem;
    ASSERT_EQ(read->frames(), 2u);
    ASSERT_EQ(read->Motion.size(), 2u);
    for (int32_t section = 0; section < 2; ++section)
        for (int32_t frame = 0; frame < 2; ++frame)
            EXPECT_EQ(read->Motion[std::size_t(section)][std::size_t(frame)],
                      core.project().motion().transformOf(section, frame));
}

TEST_F(EditorMotion, playShowsTheFramesInTurnUntilStoppedOrChanged) {
    twoSections();
    runTableCommand(core, "motion.addFrame");
    runTableCommand(core, "motion.addFrame");
    core.motion().selectFrame(0);
    EXPECT_FALSE(core.controls().PlayTimerEnabled);
    core.motion().playTick(); // not playing: nothing
    EXPECT_EQ(core.project().motion().currentFrame(), 0);
    runTableCommand(core, "motion.play");
    EXPECT_TRUE(core.controls().PlayTimerEnabled);
    EXPECT_TRUE(core.controls().command("motion.play").Checked);
    std::vector<int32_t> shown;
    for (int tick = 0; tick < 4; ++tick) {
        core.motion().playTick();
        shown.push_back(core.project().motion().currentFrame());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 0, 1}));
    runTableCommand(core, "motion.addFrame"); // a change stops it
    EXPECT_FALSE(core.controls().PlayTimerEnabled);
    runTableCommand(core, "motion.play");
    runTableCommand(core, "motion.play");
    EXPECT_FALSE(core.motion().playing());
}

} // namespace
