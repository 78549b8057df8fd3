// The sections' places and the motion frames of a project: the placement
// and frame commands with their undo and redo mixed with cube and section
// steps, their refusals, the project file that stores them (and stays as it
// was for a project that does not use them), the motion file exported frame
// for frame, and the translation and turn a transform is edited as.

#include "HvaFile.h"
#include "MotionPose.h"
#include "ProjectFile.h"
#include "VoxelProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Both corners belong to the cube, so (0, 0, 0) to (3, 3, 3) fills four cells along each axis.
// Colour 30 and Draw 1 are the same for each cube made here.
Cube cube(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2) {
    Cube c;
    c.X1 = x1, c.Y1 = y1, c.Z1 = z1, c.X2 = x2, c.Y2 = y2, c.Z2 = z2;
    c.Colour = 30;
    c.Draw = 1;
    return c;
}

// Section 0 is 10 x 8 x 6 with one cube and section 1, "leg", is 4 x 5 x 6. Section 0 is selected
// again after the new one is made. The history is cleared last, because making a section is itself
// a step and the tests count undos from an empty history.
VoxelProject twoSections() {
    CubeList cubes;
    cubes.Cubes = {cube(0, 0, 0, 3, 3, 3)};
    VoxelProject project = projectFromBytes(writeProjectFile(cubes, 10, 8, 6), "walker.svxl");
    project.build();
    project.sections().newSection("leg", 4, 5, 6);
    project.sections().selectSection(0);
    project.clearHistory();
    return project;
}

// The matrix is three rows of four numbers with the translation in the last column, at indexes 3,
// 7 and 11. So moved(0, 0, 7) is the identity with a 7 at index 11.
HvaMatrix moved(float x, float y, float z) {
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z};
}

// Everything a placement or frame command, or its undo, can change.
struct MotionState {
    std::vector<SectionPlace> places;
    std::vector<std::vector<HvaMatrix>> motion; // per section
    uint32_t frames = 0;
    int32_t frame = 0;
    int32_t section = 0;
    int32_t sections = 0;
    int32_t cubes = 0;
    // Defaulted, so a field added to the struct is compared in each test without further work.
    friend bool operator==(const MotionState&, const MotionState&) = default;
};

// Takes a snapshot by value: the frames are copied out of the project, so later commands cannot
// alter a state that was kept for comparison.
MotionState stateOf(const VoxelProject& project) {
    MotionState state;
    for (int32_t n = 0; n < project.sections().sectionCount(); ++n) {
        state.places.push_back(placeOf(project.sections().gridOf(n).Tailer));
        const auto motion = project.motion().motionOf(n);
        state.motion.emplace_back(motion.begin(), motion.end());
    }
    state.frames = project.motion().frameCount();
    state.frame = project.motion().currentFrame();
    state.section = project.sections().currentSection();
    state.sections = project.sections().sectionCount();
    state.cubes = project.cubeCount();
    return state;
}

// Runs ten commands, keeps the state after each one, then walks the whole history back and forward
// again. Frame, placement, cube and section steps are mixed because they share one history and
// each has to restore its own part among the others.
TEST(MotionFrames, everyCommandIsOneStepThatUndoAndRedoWalkBothWays) {
    VoxelProject project = twoSections();
    const SectionPlace placed{0.5f, {-2, -3, 0}, {2, 3, 5}};
    // The name is the one the history should offer for undo. It is empty for the cube and section
    // steps, whose undo target carries no Motion.
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"Add Frame", [&] { project.motion().addFrame(); }},
        {"Section Transform", [&] { project.motion().setTransform(1, 1, moved(3, -2, 1)); }},
        {"Duplicate Frame", [&] { project.motion().duplicateFrame(1); }},
        {"", [&] { project.edit().addCube(cube(1, 1, 1, 2, 2, 2)); }},
        {"Placement", [&] { project.motion().setPlacement(1, placed); }},
        {"Move Frame", [&] { project.motion().moveFrame(0, 1); }},
        {"", [&] { project.sections().newSection("arm", 3, 3, 3); }},
        {"Section Transform", [&] { project.motion().setTransform(2, 0, moved(0, 0, 7)); }},
        {"Sit on the Ground", [&] { project.motion().sitOnGround(0); }},
        {"Delete Frame", [&] { project.motion().deleteFrame(2); }},
    };
    // states[0] is the start and states[n] the project after the n-th command, so undoing step n
    // must give states[n - 1].
    std::vector<MotionState> states = {stateOf(project)};
    for (const auto& [name, run] : commands) {
        run();
        states.push_back(stateOf(project));
        // A command that changed nothing would let the undo and redo comparisons below pass
        // without testing it.
        EXPECT_NE(states.back(), states[states.size() - 2]) << name;
        const std::optional<UndoTarget> next = project.history().next(HistoryWalk::Back);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->Motion ? next->Motion->Name : std::string(), name);
    }
    // What the steps made.
    const MotionState& last = states.back();
    // A project starts out showing one frame, so Add Frame makes two, Duplicate Frame three, and
    // Delete Frame leaves two.
    EXPECT_EQ(last.frames, 2u);
    EXPECT_EQ(last.motion[1], (std::vector<HvaMatrix>{moved(3, -2, 1), kIdentityMatrix}));
    EXPECT_EQ(last.motion[2], (std::vector<HvaMatrix>{moved(0, 0, 7), kIdentityMatrix}));
    EXPECT_EQ(last.places[1], placed);
    // Sitting on the ground puts the lower Z bound at 0 and centres X, so its two bounds are
    // opposite numbers.
    EXPECT_EQ(last.places[0].MinBounds[2], 0.0f);
    EXPECT_EQ(last.places[0].MinBounds[0], -last.places[0].MaxBounds[0]);
    EXPECT_EQ(states[1].frame, 1);   // the added frame
    EXPECT_EQ(states[3].frame, 2);   // the copy
    EXPECT_EQ(states[6].frame, 2);   // Move Frame swapped two others
    EXPECT_EQ(states[8].frame, 0);   // the frame of the transform
    EXPECT_EQ(states[10].frame, 0);  // the current frame stayed
    EXPECT_EQ(states[9].section, 0); // Sit on the Ground's section became current
    // Stops at n = 1, which restores states[0], the project before any command.
    for (std::size_t n = states.size() - 1; n > 0; --n) {
        ASSERT_TRUE(project.undo());
        EXPECT_EQ(stateOf(project), states[n - 1]) << "undo of step " << n;
    }
    // The history was empty when the commands began, so ten undos use it up.
    EXPECT_FALSE(project.undo());
    for (std::size_t n = 1; n < states.size(); ++n) {
        ASSERT_TRUE(project.redo());
        EXPECT_EQ(stateOf(project), states[n]) << "redo of step " << n;
    }
}

// Two added frames after the first give frames 0, 1 and 2. With frame 2 deleted, index 2 no longer
// exists and the current frame has to move down to 1.
TEST(MotionFrames, deletingTheLastFrameMakesTheOneBeforeItCurrent) {
    VoxelProject project = twoSections();
    project.motion().addFrame();
    project.motion().addFrame();
    ASSERT_EQ(project.motion().currentFrame(), 2);
    project.motion().deleteFrame(2);
    EXPECT_EQ(project.motion().currentFrame(), 1);
    // Selecting a frame is not a step, so the undo below still takes back the deletion. It also
    // returns to frame 2, which was current before the deletion, and not to the frame selected at
    // the time of the undo.
    project.motion().selectFrame(0);
    ASSERT_TRUE(project.undo());
    EXPECT_EQ(project.motion().currentFrame(), 2);
    EXPECT_EQ(project.motion().shownFrames(), 3);
}

// Three outcomes are told apart: values that cannot be accepted throw SectionChangeRefused, an
// index that does not exist throws std::out_of_range, and a value equal to the held one is passed
// over silently. In each case the project, its history and its stored bytes must stay as they
// were.
TEST(MotionFrames, refusalsAndChangesToTheHeldValuesLeaveNoStep) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void(VoxelProject&)> run;
        // When both flags are false the call must return normally and still leave no step.
        bool refused; // SectionChangeRefused; otherwise out_of_range or nothing
        bool outOfRange;
    };
    const SectionPlace good{1, {0, 0, 0}, {4, 4, 4}};
    const std::vector<Case> cases = {
        {"the only frame deleted", [](VoxelProject& p) { p.motion().deleteFrame(0); }, true, false},
        {"a transform with NaN",
         [&](VoxelProject& p) { p.motion().setTransform(0, 0, moved(nan, 0, 0)); }, true, false},
        {"a transform with infinity",
         [&](VoxelProject& p) { p.motion().setTransform(0, 0, moved(0, 0, inf)); }, true, false},
        {"a negative scale",
         [&](VoxelProject& p) {
             p.motion().setPlacement(0, {-1, {0, 0, 0}, {1, 1, 1}});
         },
         true, false},
        {"a bound not finite",
         [&](VoxelProject& p) {
             p.motion().setPlacement(0, {1, {0, nan, 0}, {1, 1, 1}});
         },
         true, false},
        {"an extent beyond a float",
         [&](VoxelProject& p) {
             // Each bound fits a float, whose largest value is about 3.4e38, but their distance of
             // 6e38 does not. Checking the bounds one by one would miss this.
             p.motion().setPlacement(0, {1, {-3e38f, 0, 0}, {3e38f, 1, 1}});
         },
         true, false},
        {"MinBounds above MaxBounds",
         [&](VoxelProject& p) {
             // Only Z is reversed, 5 above 4, so one bad axis is enough for a refusal.
             p.motion().setPlacement(0, {1, {0, 0, 5}, {1, 1, 4}});
         },
         true, false},
        {"the held transform",
         [](VoxelProject& p) { p.motion().setTransform(1, 0, kIdentityMatrix); }, false, false},
        {"the held place",
         [](VoxelProject& p) {
             // Passes back the place the section already has, here the one set from good before
             // the case runs.
             p.motion().setPlacement(1, placeOf(p.sections().gridOf(1).Tailer));
         },
         false, false},
        {"no such frame", [](VoxelProject& p) { p.motion().duplicateFrame(1); }, false, true},
        {"no such section", [](VoxelProject& p) { p.motion().setTransform(2, 0, moved(1, 0, 0)); },
         false, true},
        {"a move past the first frame", [](VoxelProject& p) { p.motion().moveFrame(0, -1); }, false,
         true},
        {"no such frame to show", [](VoxelProject& p) { p.motion().selectFrame(1); }, false, true},
    };
    for (const Case& c : cases) {
        VoxelProject project = twoSections();
        project.motion().setPlacement(1, good);
        // The placement just made is a step of its own. Without clearing it, canUndo would be true
        // for each case.
        project.clearHistory();
        const MotionState before = stateOf(project);
        const std::vector<uint8_t> bytes = projectBytes(project);
        if (c.refused)
            EXPECT_THROW(c.run(project), SectionChangeRefused) << c.what;
        else if (c.outOfRange)
            EXPECT_THROW(c.run(project), std::out_of_range) << c.what;
        else
            c.run(project);
        EXPECT_EQ(stateOf(project), before) << c.what;
        EXPECT_FALSE(project.history().canUndo()) << c.what;
        // Comparing the stored bytes also catches a change in project data that MotionState does
        // not hold.
        EXPECT_EQ(projectBytes(project), bytes) << c.what;
    }
}

// Undo must write only the scale and the bounds into the section's tailer. Putting back a whole
// saved tailer would also return the normals type to its value before the export.
TEST(MotionFrames, undoOfAPlacementPutsBackTheScaleAndBoundsOnly) {
    VoxelProject project = twoSections();
    project.motion().setPlacement(0, {2, {-1, -1, 0}, {1, 1, 2}});
    exportBytes(project, Game::TiberianSun); // stamps the normals type in between
    ASSERT_TRUE(project.undo());
    EXPECT_EQ(project.sections().gridOf(0).Tailer.NormalsType, normalsTypeFor(Game::TiberianSun));
}

TEST(MotionFrames, theProjectFileKeepsThemAndStaysAsItWasWithoutThem) {
    // A project that does not use them: the same bytes after choosing frames.
    CubeList cubes;
    cubes.Cubes = {cube(0, 0, 0, 3, 3, 3)};
    const std::vector<uint8_t> plain = writeProjectFile(cubes, 10, 8, 6);
    VoxelProject untouched = projectFromBytes(plain, "body.svxl");
    untouched.motion().selectFrame(0);
    EXPECT_EQ(projectBytes(untouched), plain);
    // An undone change leaves nothing to store but is still stored soundly.
    untouched.build();
    // The bytes are not compared with the plain file here. What counts is that the file still
    // opens and reports no stored frames.
    untouched.motion().addFrame();
    ASSERT_TRUE(untouched.undo());
    EXPECT_EQ(projectFromBytes(projectBytes(untouched), "body.svxl").motion().frameCount(), 0u);

    // Stores the same changes once with a single section and once with two.
    for (const bool several : {false, true}) {
        VoxelProject project = projectFromBytes(plain, "body.svxl");
        project.build();
        if (several)
            project.sections().newSection("leg", 4, 5, 6);
        project.motion().sitOnGround(0);
        // Copying the one frame that is shown by default gives the project two, so the transform
        // below can go to frame 1.
        project.motion().duplicateFrame(0);
        project.motion().setTransform(0, 1, moved(1.5f, -2, 0.25f));
        const std::vector<uint8_t> bytes = projectBytes(project);
        VoxelProject reopened = projectFromBytes(bytes, "body.svxl");
        MotionState expected = stateOf(project);
        expected.frame = 0; // the current frame is not stored
        EXPECT_EQ(stateOf(reopened), expected) << several;
        // Writing the reopened project must give the same bytes, so nothing is lost or reordered
        // by a round trip.
        EXPECT_EQ(projectBytes(reopened), bytes) << several;
    }
}

// Gives the two sections transforms in different frames, so that mixing up the section and frame
// order in the exported file would show.
TEST(MotionFrames, theMotionFileHoldsEveryFrameOfEverySection) {
    VoxelProject project = twoSections();
    // A new project's one frame is the identity.
    std::string problem;
    std::optional<HvaContents> read = readHva(motionBytes(project, "walker"), problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->frames(), 1u);
    EXPECT_EQ(read->Motion, (std::vector<std::vector<HvaMatrix>>(2, {kIdentityMatrix})));

    project.motion().addFrame();
    project.motion().addFrame();
    project.motion().setTransform(0, 2, matrixOf(MotionPose{{1, 2, 3}, {10, 20, 30}}));
    project.motion().setTransform(1, 1, moved(-4, 0, 8));
    // Swaps frames 1 and 0 for all sections: the transform of section 1 moves to frame 0, while
    // that of section 0 stays in frame 2.
    project.motion().moveFrame(1, -1);
    read = readHva(motionBytes(project, "walker"), problem);
    ASSERT_TRUE(read) << problem;
    ASSERT_EQ(read->frames(), 3u);
    for (int32_t section = 0; section < 2; ++section)
        for (int32_t frame = 0; frame < 3; ++frame)
            EXPECT_EQ(read->Motion[std::size_t(section)][std::size_t(frame)],
                      project.motion().transformOf(section, frame))
                << section << " " << frame;
    // The loop only shows that file and project agree. This line pins down that the move took
    // place.
    EXPECT_EQ(project.motion().transformOf(1, 0), moved(-4, 0, 8));
}

// The turn about y stays within -90 to 90 and the others within -180 to 180, so each pose can be
// read back as the same three angles. Outside those ranges another set of angles could describe
// the same turn.
TEST(MotionPose, turnsAndTranslationsReadBackAsTheyWereMade) {
    const std::vector<MotionPose> poses = {
        {{0, 0, 0}, {0, 0, 0}},    {{1, -2, 3.5}, {30, 0, 0}},  {{0, 0, 0}, {0, 45, 0}},
        {{0, 0, 0}, {0, 0, -120}}, {{5, 5, 5}, {10, -20, 170}}, {{0, 0, 0}, {-179, 89, 3}},
        {{0, 0, 0}, {0, -60, 90}},
    };
    for (const MotionPose& pose : poses) {
        const MotionPose back = poseOf(matrixOf(pose));
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // The angles pass through sines and cosines held in floats and come back only nearly
            // equal. The translation is carried over as it is and is compared exactly.
            EXPECT_NEAR(back.Turn[axis], pose.Turn[axis], 1e-3) << axis;
            EXPECT_EQ(back.Translation[axis], static_cast<float>(pose.Translation[axis]));
        }
    }
    // At +-90 about y the whole turn about the one remaining axis goes to z.
    const HvaMatrix locked = matrixOf(MotionPose{{}, {30, 90, 10}});
    const MotionPose back = poseOf(locked);
    EXPECT_EQ(back.Turn[0], 0);
    EXPECT_NEAR(back.Turn[1], 90, 1e-3);
    const HvaMatrix again = matrixOf(back);
    for (std::size_t n = 0; n < again.size(); ++n)
        EXPECT_NEAR(again[n], locked[n], 1e-5) << n;
    // A quarter turn about z takes x to y; about x, y to z (columns are images).
    const HvaMatrix aboutZ = matrixOf(MotionPose{{}, {0, 0, 90}});
    // Index 0 is the x part and index 4 the y part of the image of x, four numbers further on in
    // the next row.
    EXPECT_NEAR(aboutZ[0], 0, 1e-7);
    EXPECT_NEAR(aboutZ[4], 1, 1e-7);
    const HvaMatrix aboutX = matrixOf(MotionPose{{}, {90, 0, 0}});
    // Index 9 is row 2, column 1: the z part of the image of y.
    EXPECT_NEAR(aboutX[9], 1, 1e-7);
}

// The extents are 10, 12 and 10. Half of the first two on either side of zero gives -5 to 5 and -6
// to 6, and Z runs from 0 to 10. The scale of 0.25 is passed through unchanged.
TEST(SectionPlace, sittingOnTheGroundKeepsTheExtentAndCentresOnTheTurningAxis) {
    const SectionPlace sitting = sittingOnGround({0.25f, {3, -10, -4}, {13, 2, 6}});
    EXPECT_EQ(sitting, (SectionPlace{0.25f, {-5, -6, 0}, {5, 6, 10}}));
}

} // namespace
