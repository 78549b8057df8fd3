#include "EditorCore.h"

#include "HvaFile.h"
#include "PaletteFile.h"
#include "PaletteLocation.h"
#include "ProjectFile.h"
#include "ProjectStorage.h"
#include "SafeSave.h"
#include "TempFile.h"

#include <Errors.h>
#include <VoxelView.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

// A failure the model reports as a "Debug:" box.
class DebugFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command that stops after it has told the user why.
class CommandStopped : public std::exception {};

const PaletteColour kNavy{0, 0, 128};
const PaletteColour kYellow{255, 255, 0};

std::string boxSizeText(int32_t width, int32_t height, int32_t depth) {
    return "Width:" + std::to_string(width) + " Height:" + std::to_string(height) +
           " Depth:" + std::to_string(depth);
}

} // namespace

TVoxelSection* EditorCore::PreviewHost::SelectLastSection() {
    if (!m_core.Voxel || m_core.Voxel->Sections.empty())
        return nullptr;
    m_core.CurrentSection = m_core.Voxel->Sections.back().get();
    return m_core.CurrentSection;
}

EditorCore::EditorCore(EditorDialogs& dialogs) : m_dialogs(dialogs) {
    FormCreate();
}

EditorCore::~EditorCore() = default;

template <typename Command> void EditorCore::runCommand(Command&& command) {
    try {
        command();
    } catch (const CommandStopped&) {
    } catch (const DebugFailure& failure) {
        m_dialogs.showDebugMessage(failure.what());
    } catch (const std::bad_alloc&) {
        m_dialogs.showErrorReport("Out of memory");
    } catch (const std::exception& error) {
        m_dialogs.showErrorReport(error.what());
    }
    notify(EditorChange::Controls);
}

void EditorCore::notify(EditorChange change) {
    switch (change) {
    case EditorChange::Views:
        ++m_repaints.Views;
        break;
    case EditorChange::Preview:
        ++m_repaints.Preview;
        break;
    case EditorChange::Palette:
        ++m_repaints.Palette;
        break;
    case EditorChange::Controls:
        ++m_repaints.Controls;
        break;
    }
    if (m_listener)
        m_listener(change);
}

void EditorCore::setChangeListener(std::function<void(EditorChange)> listener) {
    m_listener = std::move(listener);
}

void EditorCore::repaintPalette() {
    notify(EditorChange::Palette);
}

// ---- Start-up and editable state ------------------------------------------

void EditorCore::FormCreate() {
    SetIsEditable(false);
    Voxel = std::make_unique<TVoxel>();
    m_startupSection = std::make_unique<TVoxelSection>();
    CurrentSection = m_startupSection.get();
    SetActiveColour(16);
    Controls.Caption = "Kvadrel";
    Dragging = false;
    notify(EditorChange::Controls);
}

void EditorCore::setProgramDirectory(const std::string& directory) {
    m_programDirectory = directory;
}

std::string EditorCore::programDirectory() const {
    if (!m_programDirectory.empty())
        return m_programDirectory;
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationDirPath().toStdString();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().isEmpty()
               ? QDir::currentPath().toStdString()
               : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
                     .absolutePath()
                     .toStdString();
}

void EditorCore::FormShow() {
    runCommand([&] {
        if (const std::optional<std::string> path = findPaletteFile(programDirectory())) {
            loadPalette(*path);
        } else {
            MessageBoxRequest request;
            request.Text = "morkaii.vpal Not found";
            request.Caption = "MORKA II ERROR";
            request.OwnedByWindow = false;
            m_dialogs.showMessageBox(request);
        }
        for (PanelBackgroundState* panel :
             {&Controls.MainPanel, &Controls.LeftViews, &Controls.RightViews}) {
            panel->SystemColour = false;
            panel->Colour = Palette[kBackgroundEntry];
        }
    });
}

void EditorCore::SetIsEditable(bool Value) {
    IsEditable = Value;
    repaintPalette();
    if (Value) {
        for (CaptionLabelState* label :
             {&Controls.lbltools, &Controls.lblrot, &Controls.lblPalette}) {
            label->SystemColours = false;
            label->Background = kNavy;
            label->Text = kYellow;
        }
        SetActiveColour(ActiveColour);
        repaintPalette();
    }
    Controls.SpeedButton1.Enabled = Value;
    Controls.SpeedButton14.Enabled = Value;
    Controls.btn3DRotateX.Enabled = Value;
    Controls.btn3DRotateY.Enabled = Value;
    Controls.btn3DRotateX2.Enabled = Value;
    Controls.btn3DRotateY2.Enabled = Value;
    Controls.spin3Djmp.Enabled = Value;
    Controls.Timer1Enabled = Value;
    Preview.Enabled = Value;
    Controls.Save1.Enabled = Value;
    Controls.SaveAs1.Enabled = Value;
    Controls.Export1.Enabled = Value;
    Controls.SpeedButton2.Enabled = Value;
    Controls.SpeedButton3.Enabled = Value;
    Controls.SpeedButton4.Enabled = Value;
    Controls.SpeedButton5.Enabled = Value;
    Controls.ComboBox1.Enabled = Value;
    updateUndoControls();
    notify(EditorChange::Controls);
}

void EditorCore::ResetAfterLoad() {
    TVoxelSection& section = *CurrentSection;
    for (TViewport& viewport : section.Viewport)
        viewport.Zoom = 4;
    section.SetX(section.Tailer.XSize);
    section.SetY(section.Tailer.YSize);
    section.SetZ(section.Tailer.ZSize);
    for (auto& view : section.Views)
        if (view)
            view->SetDir(1);
    SetActiveColour(16);
    BoxDefined = false;
    // A loaded project starts a history of its own.
    m_undo.clear();
    updateUndoControls();
}

// ---- Palette ----------------------------------------------------------------

void EditorCore::loadPalette(const std::string& fileName) {
    PaletteKey = kPaletteKey;
    const std::vector<uint8_t> bytes = readFilePrefix(fileName, kPaletteFileSize);
    switch (readPaletteFile(bytes.data(), bytes.size(), Palette)) {
    case PaletteReadStatus::Ok:
        break;
    case PaletteReadStatus::InvalidKey: {
        MessageBoxRequest request;
        request.Text = "Error: Invalid Palette Key";
        request.Caption = "Palette File Error";
        m_dialogs.showMessageBox(request);
        break;
    }
    case PaletteReadStatus::Truncated:
        repaintPalette();
        throw IoError("The palette file \"" + fileName + "\" ends before its " +
                      std::to_string(kPaletteEntries) + " colours");
    }
    repaintPalette();
}

bool EditorCore::LoadPaletteFromFile(const std::string& FileName) {
    bool loaded = false;
    runCommand([&] {
        const PaletteTable before = Palette;
        loadPalette(FileName);
        loaded = true;
        (void)before;
    });
    return loaded;
}

void EditorCore::SetActiveColour(int32_t Index) {
    ActiveColour = Index;
    const PaletteColour colour = Index >= 0 && Index < static_cast<int32_t>(kPaletteEntries)
                                     ? Palette[static_cast<std::size_t>(Index)]
                                     : PaletteColour{};
    Controls.pnlActiveColour = IsEditable ? colour : GreyColour(colour);
    Controls.lblActiveColour = activeColourLabel(Index);
    repaintPalette();
}

void EditorCore::cnvPaletteMouseUp(int32_t X, int32_t Y, int32_t panelWidth, int32_t panelHeight) {
    if (!IsEditable)
        return;
    SetActiveColour(palettePickIndex(X, Y, panelWidth, panelHeight));
    notify(EditorChange::Controls);
}

PaletteColour EditorCore::paletteCellColour(int index) const {
    const PaletteColour colour = Palette[static_cast<std::size_t>(std::clamp(index, 0, 255))];
    return IsEditable ? colour : GreyColour(colour);
}

// ---- Repaints -----------------------------------------------------------------

void EditorCore::RefreshViews() {
    if (!IsEditable)
        return;
    TVoxelSection& section = *CurrentSection;
    for (auto& view : section.Views)
        if (view)
            view->Refresh();
    // Painting a view puts the cursor on the last slice of every axis, where
    // the next refresh starts its rays.
    section.SetX(section.Tailer.XSize);
    section.SetY(section.Tailer.YSize);
    section.SetZ(section.Tailer.ZSize);
    notify(EditorChange::Views);
}

void EditorCore::RefreshAll() {
    if (!IsEditable)
        return;
    RefreshViews();
    Refresh3D();
}

void EditorCore::Refresh3D() {
    Preview.Refresh3D();
    if (IsEditable)
        notify(EditorChange::Preview);
}

void EditorCore::Refresh3DView() {
    Preview.Refresh3DView();
    if (IsEditable)
        notify(EditorChange::Preview);
}

void EditorCore::view3d_btn_resetx() {
    Preview.view3d_btn_resetx();
    notify(EditorChange::Controls);
}

void EditorCore::view3d_btn_resety() {
    Preview.view3d_btn_resety();
    notify(EditorChange::Controls);
}

// ---- Cubes --------------------------------------------------------------------------

void EditorCore::buildvxl() {
    TVoxelSection& section = *CurrentSection;
    struct CubeRun {
        int32_t minX, maxX, minY, maxY, minZ, maxZ;
        uint32_t packed;
    };
    std::vector<CubeRun> runs;
    runs.reserve(static_cast<std::size_t>(std::max(Project.Count, 0)));
    bool allInside = true;
    for (int32_t i = 1; i <= Project.Count; ++i) {
        const TCube& cube = Project.Cubes[static_cast<std::size_t>(i)];
        TUnpackedVoxel value;
        value.Colour = cube.Colour;
        value.Used = cube.Draw;
        const CubeRun run{std::min(cube.X1, cube.X2),     std::max(cube.X1, cube.X2),
                          std::min(cube.Y1, cube.Y2),     std::max(cube.Y1, cube.Y2),
                          std::min(cube.Z1, cube.Z2),     std::max(cube.Z1, cube.Z2),
                          TVoxelSection::PackVoxel(value)};
        allInside = allInside && run.minX >= 0 && run.maxX < section.gridX() && run.minY >= 0 &&
                    run.maxY < section.gridY() && run.minZ >= 0 && run.maxZ < section.gridZ();
        runs.push_back(run);
    }

    if (!allInside) {
        // Cube after cube, cell by cell where a cube leaves the grid, so that
        // building stops at its first cell outside with the cells before it
        // written.
        section.Clear();
        for (const CubeRun& run : runs) {
            const TUnpackedVoxel value = TVoxelSection::UnpackVoxel(run.packed);
            const bool inside = run.minX >= 0 && run.maxX < section.gridX() && run.minY >= 0 &&
                                run.maxY < section.gridY() && run.minZ >= 0 &&
                                run.maxZ < section.gridZ();
            for (int32_t x = run.minX; x <= run.maxX; ++x)
                for (int32_t y = run.minY; y <= run.maxY; ++y) {
                    if (inside) {
                        section.fillColumn(x, y, run.minZ, run.maxZ, run.packed);
                        continue;
                    }
                    for (int32_t z = run.minZ; z <= run.maxZ; ++z)
                        section.SetVoxel(x, y, z, value);
                }
        }
        return;
    }

    if (runs.empty()) {
        section.Clear();
        return;
    }
    // Every cube inside: column by column. A cell ends with the value of the
    // last cube in list order that covers it, whichever order the cells are
    // written in, so each (x, y) column is stored once from the z-runs of the
    // cubes that cover it, in list order.
    std::vector<const CubeRun*> coverX;
    std::vector<ColumnRun> column;
    for (int32_t x = 0; x < section.gridX(); ++x) {
        coverX.clear();
        for (const CubeRun& run : runs)
            if (run.minX <= x && x <= run.maxX)
                coverX.push_back(&run);
        for (int32_t y = 0; y < section.gridY(); ++y) {
            column.clear();
            for (const CubeRun* run : coverX)
                if (run->minY <= y && y <= run->maxY)
                    column.push_back(ColumnRun{run->minZ, run->maxZ, run->packed});
            section.storeColumnRuns(x, y, column.data(), column.size());
        }
    }
}

bool EditorCore::boxInsideGrid() const {
    const TVoxelSectionTailer& tailer = CurrentSection->Tailer;
    return BoxMinX >= 0 && BoxMinY >= 0 && BoxMinZ >= 0 && BoxMaxX < tailer.XSize &&
           BoxMaxY < tailer.YSize && BoxMaxZ < tailer.ZSize && BoxMinX <= BoxMaxX &&
           BoxMinY <= BoxMaxY && BoxMinZ <= BoxMaxZ;
}

bool EditorCore::refuseBoxOutsideGrid() {
    if (boxInsideGrid())
        return false;
    MessageBoxRequest request;
    const TVoxelSectionTailer& tailer = CurrentSection->Tailer;
    request.Text = "The box reaches outside the " + std::to_string(tailer.XSize) + " x " +
                   std::to_string(tailer.YSize) + " x " + std::to_string(tailer.ZSize) +
                   " grid. Move it back inside before storing it as a cube.";
    request.Caption = "Kvadrel";
    request.Icon = MessageIcon::Warning;
    m_dialogs.showMessageBox(request);
    return true;
}

void EditorCore::emptyOutlines() {
    for (TTView& outline : Outlines.Views)
        outline.clear();
}

void EditorCore::setAllCursors(PointerShape shape) {
    Controls.Cursors.fill(shape);
}

void EditorCore::CreateCube1Click() {
    runCommand([&] {
        if (!IsEditable || !Controls.CreateCube1.Enabled || !Controls.CreateCube1.Visible)
            return;
        if (refuseBoxOutsideGrid())
            return;
        const TSVXL before = Project;
        Project.Count += 1;
        Project.Cubes.resize(static_cast<std::size_t>(Project.Count) + 1);
        TCube& cube = Project.Cubes[static_cast<std::size_t>(Project.Count)];
        cube = TCube{};
        cube.X1 = BoxMinX, cube.Y1 = BoxMinY, cube.Z1 = BoxMinZ;
        cube.X2 = BoxMaxX, cube.Y2 = BoxMaxY, cube.Z2 = BoxMaxZ;
        cube.Colour = static_cast<uint8_t>(ActiveColour & 0xFF);
        cube.Draw = Controls.SpeedButton4.Down ? 1 : 0;
        recordCubeChange(before);
        buildvxl();
        BoxDefined = false;
        emptyOutlines();
        Controls.CreateCube1.Enabled = false;
        setAllCursors(PointerShape::Arrow);
        RefreshAll();
    });
}

void EditorCore::SpeedButton3Click() {
    runCommand([&] {
        if (!IsEditable || !Controls.SpeedButton3.Enabled)
            return;
        Controls.SpeedButton3.Down = true;
        Controls.SpeedButton2.Down = false;
        CubeListState& list = Controls.ComboBox1;
        list.Visible = true;
        list.Items.clear();
        for (int32_t n = 1; n <= Project.Count; ++n)
            list.Items.push_back("Cube " + std::to_string(n));
        list.ItemIndex = list.Items.empty() ? -1 : 0;
        if (!list.Items.empty()) {
            Controls.EditCube1.Visible = true;
            Controls.CreateCube1.Visible = false;
            Controls.SpeedButton6.Visible = true;
            ComboBox1Change();
        } else {
            list.Visible = false;
            Controls.SpeedButton2.Down = true;
            Controls.SpeedButton3.Down = false;
            Controls.SpeedButton6.Visible = false;
            Controls.EditCube1.Visible = false;
            Controls.CreateCube1.Visible = true;
            Controls.CreateCube1.Enabled = false;
            BoxDefined = false;
            SelectedCube = 0;
            emptyOutlines();
            RefreshViews();
        }
    });
}

void EditorCore::ComboBox1Change() {
    const CubeListState& list = Controls.ComboBox1;
    if (!IsEditable || list.Items.empty() || Project.Count == 0)
        return;
    // Only an entry of the list selects a cube; anything else keeps the selection.
    if (list.ItemIndex < 0 || list.ItemIndex >= Project.Count)
        return;
    BoxDefined = true;
    Controls.EditCube1.Enabled = true;
    SelectedCube = list.ItemIndex + 1;
    const TCube& cube = Project.Cubes[static_cast<std::size_t>(SelectedCube)];
    Corner2X = cube.X1, Corner2Y = cube.Y1, Corner2Z = cube.Z1;
    Corner1X = cube.X2, Corner1Y = cube.Y2, Corner1Z = cube.Z2;
    normaliseBoxFromCorners();
    setDrawDown(cube.Draw != 0);
    SetActiveColour(cube.Colour);
    for (int view = 0; view < 3; ++view)
        Rectangle(BoxMinX, BoxMinY, BoxMinZ, BoxMaxX, BoxMaxY, BoxMaxZ, Outlines[view], view);
    RefreshViews();
    notify(EditorChange::Controls);
}

void EditorCore::selectCubeListEntry(int index) {
    Controls.ComboBox1.ItemIndex = index;
    runCommand([&] { ComboBox1Change(); });
}

void EditorCore::setDrawDown(bool draw) {
    Controls.SpeedButton4.Down = draw;
    Controls.SpeedButton5.Down = !draw;
    notify(EditorChange::Controls);
}

bool EditorCore::cubeSelected() const {
    return Controls.SpeedButton3.Down && SelectedCube >= 1 && SelectedCube <= Project.Count;
}

void EditorCore::EditCube1Click() {
    runCommand([&] {
        if (!IsEditable || !Controls.EditCube1.Visible || !Controls.EditCube1.Enabled ||
            !cubeSelected())
            return;
        if (refuseBoxOutsideGrid())
            return;
        const TSVXL before = Project;
        TCube& cube = Project.Cubes[static_cast<std::size_t>(SelectedCube)];
        cube.X1 = BoxMinX, cube.Y1 = BoxMinY, cube.Z1 = BoxMinZ;
        cube.X2 = BoxMaxX, cube.Y2 = BoxMaxY, cube.Z2 = BoxMaxZ;
        cube.Colour = static_cast<uint8_t>(ActiveColour & 0xFF);
        cube.Draw = Controls.SpeedButton4.Down ? 1 : 0;
        recordCubeChange(before);
        buildvxl();
        emptyOutlines();
        Controls.EditCube1.Enabled = false;
        setAllCursors(PointerShape::Arrow);
        Controls.ComboBox1.ItemIndex = SelectedCube - 1;
        ComboBox1Change();
        RefreshAll();
    });
}

void EditorCore::enterCubeModeState() {
    Controls.SpeedButton2.Down = true;
    Controls.SpeedButton3.Down = false;
    BoxDefined = false;
    SelectedCube = 0;
    Controls.ComboBox1.Visible = false;
    Controls.EditCube1.Visible = false;
    Controls.CreateCube1.Visible = true;
    Controls.CreateCube1.Enabled = false;
    Controls.SpeedButton6.Visible = false;
    setDrawDown(true);
    emptyOutlines();
    RefreshViews();
}

void EditorCore::SpeedButton2Click() {
    runCommand([&] {
        if (!IsEditable || !Controls.SpeedButton2.Enabled)
            return;
        enterCubeModeState();
    });
}

void EditorCore::SpeedButton6Click() {
    runCommand([&] {
        if (!IsEditable || !Controls.SpeedButton6.Visible || !cubeSelected())
            return;
        const TSVXL before = Project;
        auto& cubes = Project.Cubes;
        for (int32_t i = SelectedCube; i <= Project.Count - 1; ++i)
            cubes[static_cast<std::size_t>(i)] = cubes[static_cast<std::size_t>(i) + 1];
        Project.Count -= 1;
        cubes.resize(static_cast<std::size_t>(Project.Count) + 1);
        recordCubeChange(before);
        buildvxl();
        RefreshAll();
    });
    SpeedButton3Click();
}

// ---- Box drawing and handle dragging --------------------------------------------------

namespace {
int32_t& axisRef(int axis, int32_t& x, int32_t& y, int32_t& z) {
    return axis == 0 ? x : axis == 1 ? y : z;
}
} // namespace

void EditorCore::viewPixelToCell(int view, int32_t PX, int32_t PY, int32_t& I, int32_t& J) const {
    const TViewport& viewport = CurrentSection->Viewport[static_cast<std::size_t>(view)];
    const int32_t zoom = viewport.Zoom > 0 ? viewport.Zoom : 1;
    I = (PX - viewport.OffsetX) / zoom;
    J = (PY - viewport.OffsetY) / zoom;
}

void EditorCore::TranslateClick(int view, int32_t PX, int32_t PY, int32_t& X, int32_t& Y,
                                int32_t& Z) const {
    const TVoxelView& image = *CurrentSection->Views[static_cast<std::size_t>(view)];
    int32_t i = 0, j = 0;
    viewPixelToCell(view, PX, PY, i, j);
    i = std::clamp(i, 0, std::max(image.Width - 1, 0));
    j = std::clamp(j, 0, std::max(image.Height - 1, 0));
    image.TranslateNoDepth(i, j, X, Y, Z);
}

void EditorCore::TranslateClick2(int view, int32_t PX, int32_t PY, int32_t& X, int32_t& Y,
                                 int32_t& Z) const {
    const TVoxelView& image = *CurrentSection->Views[static_cast<std::size_t>(view)];
    int32_t i = 0, j = 0;
    viewPixelToCell(view, PX, PY, i, j);
    image.TranslateWithDepth(i, j, X, Y, Z);
}

void EditorCore::TranslateClick3(int view, int32_t PX, int32_t PY, int32_t& X, int32_t& Y,
                                 int32_t& Z) const {
    const TVoxelView& image = *CurrentSection->Views[static_cast<std::size_t>(view)];
    int32_t i = 0, j = 0;
    viewPixelToCell(view, PX, PY, i, j);
    i = std::clamp(i, 0, std::max(image.Width - 1, 0));
    j = std::clamp(j, 0, std::max(image.Height - 1, 0));
    image.TranslateWithDepth(i, j, X, Y, Z);
}

bool EditorCore::viewsReady(int view) const {
    return view >= 0 && view < 3 &&
           CurrentSection->Views[static_cast<std::size_t>(view)] != nullptr;
}

bool EditorCore::pointerInImage(int view, int32_t PX, int32_t PY) const {
    int32_t x = 0, y = 0, z = 0;
    TranslateClick2(view, PX, PY, x, y, z);
    return insideGrid(x, y, z);
}

bool EditorCore::insideGrid(int32_t x, int32_t y, int32_t z) const {
    const TVoxelSectionTailer& tailer = CurrentSection->Tailer;
    return x >= 0 && x < tailer.XSize && y >= 0 && y < tailer.YSize && z >= 0 && z < tailer.ZSize;
}

void EditorCore::normaliseBoxFromCorners() {
    BoxMinX = std::min(Corner1X, Corner2X), BoxMaxX = std::max(Corner1X, Corner2X);
    BoxMinY = std::min(Corner1Y, Corner2Y), BoxMaxY = std::max(Corner1Y, Corner2Y);
    BoxMinZ = std::min(Corner1Z, Corner2Z), BoxMaxZ = std::max(Corner1Z, Corner2Z);
}

void EditorCore::rebuildOutlines(int32_t X1, int32_t Y1, int32_t Z1, int32_t X2, int32_t Y2,
                                 int32_t Z2) {
    for (int view = 0; view < 3; ++view)
        Rectangle(X1, Y1, Z1, X2, Y2, Z2, Outlines[view], view);
}

BoxRanges EditorCore::boxRangesFromCorners(int view) const {
    int32_t u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    inPlane(view, Corner1X, Corner1Y, Corner1Z, u1, v1);
    inPlane(view, Corner2X, Corner2Y, Corner2Z, u2, v2);
    return BoxRanges{std::min(u1, u2), std::max(u1, u2), std::min(v1, v2), std::max(v1, v2)};
}

BoxRanges EditorCore::boxRangesFromBox(int view) const {
    BoxRanges box;
    inPlane(view, BoxMinX, BoxMinY, BoxMinZ, box.MinU, box.MinV);
    inPlane(view, BoxMaxX, BoxMaxY, BoxMaxZ, box.MaxU, box.MaxV);
    return box;
}

void EditorCore::storeBoxRanges(int view, const BoxRanges& box) {
    switch (view) {
    case 0:
        BoxMinY = box.MinU, BoxMaxY = box.MaxU, BoxMinZ = box.MinV, BoxMaxZ = box.MaxV;
        break;
    case 1:
        BoxMinX = box.MinU, BoxMaxX = box.MaxU, BoxMinZ = box.MinV, BoxMaxZ = box.MaxV;
        break;
    default:
        BoxMinX = box.MinU, BoxMaxX = box.MaxU, BoxMinY = box.MinV, BoxMaxY = box.MaxV;
        break;
    }
}

void EditorCore::ViewMouseDown(int view, MouseButton Button, int32_t X, int32_t Y) {
    if (!IsEditable || BoxDefined || !viewsReady(view))
        return;
    const int depthAxis = CurrentSection->Views[static_cast<std::size_t>(view)]->GetOrient();
    // The clamped cell, with 0 on the view's depth axis, anchors the box.
    TranslateClick3(view, X, Y, Corner2X, Corner2Y, Corner2Z);
    axisRef(depthAxis, Corner2X, Corner2Y, Corner2Z) = 0;
    Corner1X = Corner2X, Corner1Y = Corner2Y, Corner1Z = Corner2Z;
    // The moving corner starts on the last slice, so the box spans the depth.
    TranslateClick2(view, X, Y, Corner2X, Corner2Y, Corner2Z);
    if (!insideGrid(Corner2X, Corner2Y, Corner2Z) || Button != MouseButton::Left)
        return;
    Dragging = true;
    Controls.CreateCube1.Enabled = true;
    ViewMouseMove(view, X, Y);
}

void EditorCore::ViewMouseMove(int view, int32_t X, int32_t Y) {
    if (!IsEditable || !viewsReady(view) || !pointerInImage(view, X, Y))
        return;
    UpdateStatus(X, Y);
    if (Dragging) {
        int32_t x = 0, y = 0, z = 0;
        TranslateClick(view, X, Y, x, y, z);
        const int depthAxis = CurrentSection->Views[static_cast<std::size_t>(view)]->GetOrient();
        if (depthAxis != 0)
            Corner2X = x;
        if (depthAxis != 1)
            Corner2Y = y;
        if (depthAxis != 2)
            Corner2Z = z;
        rebuildOutlines(Corner1X, Corner1Y, Corner1Z, Corner2X, Corner2Y, Corner2Z);
        RefreshViews();
        normaliseBoxFromCorners();
        UpdateStatus(X, Y);
    } else if (BoxDefined) {
        int32_t x = 0, y = 0, z = 0, u = 0, v = 0;
        TranslateClick2(view, X, Y, x, y, z);
        inPlane(view, x, y, z, u, v);
        Controls.Cursors[static_cast<std::size_t>(view) + 1] =
            HandleCursor(u, v, boxRangesFromCorners(view));
        UpdateStatus(X, Y);
    }
}

void EditorCore::ViewMouseUp(int view, MouseButton, int32_t X, int32_t Y) {
    if (!IsEditable || !Dragging || !viewsReady(view))
        return;
    int32_t x = 0, y = 0, z = 0;
    TranslateClick(view, X, Y, x, y, z);
    const int depthAxis = CurrentSection->Views[static_cast<std::size_t>(view)]->GetOrient();
    if (depthAxis != 0)
        Corner2X = x;
    if (depthAxis != 1)
        Corner2Y = y;
    if (depthAxis != 2)
        Corner2Z = z;
    RefreshViews();
    normaliseBoxFromCorners();
    Dragging = false;
    BoxDefined = true;
}

void EditorCore::ViewMouseDownSelect(int view, MouseButton Button, int32_t X, int32_t Y) {
    if (!BoxDefined || !viewsReady(view) || !pointerInImage(view, X, Y))
        return;
    int32_t x = 0, y = 0, z = 0, u = 0, v = 0;
    TranslateClick(view, X, Y, x, y, z);
    inPlane(view, x, y, z, u, v);
    GrabbedHandle = HandleAt(u, v, boxRangesFromBox(view));
    if (Button == MouseButton::Left && GrabbedHandle != 0) {
        Dragging = true;
        ViewMouseMoveSelect(view, X, Y);
    } else {
        Dragging = false;
    }
}

void EditorCore::ViewMouseMoveSelect(int view, int32_t X, int32_t Y) {
    if (!Dragging || !BoxDefined || !viewsReady(view))
        return;
    int32_t x = 0, y = 0, z = 0, u = 0, v = 0;
    TranslateClick(view, X, Y, x, y, z);
    inPlane(view, x, y, z, u, v);
    BoxRanges box = boxRangesFromBox(view);
    DragHandle(GrabbedHandle, u, v, box);
    storeBoxRanges(view, box);
    rebuildOutlines(BoxMinX, BoxMinY, BoxMinZ, BoxMaxX, BoxMaxY, BoxMaxZ);
    RefreshViews();
    UpdateStatus(X, Y);
}

void EditorCore::ViewMouseUpSelect(int view, MouseButton, int32_t X, int32_t Y) {
    if (!Dragging || !viewsReady(view))
        return;
    ViewMouseMoveSelect(view, X, Y);
    Corner2X = BoxMinX, Corner2Y = BoxMinY, Corner2Z = BoxMinZ;
    Corner1X = BoxMaxX, Corner1Y = BoxMaxY, Corner1Z = BoxMaxZ;
    normaliseBoxFromCorners();
    RefreshViews();
    Dragging = false;
}

void EditorCore::viewMouseDown(int view, MouseButton Button, int32_t X, int32_t Y) {
    if (view < 0 || view > 2)
        return;
    runCommand([&] {
        if (BoxDefined)
            ViewMouseDownSelect(view, Button, X, Y);
        else
            ViewMouseDown(view, Button, X, Y);
    });
}

void EditorCore::viewMouseMove(int view, int32_t X, int32_t Y) {
    if (view < 0 || view > 2)
        return;
    runCommand([&] {
        if (BoxDefined && Dragging)
            ViewMouseMoveSelect(view, X, Y);
        else
            ViewMouseMove(view, X, Y);
    });
}

void EditorCore::viewMouseUp(int view, MouseButton Button, int32_t X, int32_t Y) {
    if (view < 0 || view > 2)
        return;
    runCommand([&] {
        if (BoxDefined && Dragging)
            ViewMouseUpSelect(view, Button, X, Y);
        else
            ViewMouseUp(view, Button, X, Y);
    });
}

void EditorCore::View1MouseDown(MouseButton Button, int32_t X, int32_t Y) {
    viewMouseDown(0, Button, X, Y);
}
void EditorCore::View2MouseDown(MouseButton Button, int32_t X, int32_t Y) {
    viewMouseDown(1, Button, X, Y);
}
void EditorCore::View3MouseDown(MouseButton Button, int32_t X, int32_t Y) {
    viewMouseDown(2, Button, X, Y);
}
void EditorCore::View1MouseMove(int32_t X, int32_t Y) {
    viewMouseMove(0, X, Y);
}
void EditorCore::View2MouseMove(int32_t X, int32_t Y) {
    viewMouseMove(1, X, Y);
}
void EditorCore::View3MouseMove(int32_t X, int32_t Y) {
    viewMouseMove(2, X, Y);
}
void EditorCore::View1MouseUp(MouseButton Button, int32_t X, int32_t Y) {
    viewMouseUp(0, Button, X, Y);
}
void EditorCore::View2MouseUp(MouseButton Button, int32_t X, int32_t Y) {
    viewMouseUp(1, Button, X, Y);
}
void EditorCore::View3MouseUp(MouseButton Button, int32_t X, int32_t Y) {
    viewMouseUp(2, Button, X, Y);
}

void EditorCore::UpdateStatus(int32_t X, int32_t Y) {
    const bool point = BoxMinX == BoxMaxX && BoxMinY == BoxMaxY && BoxMinZ == BoxMaxZ;
    Controls.StatusPanels[0] =
        point ? std::string()
              : boxSizeText(BoxMaxY - BoxMinY + 1, BoxMaxZ - BoxMinZ + 1, BoxMaxX - BoxMinX + 1);
    Controls.StatusPanels[1] = "X:" + std::to_string(X) + " Y:" + std::to_string(Y);
}

void EditorCore::ClearStatus() {
    Controls.StatusPanels[0].clear();
    Controls.StatusPanels[1].clear();
}

// ---- Project files, New, Open, Save, exports ----------------------------------------------

void EditorCore::setTitleFromFileName() {
    Controls.Caption = "Kvadrel - " + FileName;
}

void EditorCore::pointAtFirstSection() {
    CurrentSection =
        Voxel->Sections.empty() ? m_startupSection.get() : Voxel->Sections.front().get();
}

void EditorCore::OpenVoxelFile(const std::string& Path) {
    runCommand([&] { openVoxelFileBody(Path); });
}

void EditorCore::openVoxelFileBody(const std::string& Path) {
    FileName = Path;
    setTitleFromFileName();
    const VxlResult loaded = Voxel->LoadFromFile(Path);
    pointAtFirstSection();
    if (loaded.DebugFailure)
        throw DebugFailure(loaded.ErrorText);
    if (Voxel->IsLoaded())
        SetIsEditable(true);
    Refresh3DView();
    ResetAfterLoad();
    RefreshViews();
}

void EditorCore::CreateNewVoxel() {
    LoadTemplate([&](const std::string& path) { openVoxelFileBody(path); });
    FileName = kUnnamedProject;
    setTitleFromFileName();
    CurrentSection->Clear();
    const TVoxelSectionTailer& tailer = CurrentSection->Tailer;
    const NewVoxelDialogResult answer =
        m_dialogs.showNewVoxelDialog(tailer.XSize, tailer.YSize, tailer.ZSize);
    const auto valid = [](int32_t size) { return size >= 1 && size <= 255; };
    if (answer.Changed && valid(answer.SizeX) && valid(answer.SizeY) && valid(answer.SizeZ)) {
        SetIsEditable(false);
        CurrentSection->Resize(answer.SizeX, answer.SizeY, answer.SizeZ);
        SetIsEditable(true);
    }
    setTitleFromFileName();
    view3d_btn_resetx();
    view3d_btn_resety();
    repaintPalette();
    ResetAfterLoad();
    RefreshAll();
}

void EditorCore::Open1Click() {
    runCommand([&] {
        emptyOutlines();
        BoxMinX = BoxMinY = BoxMinZ = 0;
        BoxMaxX = BoxMaxY = BoxMaxZ = 0;
        ClearStatus();
        // Back to Cube Mode: the cube list is about to be emptied.
        enterCubeModeState();
        CreateNewVoxel();
        Project.Count = 0;
        Project.Cubes.clear();
        buildvxl();
        RefreshAll();
    });
}

void EditorCore::Open2Click() {
    FileDialogRequest request;
    request.Filter = kProjectFilter;
    const std::optional<std::string> path = m_dialogs.chooseOpenFile(request);
    if (!path)
        return;
    openProject(*path);
}

bool EditorCore::openProject(const std::string& path) {
    bool opened = false;
    runCommand([&] {
        std::vector<uint8_t> bytes;
        try {
            bytes = readProjectBytes(path);
        } catch (const IoError& error) {
            throw IoError("Could not open the project \"" + path + "\": " + error.what());
        }
        openProjectBody(path, bytes);
        opened = true;
    });
    return opened;
}

bool EditorCore::openProjectBytes(const std::string& path, std::span<const uint8_t> bytes) {
    bool opened = false;
    runCommand([&] {
        openProjectBody(path, bytes);
        opened = true;
    });
    return opened;
}

void EditorCore::openProjectBody(const std::string& path, std::span<const uint8_t> bytes) {
    // Everything is read and checked before the current project changes.
    ProjectFileContents contents;
    std::string problem;
    if (!readProjectFile(bytes.data(), bytes.size(), contents, problem))
        throw IoError("Could not open the project \"" + path + "\": " + problem);
    auto document = std::make_unique<TVoxel>();
    VxlResult loaded;
    LoadTemplate([&](const std::string& file) { loaded = document->LoadFromFile(file); });
    if (loaded.DebugFailure)
        throw DebugFailure(loaded.ErrorText);
    if (!document->IsLoaded() || document->Sections.empty())
        throw IoError("The built-in template could not be loaded");

    SetIsEditable(false);
    FileName = path;
    enterCubeModeState();
    Project = std::move(contents.Project);
    Voxel = std::move(document);
    pointAtFirstSection();
    CurrentSection->Tailer.XSize = contents.XSize;
    CurrentSection->Tailer.YSize = contents.YSize;
    CurrentSection->Tailer.ZSize = contents.ZSize;
    CurrentSection->Resize(contents.XSize, contents.YSize, contents.ZSize);
    emptyOutlines();
    ClearStatus();
    BoxMinX = BoxMinY = BoxMinZ = 0;
    BoxMaxX = BoxMaxY = BoxMaxZ = 0;
    buildvxl();
    setTitleFromFileName();
    if (Voxel->IsLoaded())
        SetIsEditable(true);
    Refresh3DView();
    ResetAfterLoad();
    RefreshViews();
}

void EditorCore::writeProjectTo(const std::string& path) {
    const TVoxelSectionTailer& tailer = Voxel->Sections.front()->Tailer;
    const std::vector<uint8_t> bytes =
        writeProjectFile(Project, tailer.XSize, tailer.YSize, tailer.ZSize);
    safeSave(QString::fromStdString(path), bytes);
}

void EditorCore::Save1Click() {
    bool saveAs = false;
    runCommand([&] {
        if (!IsEditable || Voxel->Sections.empty())
            return;
        if (FileName == kUnnamedProject) {
            saveAs = true;
            return;
        }
        if (QFileInfo(QString::fromStdString(FileName)).isFile())
            writeProjectTo(FileName);
    });
    if (saveAs)
        SaveAs1Click();
}

void EditorCore::SaveAs1Click() {
    runCommand([&] {
        if (!IsEditable || Voxel->Sections.empty())
            return;
        FileDialogRequest request;
        request.Filter = kProjectFilter;
        request.DefaultSuffix = "svxl";
        const std::optional<std::string> path = m_dialogs.chooseSaveFile(request);
        if (!path)
            return;
        writeProjectTo(*path);
        FileName = *path;
        setTitleFromFileName();
    });
}

void EditorCore::exportCommand(uint8_t normalsType) {
    if (!IsEditable)
        return;
    FileDialogRequest request;
    request.Filter = kVoxelFilter;
    request.DefaultSuffix = "vxl";
    const std::optional<std::string> path = m_dialogs.chooseExportFile(request);
    if (!path)
        return;
    exportTo(*path, normalsType);
}

void EditorCore::iberianSunvxl1Click() {
    exportCommand(kNormalsTiberianSun);
}

void EditorCore::vxl1Click() {
    exportCommand(kNormalsRedAlert2);
}

bool EditorCore::exportTo(const std::string& path, uint8_t normalsType) {
    bool exported = false;
    runCommand([&] {
        if (Voxel->Sections.empty() || !Voxel->IsLoaded())
            throw IoError("There is no voxel to export");
        buildvxl();
        RefreshAll();
        Voxel->Sections.front()->Tailer.NormalsType = normalsType;
        if (const VxlResult saved = saveVoxelFile(*Voxel, QString::fromStdString(path)); !saved)
            throw DebugFailure(saved.ErrorText);
        exported = true;
    });
    return exported;
}

void EditorCore::hva1Click() {
    if (!IsEditable)
        return;
    FileDialogRequest request;
    request.Filter = kMotionFilter;
    request.DefaultSuffix = "hva";
    const std::optional<std::string> path = m_dialogs.chooseMotionFile(request);
    if (!path)
        return;
    exportMotionTo(*path);
}

bool EditorCore::exportMotionTo(const std::string& path) {
    bool exported = false;
    runCommand([&] {
        if (Voxel->Sections.empty() || !Voxel->IsLoaded())
            throw IoError("There is no voxel to export");
        std::vector<std::array<char, kHvaNameSize>> names;
        for (const auto& section : Voxel->Sections) {
            std::array<char, kHvaNameSize> name{};
            std::copy(std::begin(section->Header.Name), std::end(section->Header.Name),
                      name.begin());
            names.push_back(name);
        }
        safeSave(QString::fromStdString(path), writeIdentityHva(hvaNameForPath(path), names));
        exported = true;
    });
    return exported;
}

// ---- Undo and redo ------------------------------------------------------------------------

void EditorCore::recordCubeChange(const TSVXL& before) {
    m_undo.record(before, Project);
    updateUndoControls();
}

void EditorCore::updateUndoControls() {
    Controls.Undo1.Enabled = IsEditable && m_undo.canUndo();
    Controls.Redo1.Enabled = IsEditable && m_undo.canRedo();
}

void EditorCore::restoreCubes(TSVXL cubes) {
    Project = std::move(cubes);
    Dragging = false;
    updateUndoControls();
    // Every list in the history was built on this grid before, so it builds.
    buildvxl();
    enterCubeModeState();
    setAllCursors(PointerShape::Arrow);
    RefreshAll();
}

void EditorCore::Undo1Click() {
    runCommand([&] {
        if (!IsEditable)
            return;
        if (std::optional<TSVXL> cubes = m_undo.undo(Project))
            restoreCubes(std::move(*cubes));
    });
}

void EditorCore::Redo1Click() {
    runCommand([&] {
        if (!IsEditable)
            return;
        if (std::optional<TSVXL> cubes = m_undo.redo(Project))
            restoreCubes(std::move(*cubes));
    });
}
