#pragma once

#include "PaletteColours.h"
#include "PreviewImage.h"
#include "Voxel3DView.h"

#include <cstdint>
#include <string>

class TVoxelSection;

// What the preview reads from the editor at each repaint.
class IPreviewHost {
public:
    virtual ~IPreviewHost() = default;
    // A voxel is loaded and the editing tools are live.
    virtual bool IsEditable() const = 0;
    // Makes the document's last section the section being edited and returns
    // it; nullptr (and nothing changed) when the document has no section.
    virtual TVoxelSection* SelectLastSection() = 0;
    virtual const TPalette& Palette() const = 0;
};

// The main window's side of the 3-D preview, without widgets: the rotation
// state, the rotate, magnification, preset and "Hole fix" controls, and the
// picture of View0. The window mirrors the public state into its widgets,
// forwards their events to the commands below (each also findable under its
// control's name at the end of the class),
// sets the size of View0, and shows Image whenever RepaintCount has changed.
//
// The enabled state of SpeedButton1, SpeedButton14, the four rotate buttons,
// spin3Djmp and Timer1 is kept in Enabled; the editor sets it with its editable state.
// The window runs Timer1 (100 ms) exactly while Enabled is true.
class TPreviewControls {
public:
    explicit TPreviewControls(IPreviewHost& Host);

    // The renderer; its Magnification outlives new and opened documents.
    TVoxel3DView Voxel3DView;

    // Rotation of the preview, degrees. Reduced by 360 once when a step
    // takes it above 360; never raised from below 0.
    int32_t AngleX = 0;
    int32_t AngleY = 0;
    int32_t AngleZ = 0;
    // true: rotate buttons start and stop continuous rotation ("R");
    // false: each click turns one step ("N").
    bool AutoRotate = false;
    bool RotatingX = false;
    bool RotatingY = false;
    // 0 none chosen yet; DirX 1 down, 2 up; DirY 1 right, 2 left.
    uint8_t DirX = 0;
    uint8_t DirY = 0;

    // Control state mirrored by the window.
    bool Enabled = false;
    std::string SpeedButton1Caption = "R";
    bool btn3DRotateXDown = false;  // "Rotate Down"
    bool btn3DRotateX2Down = false; // "Rotate Up"
    bool btn3DRotateY2Down = false; // "Rotate Left"
    bool btn3DRotateYDown = false;  // "Rotate Right"
    bool Panel6Visible = false;
    bool Holefix1Checked = true;
    // Text of the step field (at most two characters; the widget keeps it
    // within 1..99). Starts at "10".
    std::string spin3DjmpText = "10";

    // The step read from spin3DjmpText: a whole number clamped into 1..99,
    // 1 when the text is not a whole number.
    int32_t RotateStep() const;
    // Sets the step field's text, keeping at most its first two characters.
    void SetSpin3DjmpText(const std::string& Text);
    // "1x" .. "4x": Magnification in its shortest decimal form, then "x".
    // The window draws it at (0, 0) of View0, white on Palette[256], after
    // every repaint.
    std::string Caption() const;

    // Size of View0 in pixels; the next Refresh3D paints at this size.
    void SetViewSize(int32_t Width, int32_t Height);
    int32_t ViewWidth() const { return m_viewWidth; }
    int32_t ViewHeight() const { return m_viewHeight; }
    // The picture of View0 from the last repaint (without the caption).
    const PreviewImage& Image() const { return m_image; }
    // Counts the repaints of View0; the window shows Image when it changes.
    uint64_t RepaintCount() const { return m_repaintCount; }

    // Repaints the preview from the host's last section; nothing while not
    // editable or without a section.
    void repaint();
    // Continuous mode ("R"), nothing rotating, angles 180, 90, 0; repaints.
    // The pressed state of the rotate buttons is left as it is.
    void resetView();
    // The rotate buttons of one axis pop up.
    void releaseUpDownButtons();
    void releaseLeftRightButtons();

    void toggleHoleFix();
    // The popup menu's "Centre on Model" (off at start): the renderer turns
    // the model about its grid's centre; repaints.
    void toggleCentreOnModel();
    bool centreOnModel() const { return Voxel3DView.CentreOnModel; }
    // The popup menu's "Lighting": the renderer's light; repaints.
    void setLighting(PreviewLighting Lighting);
    PreviewLighting lighting() const { return Voxel3DView.Lighting; }
    // The magnification panel (Panel6) opens or closes; a click elsewhere on
    // the rotation controls closes it.
    void toggleMagnifierPanel();
    void hideMagnifierPanel();
    // Continuous rotation ("R") or one step a click ("N").
    void toggleRotateMode();
    void rotateDown();
    void rotateUp();
    void rotateLeft();
    void rotateRight();
    // Timer1's 100 ms: one step of every continuous rotation.
    void tick();
    void setMagnification(double Value);
    // The menu items "N1x", "N2x1", "N3x1", "N4x1": the second character of
    // the item's name is the magnification. Another name changes nothing.
    void magnifyByItemName(const std::string& itemName);

    // The nine preset views.
    void showFront();
    void showFrontAngled();
    void showBack();
    void showRight();
    void showLeft();
    void showTop();
    void showBottom();
    void showCameo();
    void showCameoHigh();

    // ---- Handlers by the names of the window's controls ---------------------
    void Refresh3D() { repaint(); }
    void Refresh3DView() { resetView(); }
    void view3d_btn_resetx() { releaseUpDownButtons(); }
    void view3d_btn_resety() { releaseLeftRightButtons(); }
    void View0Paint() { repaint(); }
    void ResetView1Click() { resetView(); }
    void Holefix1Click() { toggleHoleFix(); }
    void SpeedButton14Click() { toggleMagnifierPanel(); }
    void PnlRotClick() { hideMagnifierPanel(); }
    void spin3DjmpClick() { hideMagnifierPanel(); }
    void SpeedButton1Click() { toggleRotateMode(); }
    void btn3DRotateXClick() { rotateDown(); }
    void btn3DRotateX2Click() { rotateUp(); }
    void btn3DRotateY2Click() { rotateLeft(); }
    void btn3DRotateYClick() { rotateRight(); }
    void Timer1Timer() { tick(); }
    void SpeedButton15Click() { setMagnification(1); }
    void SpeedButton16Click() { setMagnification(2); }
    void SpeedButton17Click() { setMagnification(4); }
    void N1xClick(const std::string& itemName) { magnifyByItemName(itemName); }
    void Front3Click() { showFront(); }
    void Front22Click() { showFrontAngled(); }
    void Back2Click() { showBack(); }
    void Right2Click() { showRight(); }
    void Left2Click() { showLeft(); }
    void op2Click() { showTop(); }
    void Bottom2Click() { showBottom(); }
    void Cameo1Click() { showCameo(); }
    void Cameo22Click() { showCameoHigh(); }

private:
    void rotateButton(bool& Rotating, uint8_t& Dir, uint8_t Code, bool& ThisDown, bool& PartnerDown,
                      int32_t& Angle, int32_t SingleStep);
    void preset(int32_t X, int32_t Y, int32_t Z);

    IPreviewHost& m_host;
    int32_t m_viewWidth = 0;
    int32_t m_viewHeight = 0;
    PreviewImage m_image;
    uint64_t m_repaintCount = 0;
};
