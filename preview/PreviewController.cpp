/*
 * Turns input for the 3-D preview (step buttons, drags, timer ticks, presets, look options) into
 * three angles and drawing settings, and has the picture redrawn from them. Most input methods
 * change state and then call repaint, which tries the game view, then all sections, then the
 * single section. In continuous mode the rotate buttons only set a rotating flag and a direction
 * per axis, and tick later moves the angles by them. While the game view is on, drags and
 * magnification steps go to m_game instead and tick does nothing.
 */
#include "PreviewController.h"

#include "GameGround.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

PreviewController::PreviewController(IPreviewHost& Host) : m_host(Host) {}

// Parses the text strictly after trimming spaces: " 7" gives 7, while "5x" or a lone "+" falls
// back to 1. The clamp keeps the result in 1..99, so "0" and "-5" also give 1 and a step never
// reverses a button's direction.
int32_t PreviewController::rotateStep() const {
    std::size_t first = m_stepText.find_first_not_of(' ');
    std::size_t last = m_stepText.find_last_not_of(' ');
    // Empty or all-space text leaves first at npos, which must not be used as an offset into the
    // data.
    if (first == std::string::npos)
        return 1;
    const char* begin = m_stepText.data() + first;
    const char* end = m_stepText.data() + last + 1;
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*begin == '+')
        ++begin;
    int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end)
        return 1;
    return std::clamp(value, 1, 99);
}

void PreviewController::setStepText(const std::string& Text) {
    // Two characters are enough for the largest step, 99; "150" is kept as "15".
    m_stepText = Text.substr(0, 2);
}

std::string PreviewController::magnificationCaption() const {
    char buffer[64];
    const double magnification =
        m_game.on() ? double(m_game.magnification()) : m_renderer.Magnification;
    // Without a format to_chars gives the shortest text, so 2.0 becomes "2x" and 2.5 "2.5x". It
    // writes no terminating zero, hence the string is built from the two pointers.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnification);
    return std::string(buffer, result.ptr) + "x";
}

void PreviewController::setViewSize(int32_t Width, int32_t Height) {
    m_viewWidth = Width;
    m_viewHeight = Height;
}

// A null section stops every way of drawing, not only the single-section one. The count and the
// host's notice come last, so they are reached only after m_image has been drawn.
void PreviewController::repaint() {
    if (!m_host.isEditable())
        return;
    VoxelSection* section = m_host.selectLastSection();
    if (section == nullptr)
        return;
    const ColourTable* palette = &m_host.Palette();
    if (m_remap != RemapColour::Off) {
        // The remap works on a fresh copy of the host's palette at each repaint, so remaps do not
        // pile up and the host's own colours stay as they are.
        m_remapped = *palette;
        applyRemap(m_remap, m_remapped);
        palette = &m_remapped;
    }
    int32_t current = -1;
    m_placed.clear();
    // The order decides: a false return from repaintGameView or placeSections falls through to the
    // next way, down to the single section.
    if (m_game.on() && repaintGameView(*palette)) {
        // drawn
    } else if (m_showAllSections && m_host.placeSections(m_placed, current)) {
        const AllSectionsLook look{.Magnification = m_renderer.Magnification,
                                   .HoleFix = m_holeFix,
                                   .Lighting = m_renderer.Lighting,
                                   .OwnNormals = m_renderer.OwnNormals};
        m_allSections.render(m_image, m_viewWidth, m_viewHeight, m_placed, current, m_angleX,
                             m_angleY, m_angleZ, *palette, look);
    } else {
        // The build must precede each render because rotations accumulate in built points: drawing
        // 90 degrees twice from one build would show 180.
        m_renderer.buildPoints(*section);
        m_renderer.render(m_image, m_viewWidth, m_viewHeight, section, m_angleX, m_angleY, m_angleZ,
                          *palette, m_holeFix);
    }
    ++m_repaintCount;
    m_host.previewRepainted();
}

// Returns false before touching m_image when the host has no game sections, so that repaint can
// draw another way.
bool PreviewController::repaintGameView(const ColourTable& Palette) {
    GameLook look;
    if (!m_host.gameSections(m_gameSections, look.NormalsType))
        return false;
    look.Facing = m_game.facing();
    look.Magnification = m_game.magnification();
    look.Shadow = true;
    m_game.renderer().render(m_game.frameImage(), m_gameSections, Palette, look);
    GameGround ground;
    ground.Grid = m_game.grid();
    // The ground uses the same magnification as the model, so the two scale together. The ground
    // picture then becomes m_image, and the model's frame has to go on after it.
    ground.PixelsPerUnit = kPixelsPerModelUnit * m_game.magnification();
    m_image = groundPicture(m_viewWidth, m_viewHeight, ground);
    frameOnto(m_game.frameImage(), m_image);
    return true;
}

void PreviewController::toggleGameView() {
    m_game.toggle();
    m_host.gameViewToggled();
    repaint();
}

void PreviewController::toggleGameGrid() {
    if (m_game.toggleGrid())
        repaint();
}

void PreviewController::setGameFacing(int32_t Facing) {
    if (m_game.setFacing(Facing))
        repaint();
}

void PreviewController::turnGameFacing(int32_t Facings) {
    if (m_game.turn(Facings))
        repaint();
}

void PreviewController::setGamePlayRate(int32_t Rate) {
    m_game.setPlayRate(Rate);
}

void PreviewController::setAngles(int32_t X, int32_t Y, int32_t Z) {
    m_angleX = X;
    m_angleY = Y;
    m_angleZ = Z;
}

bool PreviewController::rotateButtonDown(RotateButton Button) const {
    return m_buttonDown[static_cast<std::size_t>(Button)];
}

// Both rotating flags are cleared as well, since otherwise the next tick would move the view off
// 180, 90, 0, the angles showFront also uses.
void PreviewController::resetView() {
    m_continuous = true;
    m_singleStepChosen = false;
    m_rotatingX = false;
    m_rotatingY = false;
    m_angleX = 180;
    m_angleY = 90;
    m_angleZ = 0;
    repaint();
}

void PreviewController::releaseUpDownButtons() {
    m_buttonDown[static_cast<std::size_t>(RotateButton::Down)] = false;
    m_buttonDown[static_cast<std::size_t>(RotateButton::Up)] = false;
}

void PreviewController::releaseLeftRightButtons() {
    m_buttonDown[static_cast<std::size_t>(RotateButton::Left)] = false;
    m_buttonDown[static_cast<std::size_t>(RotateButton::Right)] = false;
}

void PreviewController::toggleHoleFix() {
    m_holeFix = !m_holeFix;
    repaint();
}

void PreviewController::toggleCentreOnModel() {
    m_renderer.CentreOnModel = !m_renderer.CentreOnModel;
    repaint();
}

void PreviewController::toggleShowAllSections() {
    m_showAllSections = !m_showAllSections;
    repaint();
}

void PreviewController::setLighting(PreviewLighting Lighting) {
    // The light is read when points are built, and repaint builds them again, so setting the field
    // is enough.
    m_renderer.Lighting = Lighting;
    repaint();
}

void PreviewController::setRemapColour(RemapColour Colour) {
    m_remap = Colour;
    repaint();
}

void PreviewController::setOwnNormals(bool Own) {
    m_renderer.OwnNormals = Own;
    repaint();
}

void PreviewController::toggleMagnifierPanel() {
    m_magnifierPanelShown = !m_magnifierPanelShown;
}

void PreviewController::hideMagnifierPanel() {
    m_magnifierPanelShown = false;
}

void PreviewController::toggleRotateMode() {
    m_magnifierPanelShown = false;
    releaseUpDownButtons();
    releaseLeftRightButtons();
    m_continuous = !m_continuous;
    // Kept as the opposite of m_continuous. Leaving continuous mode also stops both axes, while
    // entering it starts none until a button is pressed.
    m_singleStepChosen = !m_continuous;
    if (!m_continuous) {
        m_rotatingX = false;
        m_rotatingY = false;
    }
}

// Reduces an angle that a step took above 360, once.
static void wrapAbove360(int32_t& Angle) {
    // 360 itself stays, and 365 becomes 5. One subtraction is enough when the angle was at most
    // 360 and the step below a full turn; a larger angle comes down by one turn per call.
    if (Angle > 360)
        Angle -= 360;
}

// Angles are never reduced below 0. Near the end of the 32-bit range a step
// instead moves the angle by a multiple of 360 (the same rotation), so it
// never overflows.
static int32_t addStep(int32_t Angle, int32_t Step) {
    constexpr int64_t kTurns = 360LL * 1000000;
    // The sum is taken in 64 bits so the range checks see the true value: 2147483647 + 5 becomes
    // 1787483652 after taking off a million turns.
    int64_t sum = int64_t(Angle) + Step;
    if (sum < INT32_MIN)
        sum += kTurns;
    if (sum > INT32_MAX)
        sum -= kTurns;
    return static_cast<int32_t>(sum);
}

// Rotating and Direction belong to the axis and are shared by Button and Partner, whereas the down
// state is per button. Partner is released in both modes, so the two never show as pressed
// together.
void PreviewController::rotateButton(RotateButton Button, RotateButton Partner, bool& Rotating,
                                     uint8_t& Direction, uint8_t Code, int32_t& Angle,
                                     int32_t SingleStep) {
    m_magnifierPanelShown = false;
    bool& down = m_buttonDown[static_cast<std::size_t>(Button)];
    m_buttonDown[static_cast<std::size_t>(Partner)] = false;
    if (m_continuous) {
        // A second press of the same button stops the axis, and any press starts a resting one.
        // Pressing the partner during a rotation only reverses it: with Left (2) running, Right
        // (1) leaves Rotating true and changes the direction.
        if (Direction == Code || Direction == 0 || !Rotating)
            Rotating = !Rotating;
        Direction = Code;
        down = Rotating;
        return;
    }
    // In single-step mode the button never stays down; each press moves the angle once and
    // repaints at once.
    down = false;
    Angle = addStep(Angle, SingleStep);
    wrapAbove360(Angle);
    repaint();
}

// The code passed here must agree with tick: on the X axis 2 adds to the angle and 1 subtracts,
// matching the sign of the single step.
void PreviewController::rotateDown() {
    rotateButton(RotateButton::Down, RotateButton::Up, m_rotatingX, m_directionX, 1, m_angleX,
                 -rotateStep());
}

void PreviewController::rotateUp() {
    rotateButton(RotateButton::Up, RotateButton::Down, m_rotatingX, m_directionX, 2, m_angleX,
                 rotateStep());
}

// On the Y axis the codes run the other way: 1 adds and 2 subtracts.
void PreviewController::rotateLeft() {
    rotateButton(RotateButton::Left, RotateButton::Right, m_rotatingY, m_directionY, 2, m_angleY,
                 -rotateStep());
}

void PreviewController::rotateRight() {
    rotateButton(RotateButton::Right, RotateButton::Left, m_rotatingY, m_directionY, 1, m_angleY,
                 rotateStep());
}

void PreviewController::tick() {
    if (!m_continuous || m_game.on())
        return; // the game view turns by facings; the rotation waits for the preview
    // Read afresh at each tick, so a changed step text takes effect on a rotation already running.
    const int32_t step = rotateStep();
    if (m_rotatingX) {
        m_angleX = addStep(m_angleX, m_directionX == 2 ? step : -step);
        wrapAbove360(m_angleX);
    }
    if (m_rotatingY) {
        m_angleY = addStep(m_angleY, m_directionY == 1 ? step : -step);
        wrapAbove360(m_angleY);
    }
    // One repaint covers both axes when they turn together.
    if (m_rotatingX || m_rotatingY)
        repaint();
}

void PreviewController::setMagnification(double Value) {
    m_renderer.Magnification = Value;
    repaint();
    m_magnifierPanelShown = false;
}

void PreviewController::dragStart(int32_t X, int32_t Y) {
    if (!m_host.isEditable())
        return;
    if (m_game.on()) {
        m_game.dragStart(X);
        return;
    }
    m_dragging = true;
    m_dragX = X;
    m_dragY = Y;
}

void PreviewController::dragTo(int32_t X, int32_t Y) {
    if (m_game.on()) {
        if (m_host.isEditable() && m_game.dragTo(X))
            repaint();
        return;
    }
    if (!m_dragging || !m_host.isEditable())
        return;
    // 64 bits, because the difference of two 32-bit positions can exceed their range.
    const int64_t right = int64_t(X) - m_dragX;
    const int64_t down = int64_t(Y) - m_dragY;
    // The reference point follows the pointer, so each call turns only by the movement since the
    // last one.
    m_dragX = X;
    m_dragY = Y;
    if (right == 0 && down == 0)
        return;
    // The remainder keeps its sign, so 725 degrees turns by 5 and -725 by -5, and it fits the
    // 32-bit step.
    const auto turn = [](int32_t& Angle, int64_t Degrees) {
        // A whole turn or more in one move turns by what is left of it.
        Angle = addStep(Angle, static_cast<int32_t>(Degrees % 360));
        wrapAbove360(Angle);
    };
    turn(m_angleY, right * kDragDegreesPerPixel);
    turn(m_angleX, -down * kDragDegreesPerPixel);
    repaint();
}

void PreviewController::dragEnd() {
    // Both kinds of drag are ended whichever view is on, since the view may have been switched
    // after the drag began.
    m_dragging = false;
    m_game.dragEnd();
}

void PreviewController::stepMagnification(int Steps) {
    if (m_game.on()) {
        if (m_host.isEditable() && m_game.stepMagnification(Steps))
            repaint();
        return;
    }
    static constexpr double kSteps[] = {1, 2, 3, 4};
    constexpr int kCount = 4;
    int index = 0;
    // Finds the largest listed step not above the current value, so 2.5 counts as 2 and one step
    // up gives 3. At 4 a further step up is clamped to 4, which equals the current value and
    // returns without a repaint.
    while (index + 1 < kCount && kSteps[index + 1] <= m_renderer.Magnification)
        ++index;
    const double to = kSteps[std::clamp(index + Steps, 0, kCount - 1)];
    if (!m_host.isEditable() || to == m_renderer.Magnification)
        return;
    setMagnification(to);
}

// Also stops any running rotation and releases all four buttons, so later ticks leave the chosen
// angles alone. The continuous or single-step mode is kept.
void PreviewController::preset(int32_t X, int32_t Y, int32_t Z) {
    m_angleX = X;
    m_angleY = Y;
    m_angleZ = Z;
    repaint();
    m_rotatingX = false;
    m_rotatingY = false;
    releaseUpDownButtons();
    releaseLeftRightButtons();
}

void PreviewController::showFront() {
    preset(180, 90, 0);
}
void PreviewController::showFrontAngled() {
    preset(158, 90, 0);
}
void PreviewController::showBack() {
    // Half a turn from the front's 90; negative angles are stored as they are.
    preset(180, -90, 0);
}
void PreviewController::showRight() {
    preset(180, -180, 0);
}
void PreviewController::showLeft() {
    preset(180, 0, 0);
}
void PreviewController::showTop() {
    // Top and bottom share the X angle and differ by half a turn in Y.
    preset(270, 270, 0);
}
void PreviewController::showBottom() {
    preset(270, 90, 0);
}
void PreviewController::showCameo() {
    preset(160, 70, 0);
}
void PreviewController::showCameoHigh() {
    preset(168, 54, 0);
}
