#pragma once

#include "AllSectionsRenderer.h"
#include "GameViewControls.h"
#include "PaletteColours.h"
#include "PlacedSection.h"
#include "PointSplatRenderer.h"
#include "PreviewImage.h"
#include "RemapColour.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class VoxelSection;

// What the preview reads from the editor at each repaint.
class IPreviewHost {
public:
    virtual ~IPreviewHost() = default;
    // A voxel is loaded and the editing tools are live.
    virtual bool isEditable() const = 0;
    // Makes the document's last section the section being edited and returns
    // it; nullptr (and nothing changed) when the document has no section.
    virtual VoxelSection* selectLastSection() = 0;
    virtual const ColourTable& Palette() const = 0;
    // "Show All Sections": every section of the document with its place, in
    // order, into Sections, and the index of the section being edited into
    // Current. false when there is nothing to place; the preview then shows
    // the section being edited alone.
    virtual bool placeSections(std::vector<PlacedSection>& Sections, int32_t& Current) {
        (void)Sections;
        (void)Current;
        return false;
    }
    // "Game View": every section placed in the motion frame being edited,
    // with the normal bytes the export writes, into Sections, with the
    // normals type of the game they are for. false when there is nothing to
    // place.
    virtual bool gameSections(std::vector<GameSection>& Sections, uint8_t& NormalsType) {
        (void)Sections;
        (void)NormalsType;
        return false;
    }
    // Called after every repaint that made a new picture.
    virtual void previewRepainted() {}
    // Called when "Game View" was turned on or off.
    virtual void gameViewToggled() {}
};

// The four rotate buttons of the preview.
enum class RotateButton : uint8_t {
    Down,  // RotateDownButton, "Rotate Down"
    Up,    // RotateUpButton, "Rotate Up"
    Left,  // RotateLeftButton, "Rotate Left"
    Right, // RotateRightButton, "Rotate Right"
};

// The 3-D preview's state and commands, without widgets: the rotation, the
// rotate, magnification, preset, "Hole fix", centring and lighting controls,
// and the picture of PreviewBox. The editor derives what its controls show from
// the readers below (EditorCore::controls()); the window forwards their
// clicks to the commands (through the command table), sets the size of
// PreviewBox and shows image() when the host says it repainted.
class PreviewController {
public:
    explicit PreviewController(IPreviewHost& Host);

    // ---- The rotation ---------------------------------------------------------
    // Degrees. Reduced by 360 once when a step takes one above 360; never
    // raised from below 0.
    int32_t angleX() const { return m_angleX; }
    int32_t angleY() const { return m_angleY; }
    int32_t angleZ() const { return m_angleZ; }
    // Sets the three angles at once (a view asked for by value); the next
    // repaint shows them.
    void setAngles(int32_t X, int32_t Y, int32_t Z);
    // true: the rotate buttons start and stop continuous rotation ("R");
    // false: each click turns one step.
    bool continuousMode() const { return m_continuous; }
    bool rotatingX() const { return m_rotatingX; }
    bool rotatingY() const { return m_rotatingY; }
    // 0 none chosen yet; X: 1 down, 2 up; Y: 1 right, 2 left.
    uint8_t directionX() const { return m_directionX; }
    uint8_t directionY() const { return m_directionY; }

    // ---- What the controls show -------------------------------------------------
    // The mode button's caption: "N" once single steps were chosen with it,
    // "R" otherwise (also at start-up, before any mode is chosen).
    const char* modeCaption() const { return m_singleStepChosen ? "N" : "R"; }
    bool rotateButtonDown(RotateButton Button) const;
    // The magnification panel (MagnifierPanel).
    bool magnifierPanelShown() const { return m_magnifierPanelShown; }
    bool holeFix() const { return m_holeFix; }
    bool centreOnModel() const { return m_renderer.CentreOnModel; }
    // "Show All Sections" (off at start): every section placed as the games
    // place them, the one being edited in its colours and the others dimmed
    // (AllSectionsRenderer.h), framed to fit; off shows the section being edited
    // alone.
    bool showAllSections() const { return m_showAllSections; }
    PreviewLighting lighting() const { return m_renderer.Lighting; }
    // "Remap Colour": the house colour the remap range is shown in; Off (the
    // palette's own colours) at start.
    RemapColour remapColour() const { return m_remap; }
    double magnification() const { return m_renderer.Magnification; }
    // "1x" .. "4x": the magnification in its shortest decimal form, then "x",
    // drawn at (0, 0) of PreviewBox, white on Palette[256], after every repaint.
    std::string magnificationCaption() const;
    // The step field's text (at most two characters; the widget keeps it
    // within 1..99; starts at "10") and the step read from it: a whole number
    // clamped into 1..99, 1 when the text is not a whole number.
    const std::string& stepText() const { return m_stepText; }
    int32_t rotateStep() const;
    // Sets the step field's text, keeping at most its first two characters.
    void setStepText(const std::string& Text);

    // "Game View" (GameViewControls.h): off at start.
    const GameViewControls& gameView() const { return m_game; }

    // ---- The picture ------------------------------------------------------------
    // Size of PreviewBox in pixels; the next repaint paints at this size.
    void setViewSize(int32_t Width, int32_t Height);
    int32_t viewWidth() const { return m_viewWidth; }
    int32_t viewHeight() const { return m_viewHeight; }
    // The picture of PreviewBox from the last repaint (without the caption).
    const PreviewImage& image() const { return m_image; }
    // Counts the repaints that made a picture.
    uint64_t repaintCount() const { return m_repaintCount; }
    // The renderer, for what it counts (its settings are set through the
    // commands below). Its magnification outlives new and opened documents.
    const PointSplatRenderer& renderer() const { return m_renderer; }

    // ---- Commands ---------------------------------------------------------------
    // Repaints the preview from the host's last section; nothing while not
    // editable or without a section.
    void repaint();
    // The views' home position: continuous mode ("R"), nothing rotating,
    // angles 180, 90, 0; repaints. The rotate buttons' down states stay.
    void resetView();
    // The rotate buttons of one axis pop up.
    void releaseUpDownButtons();
    void releaseLeftRightButtons();
    // "Hole fix" (on at start) and "Centre on Model" (off at start: the
    // renderer turns the model about its grid's centre); each repaints.
    void toggleHoleFix();
    void toggleCentreOnModel();
    // "Show All Sections" on or off; repaints.
    void toggleShowAllSections();
    // "Lighting": the renderer's light; repaints.
    void setLighting(PreviewLighting Lighting);
    // "Remap Colour": paints colours 16..31 in that player's ramp
    // (RemapColour.h); repaints.
    void setRemapColour(RemapColour Colour);
    // With lighting, shade by each cell's own normal byte (a VXL file's
    // normals) rather than the computed one; repaints.
    void setOwnNormals(bool Own);
    // The magnification panel opens or closes; a click elsewhere on the
    // rotation controls closes it.
    void toggleMagnifierPanel();
    void hideMagnifierPanel();
    // Continuous rotation ("R") or one step a click ("N").
    void toggleRotateMode();
    void rotateDown();
    void rotateUp();
    void rotateLeft();
    void rotateRight();
    // PreviewTimer's 100 ms: one step of every continuous rotation (none while
    // "Game View" is on).
    void tick();
    // 1x .. 4x: repaints and closes the magnification panel.
    void setMagnification(double Value);

    // "Game View" on or off (the host hears of it); the map's cells on its
    // ground; the facing and the rate the frames play at. Each repaints when
    // the picture changed. The motion frame shown is the host's
    // (gameSections).
    void toggleGameView();
    void toggleGameGrid();
    void setGameFacing(int32_t Facing);
    void turnGameFacing(int32_t Facings);
    void setGamePlayRate(int32_t Rate);

    // ---- The mouse over PreviewBox ----------------------------------------------------
    // A left-button drag turns the model: each pixel to the right turns it one
    // kDragDegreesPerPixel right (angleY up, as "Rotate Right"), each pixel
    // down one down (angleX down, as "Rotate Down"); about its centre when
    // "Centre on Model" is on. Nothing while not editable. Other rotations
    // and the buttons' states are left as they are.
    static constexpr int32_t kDragDegreesPerPixel = 1;
    void dragStart(int32_t X, int32_t Y);
    void dragTo(int32_t X, int32_t Y);
    void dragEnd();
    bool dragging() const { return m_dragging || m_game.dragging(); }
    // The wheel: Steps notches through the magnifications 1x, 2x, 3x, 4x
    // (positive: larger), stopping at either end; repaints when it changed.
    // While "Game View" is on, dragging turns the unit in whole facings and
    // the wheel steps the game view's magnification (GameViewControls.h);
    // the preview's angles and magnification stay as they are.
    void stepMagnification(int Steps);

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

private:
    // A click on a rotate button of one axis (Partner: the other button of
    // the pair); Code is its direction, SingleStep its change of Angle.
    void rotateButton(RotateButton Button, RotateButton Partner, bool& Rotating, uint8_t& Direction,
                      uint8_t Code, int32_t& Angle, int32_t SingleStep);
    void preset(int32_t X, int32_t Y, int32_t Z);

    IPreviewHost& m_host;
    PointSplatRenderer m_renderer;
    bool m_showAllSections = false;
    AllSectionsRenderer m_allSections;
    std::vector<PlacedSection> m_placed; // kept from repaint to repaint
    GameViewControls m_game;
    std::vector<GameSection> m_gameSections; // kept from repaint to repaint
    // Paints the game view; false when the host has nothing to place.
    bool repaintGameView(const ColourTable& Palette);
    int32_t m_angleX = 0;
    int32_t m_angleY = 0;
    int32_t m_angleZ = 0;
    bool m_continuous = false;
    bool m_singleStepChosen = false;
    bool m_rotatingX = false;
    bool m_rotatingY = false;
    uint8_t m_directionX = 0;
    uint8_t m_directionY = 0;
    // Down states by RotateButton.
    std::array<bool, 4> m_buttonDown{};
    bool m_magnifierPanelShown = false;
    bool m_holeFix = true;
    RemapColour m_remap = RemapColour::Off;
    // The host's palette with the remap colour applied, made at each repaint.
    ColourTable m_remapped{};
    std::string m_stepText = "10";
    bool m_dragging = false;
    int32_t m_dragX = 0;
    int32_t m_dragY = 0;
    int32_t m_viewWidth = 0;
    int32_t m_viewHeight = 0;
    PreviewImage m_image;
    uint64_t m_repaintCount = 0;
};
