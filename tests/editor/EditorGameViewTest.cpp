// The preview's "Game View" in the core: every section of the project in a
// motion frame as the reference game view draws it, over the preview's
// background; its facing, frame, playing and magnification; leaving it
// shows the preview as it was.

#include "CommandTable.h"
#include "FakeDialogs.h"
#include "FramePlacement.h"
#include "GameGround.h"
#include "HvaFile.h"
#include "ImportFixtures.h"
#include "ProjectExport.h"
#include "ReferenceGameView.h"
#include "RunCommand.h"
#include "VxlImport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

class EditorGameView : public ::testing::Test, public EditorFixture {
protected:
    // Two sections imported with a motion file of three frames, the second
    // section moved and turned differently in each; normals of type 4 (Red
    // Alert 2) or 2 (Tiberian Sun).
    void openUnit(uint8_t normalsType = 4) {
        std::vector<importfixtures::SectionCells> parts;
        std::vector<std::array<char, kHvaNameSize>> names;
        std::vector<std::vector<HvaMatrix>> motion;
        for (int s = 0; s < 2; ++s) {
            const int sx = 8 + 2 * s, sy = 7, sz = 5 + s;
            std::vector<uint32_t> cells(std::size_t(sx * sy * sz));
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (i % 5 != 3)
                    cells[i] =
                        0x10000u | uint32_t(40 + 60 * s + int(i % 13)) << 8 | uint32_t(i % 30);
            const std::string name = "part " + std::to_string(s);
            parts.push_back(importfixtures::sectionOf(name, sx, sy, sz, std::move(cells)));
            parts.back().normalsType = normalsType;
            std::array<char, kHvaNameSize> field{};
            std::copy(name.begin(), name.end(), field.begin());
            names.push_back(field);
            std::vector<HvaMatrix> frames;
            for (int f = 0; f < 3; ++f) {
                const float a = 0.4f * float(f * s);
                frames.push_back({std::cos(a), -std::sin(a), 0, float(f * s), std::sin(a),
                                  std::cos(a), 0, 0, 0, 0, 1, 2.0f * float(s)});
            }
            motion.push_back(frames);
        }
        const std::vector<uint8_t> vxl = importfixtures::vxlBytes(parts);
        VxlModel document;
        ASSERT_TRUE(document.loadFromBytes(vxl.data(), vxl.size(), "unit.vxl"));
        std::string problem;
        const std::optional<HvaContents> frames = readHva(writeHva("unit", names, motion), problem);
        ASSERT_TRUE(frames) << problem;
        VoxelProject project;
        project.open(templateDocument(), importModel(document, &*frames), SliceViews::Skip);
        ASSERT_TRUE(core.files().openProjectBytes(path("unit.svxl"), projectBytes(project)));
        ASSERT_EQ(core.project().motion().frameCount(), 3u);
        // Colours of their own, so that every change of a cell shows.
        std::vector<uint8_t> colours(kGamePaletteFileSize);
        for (std::size_t i = 0; i < colours.size(); ++i)
            colours[i] = uint8_t((i * 7 + i / 3) % 64);
        const std::string palette = path("game.pal");
        QFile file(QString::fromStdString(palette));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(colours.data()), qint64(colours.size()));
        file.close();
        ASSERT_TRUE(core.colours().loadGamePalette(palette));
        core.preview().setViewSize(240, 180);
    }

    // The reference's picture of the project in frame Frame at Facing.
    PreviewImage expected(uint32_t Frame, int32_t Facing, Game game, int32_t Magnification = 2,
                          bool Grid = false) {
        std::vector<PlacedSection> placed;
        placeProjectFrame(core.project().sections(), core.project().motion(), Frame, placed);
        std::vector<std::vector<uint8_t>> normals;
        std::vector<GameSection> sections;
        for (std::size_t i = 0; i < placed.size(); ++i)
            normals.push_back(exportNormalBytes(core.project(), int32_t(i), game,
                                                core.colours().exportNormals()));
        for (std::size_t i = 0; i < placed.size(); ++i)
            sections.push_back({placed[i], normals[i].data()});
        const PreviewImage frame = referenceGameView(
            sections, core.palette(), {normalsTypeFor(game), Facing, Magnification, true});
        GameGround ground;
        ground.Grid = Grid;
        ground.PixelsPerUnit = 12 * Magnification;
        PreviewImage picture =
            groundPicture(core.preview().viewWidth(), core.preview().viewHeight(), ground);
        frameOnto(frame, picture);
        return picture;
    }

    const GameViewControls& game() const { return core.preview().gameView(); }
    uint32_t shownFrame() const { return uint32_t(core.project().motion().currentFrame()); }
};

TEST_F(EditorGameView, drawsTheUnitAsTheGameDoesAndLeavingShowsThePreviewAsItWas) {
    openUnit();
    core.preview().showCameo();
    const PreviewImage before = core.preview().image();
    EXPECT_FALSE(core.controls().command("preview.gameView").Checked);
    EXPECT_FALSE(core.controls().GameViewFieldsVisible);

    runTableCommand(core, "preview.gameView");
    EXPECT_TRUE(core.controls().command("preview.gameView").Checked);
    EXPECT_TRUE(core.controls().command("GameViewButton").Checked);
    EXPECT_TRUE(core.controls().GameViewFieldsVisible);
    EXPECT_EQ(core.preview().image(), expected(0, 0, Game::RedAlert2));
    EXPECT_NE(core.preview().image(), before);
    const PreviewImage& shown = core.preview().image();
    EXPECT_GT(std::count_if(shown.Pixels.begin(), shown.Pixels.end(),
                            [&](uint32_t pixel) { return pixel != shown.Pixels.front(); }),
              200);

    // The facing by keys (wrapping) and by its field; the frame is the one
    // being edited, counted from 1 in its field.
    runTableCommand(core, "preview.facingRight");
    EXPECT_EQ(core.controls().FacingField, 31);
    EXPECT_EQ(core.preview().image(), expected(0, 31, Game::RedAlert2));
    runTableCommand(core, "preview.facingLeft");
    runTableCommand(core, "preview.facingLeft");
    core.preview().setGameFacing(13);
    core.motion().selectFrame(2);
    EXPECT_EQ(core.preview().image(), expected(2, 13, Game::RedAlert2));
    core.motion().selectFrame(7); // past the last frame: nothing changes
    EXPECT_EQ(core.controls().FrameField, 3);
    EXPECT_EQ(core.controls().FrameFieldMaximum, 3);

    // The game chosen under Lighting, and "Compute Normals".
    core.colours().setLighting(PreviewLighting::TiberianSun);
    EXPECT_EQ(core.preview().image(), expected(2, 13, Game::TiberianSun));
    core.colours().setImportedNormals(false);
    EXPECT_EQ(core.preview().image(), expected(2, 13, Game::TiberianSun));

    // The unit stands on a ground of the neutral tone its shadow darkens;
    // "Map Grid" draws the map's cells on it and takes them off again.
    EXPECT_EQ(core.preview().image().rgb(0, 0), kGroundTone);
    const PreviewImage bare = core.preview().image();
    EXPECT_TRUE(core.controls().command("preview.gameGrid").Enabled);
    runTableCommand(core, "preview.gameGrid");
    EXPECT_TRUE(core.controls().command("preview.gameGrid").Checked);
    EXPECT_EQ(core.preview().image(), expected(2, 13, Game::TiberianSun, 2, true));
    EXPECT_NE(core.preview().image(), bare);
    runTableCommand(core, "preview.gameGrid");
    EXPECT_EQ(core.preview().image(), bare);

    // An edit shows at once: an erasing cube over half of the second
    // section, which is drawn over the first where they meet.
    core.sections().selectSection(1);
    const PreviewImage unedited = core.preview().image();
    const std::size_t cubes = core.cubes().Cubes.size();
    core.edit().setDrawing(false);
    core.edit().enterCubeMode();
    dragCells(core, 1, 0, 0, 4, 4);
    core.edit().createCubeFromBox();
    ASSERT_EQ(core.cubes().Cubes.size(), cubes + 1);
    EXPECT_EQ(core.preview().image(), expected(2, 13, Game::TiberianSun));
    EXPECT_NE(core.preview().image(), unedited);
    core.edit().undo();
    core.sections().selectSection(0);

    runTableCommand(core, "preview.gameView");
    EXPECT_FALSE(core.controls().GameViewFieldsVisible);
    core.colours().setLighting(PreviewLighting::Off);
    EXPECT_EQ(core.preview().image(), before);
    EXPECT_FALSE(core.controls().command("preview.facingLeft").Enabled);
    EXPECT_FALSE(core.controls().command("preview.gameGrid").Enabled);
}

TEST_F(EditorGameView, lightingOffDrawsForTheGameWhoseNormalsTheImportedFileHolds) {
    openUnit(2);
    ASSERT_EQ(core.project().sections().importedGame(), Game::TiberianSun);
    runTableCommand(core, "preview.gameView");
    EXPECT_EQ(core.preview().image(), expected(0, 0, Game::TiberianSun));
    EXPECT_NE(core.preview().image(), expected(0, 0, Game::RedAlert2));
    core.colours().setLighting(PreviewLighting::RedAlert2);
    EXPECT_EQ(core.preview().image(), expected(0, 0, Game::RedAlert2));
    core.colours().setLighting(PreviewLighting::Off);
    EXPECT_EQ(core.preview().image(), expected(0, 0, Game::TiberianSun));
}

TEST_F(EditorGameView, playsTheFramesOnlyWhilePlayingAtTheRateSet) {
    openUnit();
    EXPECT_FALSE(core.controls().command("PlayButton").Enabled);
    runTableCommand(core, "preview.gameView");
    EXPECT_TRUE(core.controls().command("PlayButton").Enabled);
    EXPECT_FALSE(core.controls().PlayTimerEnabled);
    EXPECT_EQ(core.controls().PlayButtonCaption, "Play");

    runTableCommand(core, "PlayButton");
    ControlState c = core.controls();
    EXPECT_TRUE(c.PlayTimerEnabled);
    EXPECT_TRUE(c.command("PlayButton").Checked);
    EXPECT_EQ(c.PlayButtonCaption, "Stop");
    EXPECT_EQ(c.PlayTimerInterval, 100);
    for (const uint32_t frame : {1u, 2u, 0u}) {
        core.motion().playTick();
        EXPECT_EQ(shownFrame(), frame);
        EXPECT_EQ(core.controls().FrameField, int32_t(frame) + 1); // the field follows
        EXPECT_EQ(core.preview().image(), expected(frame, 0, Game::RedAlert2));
    }
    core.preview().setGamePlayRate(25);
    EXPECT_EQ(core.controls().PlayTimerInterval, 40);
    core.preview().setGamePlayRate(1000);
    EXPECT_EQ(core.controls().PlayRateField, GameViewControls::kMaxPlayRate);

    runTableCommand(core, "PlayButton"); // Stop keeps the frame shown
    core.motion().playTick();
    EXPECT_EQ(shownFrame(), 0u);
    EXPECT_FALSE(core.controls().PlayTimerEnabled);

    // Leaving the game view stops the frames.
    runTableCommand(core, "PlayButton");
    runTableCommand(core, "preview.gameView");
    EXPECT_FALSE(core.controls().PlayTimerEnabled);
    EXPECT_FALSE(core.motion().playing());
}

// Motion > Play and the game view's Play button are one player: either
// starts and stops it, both show it, it runs at the game view's rate and
// steps the current frame, which the game view shows.
TEST_F(EditorGameView, motionPlayAndThePlayButtonAreOnePlayer) {
    openUnit();
    core.preview().setGamePlayRate(20);
    runTableCommand(core, "motion.play"); // game view off: the current frame steps
    ControlState c = core.controls();
    EXPECT_TRUE(c.PlayTimerEnabled);
    EXPECT_EQ(c.PlayTimerInterval, 50);
    EXPECT_EQ(c.PlayButtonCaption, "Stop");
    core.motion().playTick();
    EXPECT_EQ(shownFrame(), 1u);

    runTableCommand(core, "preview.gameView"); // entering the game view stops it
    EXPECT_FALSE(core.motion().playing());
    runTableCommand(core, "motion.play");
    c = core.controls();
    EXPECT_TRUE(c.command("PlayButton").Checked);
    EXPECT_TRUE(c.command("motion.play").Checked);
    EXPECT_EQ(c.PlayButtonCaption, "Stop");
    for (const uint32_t frame : {2u, 0u}) {
        core.motion().playTick();
        EXPECT_EQ(shownFrame(), frame);
        EXPECT_EQ(core.preview().image(), expected(frame, 0, Game::RedAlert2));
    }
    runTableCommand(core, "PlayButton"); // the button stops what the menu started
    c = core.controls();
    EXPECT_FALSE(c.PlayTimerEnabled);
    EXPECT_FALSE(c.command("motion.play").Checked);
    EXPECT_EQ(c.PlayButtonCaption, "Play");
    core.motion().playTick();
    EXPECT_EQ(shownFrame(), 0u);

    runTableCommand(core, "PlayButton"); // a change of the frames stops it
    runTableCommand(core, "motion.addFrame");
    EXPECT_FALSE(core.motion().playing());
    EXPECT_FALSE(core.controls().PlayTimerEnabled);
}

// Sections > Placement... with the game view on: each value typed shows in
// the game view at once; Cancel shows the unit as it was, OK as last shown.
TEST_F(EditorGameView, thePlacementDialogShowsItsValuesInTheGameViewAsTheyChange) {
    openUnit();
    dialogs.previewOf = &core;
    runTableCommand(core, "preview.gameView");
    core.preview().setGameFacing(5);
    const PreviewImage before = core.preview().image();
    const SectionPlace held = placeOf(
        core.project().sections().gridOf(core.project().sections().currentSection()).Tailer);
    SectionPlace raised = held;
    raised.MinBounds[2] += 6;
    raised.MaxBounds[2] += 6;
    const SectionPlace sitting = sittingOnGround(held);

    dialogs.placementScripts.push_back({{raised, sitting}, std::nullopt});
    runTableCommand(core, "sections.placement");
    ASSERT_EQ(dialogs.placementPreviews.size(), 2u);
    EXPECT_NE(dialogs.placementPreviews[0], before);
    EXPECT_NE(dialogs.placementPreviews[1], dialogs.placementPreviews[0]);
    EXPECT_EQ(core.preview().image(), before);
    EXPECT_EQ(core.preview().image(), expected(0, 5, Game::RedAlert2));

    dialogs.placementScripts.push_back({{sitting, raised}, raised});
    runTableCommand(core, "sections.placement");
    EXPECT_EQ(dialogs.placementPreviews[2], dialogs.placementPreviews[1]);
    EXPECT_EQ(core.preview().image(), dialogs.placementPreviews.back());
    EXPECT_EQ(core.preview().image(), expected(0, 5, Game::RedAlert2)); // the unit as raised
    EXPECT_NE(core.preview().image(), before);
}

// Motion > Section Transform... likewise, in the frame being edited.
TEST_F(EditorGameView, theTransformDialogShowsItsValuesInTheGameViewAsTheyChange) {
    openUnit();
    dialogs.previewOf = &core;
    core.sections().selectSection(1);
    core.motion().selectFrame(1);
    runTableCommand(core, "preview.gameView");
    core.preview().setGameFacing(27);
    const PreviewImage before = core.preview().image();
    const HvaMatrix held = core.project().motion().transformOf(1, 1);
    MotionPose moved = poseOf(held);
    moved.Translation[2] += 4;
    MotionPose turned = moved;
    turned.Turn[2] += 45;

    dialogs.transformTyped.push_back({moved, turned});
    runTableCommand(core, "motion.sectionTransform"); // cancelled
    ASSERT_EQ(dialogs.transformPreviews.size(), 2u);
    EXPECT_NE(dialogs.transformPreviews[0], before);
    EXPECT_NE(dialogs.transformPreviews[1], dialogs.transformPreviews[0]);
    EXPECT_EQ(core.preview().image(), before);
    EXPECT_EQ(core.project().motion().transformOf(1, 1), held);

    dialogs.transformTyped.push_back({turned});
    dialogs.transformAnswers.push_back(turned);
    runTableCommand(core, "motion.sectionTransform");
    EXPECT_EQ(dialogs.transformPreviews[2], dialogs.transformPreviews[1]);
    EXPECT_NE(core.project().motion().transformOf(1, 1), held);
    EXPECT_EQ(core.preview().image(), dialogs.transformPreviews.back());
    EXPECT_EQ(core.preview().image(), expected(1, 27, Game::RedAlert2));
}

// File > New with the game view on, from a project of two sections in its
// third frame: a project of one new section, its views as any loaded
// section's, shown in the game view, and it saves.
TEST_F(EditorGameView, newWithTheGameViewOnMakesANewProjectFromOneOfSeveralSections) {
    openUnit();
    runTableCommand(core, "preview.gameView");
    core.sections().selectSection(1);
    core.motion().selectFrame(2);
    dialogs.newVoxelAnswers.push_back({true, 12, 9, 7});
    runTableCommand(core, "file.new");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(core.project().sections().sectionCount(), 1);
    EXPECT_EQ(core.project().motion().frameCount(), 0u);
    EXPECT_EQ(core.cubes().Cubes.size(), 0u);
    EXPECT_EQ(core.project().sizeX(), 12);
    EXPECT_EQ(core.project().sizeZ(), 7);
    const ControlState c = core.controls();
    EXPECT_EQ(c.FrameField, 1);
    EXPECT_EQ(c.FrameFieldMaximum, 1);
    EXPECT_FALSE(c.SectionList.Visible);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(core.currentSection().Views[k]->directionNumber(), 2 * k + 1) << "view " << k;
    EXPECT_EQ(core.preview().image(), expected(0, 0, Game::RedAlert2));

    // A cube shows in the game view; the project saves.
    const PreviewImage empty = core.preview().image();
    dragCells(core, 2, 1, 1, 5, 4);
    core.edit().createCubeFromBox();
    EXPECT_EQ(core.preview().image(), expected(0, 0, Game::RedAlert2));
    EXPECT_NE(core.preview().image(), empty);
    dialogs.saveAnswers.push_back(path("new.svxl"));
    runTableCommand(core, "file.saveAs");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(openProjectFile(path("new.svxl")).cubeCount(), 1);
}

// Add Frame makes the new frame current and the game view shows it; every
// frame command and undo move the picture with the frame being edited.
TEST_F(EditorGameView, showsTheFrameBeingEdited) {
    openUnit();
    runTableCommand(core, "preview.gameView");
    core.preview().setGameFacing(6);
    core.motion().selectFrame(1);
    EXPECT_EQ(core.preview().image(), expected(1, 6, Game::RedAlert2));
    runTableCommand(core, "motion.addFrame"); // frame 3 of 4, every section at rest
    ASSERT_EQ(core.project().motion().currentFrame(), 2);
    EXPECT_EQ(core.controls().FrameField, 3);
    EXPECT_EQ(core.controls().FrameFieldMaximum, 4);
    EXPECT_EQ(core.controls().FrameList.ItemIndex, 2);
    EXPECT_EQ(core.controls().FrameList.Items.at(2), "Frame 3");
    EXPECT_EQ(core.preview().image(), expected(2, 6, Game::RedAlert2));
    EXPECT_NE(core.preview().image(), expected(1, 6, Game::RedAlert2));
    runTableCommand(core, "motion.turnZUp");
    EXPECT_EQ(core.preview().image(), expected(2, 6, Game::RedAlert2));
    runTableCommand(core, "edit.undo");
    runTableCommand(core, "edit.undo");
    EXPECT_EQ(core.project().motion().currentFrame(), 1);
    EXPECT_EQ(core.preview().image(), expected(1, 6, Game::RedAlert2));
    runTableCommand(core, "motion.nextFrame");
    EXPECT_EQ(core.preview().image(), expected(2, 6, Game::RedAlert2));
}

TEST_F(EditorGameView, dragTurnsInWholeFacingsAndTheWheelMagnifiesBeyondFourTimes) {
    openUnit();
    core.preview().showCameo();
    runTableCommand(core, "preview.gameView");
    PreviewController& preview = core.preview();
    preview.dragStart(100, 50);
    preview.dragTo(107, 90);
    EXPECT_EQ(game().facing(), 0);
    preview.dragTo(108, 10);
    EXPECT_EQ(game().facing(), 1);
    preview.dragTo(108 - 3 * GameViewControls::kDragPixelsPerFacing, 10);
    EXPECT_EQ(game().facing(), 30);
    EXPECT_EQ(preview.image(), expected(0, 30, Game::RedAlert2));
    preview.dragEnd();
    EXPECT_EQ(preview.angleX(), 160);
    EXPECT_EQ(preview.angleY(), 70);

    preview.stepMagnification(3);
    EXPECT_EQ(core.controls().PreviewCaption, "5x");
    EXPECT_EQ(preview.image(), expected(0, 30, Game::RedAlert2, 5));
    preview.stepMagnification(100);
    EXPECT_EQ(core.controls().PreviewCaption, "16x");
    runTableCommand(core, "preview.gameView");
    EXPECT_EQ(core.controls().PreviewCaption, "2x");
    EXPECT_EQ(preview.magnification(), 2);
}

} // namespace
