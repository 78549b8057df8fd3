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
    if (*begin == '+')
        ++begin;
    int32_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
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
    return std::string(buffer, result.ptr) + "x";
}

void TPreviewControls::SetViewSize(int32_t Width, int32_t Height) {
    m_viewWidth = Width;
    m_viewHeight = Height;
}

void TPreviewControls::Refresh3D() {
    if (!m_host.IsEditable())
        return;
    TVoxelSection* section = m_host.SelectLastSection();
    if (section == nullptr)
        return;
    Voxel3DView.BuildPoints(*section);
    Voxel3DView.Render(m_image, m_viewWidth, m_viewHeight, section, AngleX, AngleY, AngleZ,
                       m_host.Palette(), Holefix1Checked);
    ++m_repaintCount;
}

void TPreviewControls::Refresh3DView() {
    AutoRotate = true;
    SpeedButton1Caption = "R";
    RotatingX = false;
    RotatingY = false;
    AngleX = 180;
    AngleY = 90;
    AngleZ = 0;
    Refresh3D();
}

void TPreviewControls::view3d_btn_resetx() {
    btn3DRotateXDown = false;
    btn3DRotateX2Down = false;
}

void TPreviewControls::view3d_btn_resety() {
    btn3DRotateYDown = false;
    btn3DRotateY2Down = false;
}

void TPreviewControls::View0Paint() {
    Refresh3D();
}

void TPreviewControls::ResetView1Click() {
    Refresh3DView();
}

void TPreviewControls::Holefix1Click() {
    Holefix1Checked = !Holefix1Checked;
    Refresh3D();
}

void TPreviewControls::SpeedButton14Click() {
    Panel6Visible = !Panel6Visible;
}

void TPreviewControls::PnlRotClick() {
    Panel6Visible = false;
}

void TPreviewControls::spin3DjmpClick() {
    Panel6Visible = false;
}

void TPreviewControls::SpeedButton1Click() {
    Panel6Visible = false;
    view3d_btn_resetx();
    view3d_btn_resety();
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
    if (Angle > 360)
        Angle -= 360;
}

// Angles are never reduced below 0. Near the end of the 32-bit range a step
// instead moves the angle by a multiple of 360 (the same rotation), so it
// never overflows.
static int32_t addStep(int32_t Angle, int32_t Step) {
    constexpr int64_t kTurns = 360LL * 1000000;
    int64_t sum = int64_t(Angle) + Step;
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
    Refresh3D();
}

void TPreviewControls::btn3DRotateXClick() {
    rotateButton(RotatingX, DirX, 1, btn3DRotateXDown, btn3DRotateX2Down, AngleX, -RotateStep());
}

void TPreviewControls::btn3DRotateX2Click() {
    rotateButton(RotatingX, DirX, 2, btn3DRotateX2Down, btn3DRotateXDown, AngleX, RotateStep());
}

void TPreviewControls::btn3DRotateY2Click() {
    rotateButton(RotatingY, DirY, 2, btn3DRotateY2Down, btn3DRotateYDown, AngleY, -RotateStep());
}

void TPreviewControls::btn3DRotateYClick() {
    rotateButton(RotatingY, DirY, 1, btn3DRotateYDown, btn3DRotateY2Down, AngleY, RotateStep());
}

void TPreviewControls::Timer1Timer() {
    if (!AutoRotate)
        return;
    const int32_t step = RotateStep();
    if (RotatingX) {
        AngleX = addStep(AngleX, DirX == 2 ? step : -step);
        wrapAbove360(AngleX);
    }
    if (RotatingY) {
        AngleY = addStep(AngleY, DirY == 1 ? step : -step);
        wrapAbove360(AngleY);
    }
    if (RotatingX || RotatingY)
        Refresh3D();
}

void TPreviewControls::setMagnification(double Value) {
    Voxel3DView.Magnification = Value;
    Refresh3D();
    Panel6Visible = false;
}

void TPreviewControls::SpeedButton15Click() {
    setMagnification(1);
}
void TPreviewControls::SpeedButton16Click() {
    setMagnification(2);
}
void TPreviewControls::SpeedButton17Click() {
    setMagnification(4);
}

void TPreviewControls::N1xClick(const std::string& itemName) {
    if (itemName.size() < 2 || itemName[1] < '1' || itemName[1] > '9')
        return;
    setMagnification(itemName[1] - '0');
}

void TPreviewControls::preset(int32_t X, int32_t Y, int32_t Z) {
    AngleX = X;
    AngleY = Y;
    AngleZ = Z;
    Refresh3D();
    RotatingX = false;
    RotatingY = false;
    view3d_btn_resetx();
    view3d_btn_resety();
}

void TPreviewControls::Front3Click() {
    preset(180, 90, 0);
}
void TPreviewControls::Front22Click() {
    preset(158, 90, 0);
}
void TPreviewControls::Back2Click() {
    preset(180, -90, 0);
}
void TPreviewControls::Right2Click() {
    preset(180, -180, 0);
}
void TPreviewControls::Left2Click() {
    preset(180, 0, 0);
}
void TPreviewControls::op2Click() {
    preset(270, 270, 0);
}
void TPreviewControls::Bottom2Click() {
    preset(270, 90, 0);
}
void TPreviewControls::Cameo1Click() {
    preset(160, 70, 0);
}
void TPreviewControls::Cameo22Click() {
    preset(168, 54, 0);
}
