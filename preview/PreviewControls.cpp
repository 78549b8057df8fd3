/*
 * Turns button clicks, timer ticks and preset choices into rotation angles and renderer settings,
 * then paints a picture from them. Commands that alter the view change the state and call
 * repaint(), which fetches the section from the host, has the renderer build its points and draws
 * them into m_image. Continuous rotation is split in two: rotateButton() records whether an axis
 * turns and which way, and tick() later moves the angles. Single clicks and ticks share addStep()
 * and wrapAbove360().
 */
#include "PreviewControls.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

TPreviewControls::TPreviewControls(IPreviewHost& Host) : m_host(Host) {}

int32_t TPreviewControls::RotateStep() const {
    std::size_t first = spin3DjmpText.find_first_not_of(' ');
    std::size_t last = spin3DjmpText.find_last_not_of(' ');
    if (first == std::string::npos)
        return 1;
    const char* begin = spin3DjmpText.data() + first;
    const char* end = spin3DjmpText.data() + last + 1;
    // from_chars accepts no leading plus sign, so one is skipped; a lone "+" leaves an empty
    // range, which fails to parse and gives 1.
    if (*begin == '+')
        ++begin;
    int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The parse must reach the end, so "5x" gives 1 rather than 5.
    if (error != std::errc() || stop != end)
        return 1;
    return std::clamp(value, 1, 99);
}

void TPreviewControls::SetSpin3DjmpText(const std::string& Text) {
    spin3DjmpText = Text.substr(0, 2);
}

std::string TPreviewControls::Caption() const {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Voxel3DView.Magnification);
    // to_chars writes no terminating zero, so result.ptr marks the end; 2.0 gives "2x".
    return std::string(buffer, result.ptr) + "x";
}

void TPreviewControls::SetViewSize(int32_t Width, int32_t Height) {
    m_viewWidth = Width;
    m_viewHeight = Height;
}

void TPreviewControls::repaint() {
    if (!m_host.IsEditable())
        return;
    // This also acts on the host: a repaint makes the last section the one being edited.
    TVoxelSection* section = m_host.SelectLastSection();
    if (section == nullptr)
        return;
    Voxel3DView.BuildPoints(*section);
    Voxel3DView.Render(m_image, m_viewWidth, m_viewHeight, section, AngleX, AngleY, AngleZ,
                       m_host.Palette(), Holefix1Checked);
    ++m_repaintCount;
}

void TPreviewControls::resetView() {
    AutoRotate = true;
    SpeedButton1Caption = "R";
    RotatingX = false;
    RotatingY = false;
    AngleX = 180;
    AngleY = 90;
    AngleZ = 0;
    repaint();
}

void TPreviewControls::releaseUpDownButtons() {
    btn3DRotateXDown = false;
    btn3DRotateX2Down = false;
}

void TPreviewControls::releaseLeftRightButtons() {
    btn3DRotateYDown = false;
    btn3DRotateY2Down = false;
}

void TPreviewControls::toggleHoleFix() {
    Holefix1Checked = !Holefix1Checked;
    repaint();
}

void TPreviewControls::toggleCentreOnModel() {
    Voxel3DView.CentreOnModel = !Voxel3DView.CentreOnModel;
    repaint();
}

void TPreviewControls::setLighting(PreviewLighting Lighting) {
    Voxel3DView.Lighting = Lighting;
    repaint();
}

void TPreviewControls::toggleMagnifierPanel() {
    Panel6Visible = !Panel6Visible;
}

void TPreviewControls::hideMagnifierPanel() {
    Panel6Visible = false;
}

void TPreviewControls::toggleRotateMode() {
    Panel6Visible = false;
    releaseUpDownButtons();
    releaseLeftRightButtons();
    AutoRotate = !AutoRotate;
    if (AutoRotate) {
        SpeedButton1Caption = "R";
    } else {
        SpeedButton1Caption = "N";
        RotatingX = false;
        RotatingY = false;
    }
}

// Reduces an angle that a step took above 360, once.
static void wrapAbove360(int32_t& Angle) {
    // 360 itself stays: 350 plus 10 remains 360, while 355 plus 10 becomes 5.
    if (Angle > 360)
        Angle -= 360;
}

// Angles are never reduced below 0. Near the end of the 32-bit range a step
// instead moves the angle by a multiple of 360 (the same rotation), so it
// never overflows.
static int32_t addStep(int32_t Angle, int32_t Step) {
    constexpr int64_t kTurns = 360LL * 1000000;
    int64_t sum = int64_t(Angle) + Step;
    // The sum is held in 64 bits so that it can pass the limit before being corrected: -2147483640
    // - 10 becomes -1787483650.
    if (sum < INT32_MIN)
        sum += kTurns;
    if (sum > INT32_MAX)
        sum -= kTurns;
    return static_cast<int32_t>(sum);
}

void TPreviewControls::rotateButton(bool& Rotating, uint8_t& Dir, uint8_t Code, bool& ThisDown,
                                    bool& PartnerDown, int32_t& Angle, int32_t SingleStep) {
    Panel6Visible = false;
    if (AutoRotate) {
        // A click on the direction already chosen, or on a stopped axis, toggles rotation.
        // Clicking the opposite direction while the axis turns skips the toggle: turning down (1)
        // and clicking up (2) keeps Rotating true and only reverses Dir. A second click on up then
        // stops it.
        if (Dir == Code || Dir == 0 || !Rotating)
            Rotating = !Rotating;
        Dir = Code;
        ThisDown = false;
        PartnerDown = false;
        ThisDown = Rotating;
        return;
    }
    ThisDown = false;
    PartnerDown = false;
    Angle = addStep(Angle, SingleStep);
    wrapAbove360(Angle);
    repaint();
}

void TPreviewControls::rotateDown() {
    rotateButton(RotatingX, DirX, 1, btn3DRotateXDown, btn3DRotateX2Down, AngleX, -RotateStep());
}

void TPreviewControls::rotateUp() {
    rotateButton(RotatingX, DirX, 2, btn3DRotateX2Down, btn3DRotateXDown, AngleX, RotateStep());
}

void TPreviewControls::rotateLeft() {
    rotateButton(RotatingY, DirY, 2, btn3DRotateY2Down, btn3DRotateYDown, AngleY, -RotateStep());
}

void TPreviewControls::rotateRight() {
    rotateButton(RotatingY, DirY, 1, btn3DRotateYDown, btn3DRotateY2Down, AngleY, RotateStep());
}

void TPreviewControls::tick() {
    if (!AutoRotate)
        return;
    const int32_t step = RotateStep();
    if (RotatingX) {
        // These signs must agree with the single steps of the rotate commands: up and right add,
        // down and left subtract.
        AngleX = addStep(AngleX, DirX == 2 ? step : -step);
        wrapAbove360(AngleX);
    }
    if (RotatingY) {
        AngleY = addStep(AngleY, DirY == 1 ? step : -step);
        wrapAbove360(AngleY);
    }
    if (RotatingX || RotatingY)
        repaint();
}

void TPreviewControls::setMagnification(double Value) {
    Voxel3DView.Magnification = Value;
    repaint();
    Panel6Visible = false;
}

void TPreviewControls::magnifyByItemName(const std::string& itemName) {
    // "N2x1" gives '2' - '0' = 2. The size check comes first so that index 1 exists.
    if (itemName.size() < 2 || itemName[1] < '1' || itemName[1] > '9')
        return;
    setMagnification(itemName[1] - '0');
}

// Angles are stored as given, without wrapping, so negative presets such as -90 stay negative.
// Unlike resetView(), this leaves AutoRotate alone and releases the rotate buttons.
void TPreviewControls::preset(int32_t X, int32_t Y, int32_t Z) {
    AngleX = X;
    AngleY = Y;
    AngleZ = Z;
    repaint();
    RotatingX = false;
    RotatingY = false;
    releaseUpDownButtons();
    releaseLeftRightButtons();
}

void TPreviewControls::showFront() {
    preset(180, 90, 0);
}
void TPreviewControls::showFrontAngled() {
    preset(158, 90, 0);
}
void TPreviewControls::showBack() {
    preset(180, -90, 0);
}
void TPreviewControls::showRight() {
    preset(180, -180, 0);
}
void TPreviewControls::showLeft() {
    preset(180, 0, 0);
}
void TPreviewControls::showTop() {
    preset(270, 270, 0);
}
void TPreviewControls::showBottom() {
    preset(270, 90, 0);
}
void TPreviewControls::showCameo() {
    preset(160, 70, 0);
}
void TPreviewControls::showCameoHigh() {
    preset(168, 54, 0);
}
