// Sections > "Placement..." and the Motion menu: the project's placement and
// frame commands with their dialogs, shown in the preview after each of them.

#include "EditorCore.h"
#include "NeighbourSwap.h"

#include <algorithm>
#include <cmath>

namespace {

// A field the dialog gave back as it showed it keeps the value held
// (the dialog shows rounded values).
double keptOrTyped(double shown, double typed, double held) {
    // Exact comparison is intended, as an untouched field returns the very number shown. With
    // 1.2501 held and 1.25 shown, typing nothing gives 1.2501 back, while typing 1.3 gives 1.3.
    return typed == shown ? held : typed;
}

// The transform the dialog's Typed values give a section whose transform is
// Held, the dialog having shown Shown: a turn left as shown keeps the held
// one, a translation field left as shown keeps its held value.
HvaMatrix typedTransform(const HvaMatrix& held, const MotionPose& shown, const MotionPose& typed) {
    HvaMatrix result = held;
    // Rebuilding the matrix from angles can alter its entries slightly, so it is done only when
    // the turn was really changed.
    if (typed.Turn != shown.Turn)
        result = matrixOf(MotionPose{shown.Translation, typed.Turn});
    // The translation sits at entries 3, 7 and 11, the end of each row of four. The loop runs
    // after the rebuild, so it also puts back held translations that the rebuild replaced with
    // shown ones.
    for (std::size_t axis = 0; axis < 3; ++axis)
        result[axis * 4 + 3] = static_cast<float>(
            keptOrTyped(shown.Translation[axis], typed.Translation[axis], held[axis * 4 + 3]));
    return result;
}

} // namespace

// The common path of the placement, frame and transform changes. Playing stops before the change
// is made, even if the change is then refused, and the preview is refreshed only when storeChange
// reports that something was stored.
void EditorCore::changeMotion(const std::function<void()>& change) {
    runCommand([&] {
        if (!m_editable || !m_project.loaded())
            return;
        m_motion.m_playing = false;
        if (storeChange(change))
            refreshPreview();
    });
}

// While the dialog is open its values are shown through the project's own placement, then the held
// one is put back, and only an accepted answer goes through changeMotion as a stored change.
void SectionCommands::editPlacement() {
    if (!m_core.m_editable || !m_core.m_project.loaded())
        return;
    const int32_t section = m_core.m_project.sections().currentSection();
    const SectionPlace held = placeOf(m_core.m_project.sections().gridOf(section).Tailer);
    PlacementDialogRequest request;
    request.SectionName = m_core.m_project.sections().sectionName(section);
    request.Place = held;
    request.Changed = [this, section](const SectionPlace& place) {
        m_core.runCommand([&] {
            // Values the project refuses are not shown; OK reports them.
            if (!placeProblem(place))
                m_core.m_project.motion().showPlacement(section, place);
            m_core.refreshPreview();
        });
    };
    const std::optional<SectionPlace> answer = m_core.m_dialogs.askPlacement(request);
    // Runs after OK as well as Cancel: the change below must start from the place held before the
    // dialog, not from the last one previewed.
    m_core.runCommand([&] {
        m_core.m_project.motion().showPlacement(section, held);
        m_core.refreshPreview();
    });
    if (answer)
        m_core.changeMotion([&] { m_core.m_project.motion().setPlacement(section, *answer); });
}

void SectionCommands::sitOnGround() {
    m_core.changeMotion([&] {
        m_core.m_project.motion().sitOnGround(m_core.m_project.sections().currentSection());
    });
}

void MotionCommands::addFrame() {
    m_core.changeMotion([&] { m_core.m_project.motion().addFrame(); });
}

void MotionCommands::duplicateFrame() {
    m_core.changeMotion([&] {
        m_core.m_project.motion().duplicateFrame(m_core.m_project.motion().currentFrame());
    });
}

void MotionCommands::deleteFrame() {
    m_core.changeMotion(
        [&] { m_core.m_project.motion().deleteFrame(m_core.m_project.motion().currentFrame()); });
}

// The neighbour test comes before changeMotion, so a move it refuses neither stops playing nor
// stores anything.
void MotionCommands::moveFrame(int delta) {
    const ProjectMotion& motion = m_core.m_project.motion();
    if (!canSwapWithNeighbour(motion.currentFrame(), delta, motion.shownFrames()))
        return;
    m_core.changeMotion([&] {
        m_core.m_project.motion().moveFrame(m_core.m_project.motion().currentFrame(), delta);
    });
}

// Goes through runCommand and not changeMotion, since choosing a frame changes no data; playing
// therefore goes on. An index out of range or already current is ignored.
void MotionCommands::selectFrame(int32_t index) {
    m_core.runCommand([&] {
        if (!m_core.m_editable || !m_core.m_project.loaded() || index < 0 ||
            index >= m_core.m_project.motion().shownFrames() ||
            index == m_core.m_project.motion().currentFrame())
            return;
        m_core.m_project.motion().selectFrame(index);
        m_core.refreshPreview();
    });
}

// Leaves the range test to selectFrame: from frame 0 a delta of -1 asks for -1 and nothing
// happens. There is no wrapping round as in playTick.
void MotionCommands::stepFrame(int delta) {
    selectFrame(m_core.m_project.motion().currentFrame() + delta);
}

// The matrix is read inside the command, so the function passed in works on the transform held at
// that moment, for the current section and frame.
void EditorCore::changeTransform(const std::function<HvaMatrix(const HvaMatrix&)>& change) {
    changeMotion([&] {
        const int32_t section = m_project.sections().currentSection();
        const int32_t frame = m_project.motion().currentFrame();
        m_project.motion().setTransform(section, frame,
                                        change(m_project.motion().transformOf(section, frame)));
    });
}

// Unlike editPlacement, the preview here goes through m_shownTransform and the project's own
// matrix stays untouched until the answer is accepted.
void MotionCommands::editTransform() {
    if (!m_core.m_editable || !m_core.m_project.loaded())
        return;
    const int32_t section = m_core.m_project.sections().currentSection();
    const int32_t frame = m_core.m_project.motion().currentFrame();
    const HvaMatrix held = m_core.m_project.motion().transformOf(section, frame);
    TransformDialogRequest request;
    request.SectionName = m_core.m_project.sections().sectionName(section);
    request.Frame = frame;
    request.Pose = poseOf(held);
    // Copies of the held matrix and the shown pose are captured, so each edit is worked out from
    // the starting values and rounding does not build up from one edit to the next.
    request.Changed = [this, section, frame, held, shown = request.Pose](const MotionPose& typed) {
        m_core.runCommand([&] {
            const HvaMatrix matrix = typedTransform(held, shown, typed);
            // Values the project refuses are not shown; OK reports them.
            if (std::all_of(matrix.begin(), matrix.end(), [](float v) { return std::isfinite(v); }))
                m_core.m_shownTransform = EditorCore::ShownTransform{section, frame, matrix};
            m_core.refreshPreview();
        });
    };
    const std::optional<MotionPose> answer = m_core.m_dialogs.askTransform(request);
    // The temporary transform is removed whatever the answer, or the preview would go on showing
    // it in place of the project's. Without one there is nothing to repaint.
    m_core.runCommand([&] {
        if (m_core.m_shownTransform) {
            m_core.m_shownTransform.reset();
            m_core.refreshPreview();
        }
    });
    if (!answer)
        return;
    // The same typedTransform as in the preview, so what is stored follows the same rule for
    // fields left as shown.
    m_core.changeTransform(
        [&](const HvaMatrix& matrix) { return typedTransform(matrix, request.Pose, *answer); });
}

void MotionCommands::nudgeTranslation(int axis, double delta) {
    // The axis becomes an array index below, so any other value has to be turned away first.
    if (axis < 0 || axis > 2)
        return;
    m_core.changeTransform([&](const HvaMatrix& matrix) {
        HvaMatrix moved = matrix;
        // Axis 1, for example, is entry 1 * 4 + 3 = 7.
        float& value = moved[std::size_t(axis) * 4 + 3];
        value = static_cast<float>(double(value) + delta);
        return moved;
    });
}

void MotionCommands::nudgeTurn(int axis, double delta) {
    if (axis < 0 || axis > 2)
        return;
    m_core.changeTransform([&](const HvaMatrix& matrix) {
        // Matrix to angles, one angle changed, and back to a matrix. That round trip could also
        // shift the translation, hence the loop that copies it over from the original.
        MotionPose pose = poseOf(matrix);
        pose.Turn[std::size_t(axis)] += delta;
        HvaMatrix turned = matrixOf(pose);
        for (std::size_t row = 0; row < 3; ++row)
            turned[row * 4 + 3] = matrix[row * 4 + 3]; // the translation exactly as held
        return turned;
    });
}

// Pressing it while playing stops; otherwise it starts only with an editable, loaded project.
void MotionCommands::togglePlay() {
    m_core.runCommand(
        [&] { m_playing = m_core.m_editable && m_core.m_project.loaded() && !m_playing; });
}

void MotionCommands::playTick() {
    m_core.runCommand([&] {
        // A tick that arrives after playing has stopped does nothing.
        if (!m_playing || !m_core.m_editable || !m_core.m_project.loaded())
            return;
        // The remainder brings the last frame back to the first: with 3 frames, frame 2 gives (2 +
        // 1) % 3 = 0. shownFrames() must be at least 1 here. Calling the project directly keeps
        // m_playing set.
        m_core.m_project.motion().selectFrame((m_core.m_project.motion().currentFrame() + 1) %
                                              m_core.m_project.motion().shownFrames());
        m_core.refreshPreview();
    });
}
