#pragma once

// The types and constants the editor's commands share.

#include "BoxTool.h"
#include "ControlState.h"
#include "EditorDialogs.h"
#include "GamePalette.h"
#include "GameViewNormals.h"
#include "MouseButton.h"
#include "Palette.h"
#include "PreviewController.h"
#include "RecentFiles.h"
#include "SliceViewPaint.h"
#include "UnsavedChanges.h"
#include "ViewNavigation.h"
#include "VoxelProject.h"

#include <VoxelSection.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class QMimeData;

// The About box's text: "Kvadrel <version>", what it is, the MIT licence and
// its copyright holders.
std::string aboutKvadrelText();

// What the window must repaint after a command.
enum class EditorChange : uint8_t {
    Views,   // the three slice views (images already rebuilt)
    Preview, // the 3-D preview
    Palette, // the palette panel
    Controls // some control's state changed
};

// How many times each repaint was asked for since creation.
struct RepaintCounters {
    uint64_t Views = 0;
    uint64_t Preview = 0;
    uint64_t Palette = 0;
    uint64_t Controls = 0;
};

// Cube Mode draws boxes and makes cubes of them; Edit Mode selects a cube
// of the list and changes or deletes it.
enum class EditorMode : uint8_t { Cube, Edit };

// The selected cube when none is.
inline constexpr int32_t kNoCube = -1;

inline constexpr char kUnnamedProject[] = "unnamed.svxl";
inline constexpr char kProjectFilter[] = "Kvadrel File|*.svxl";
inline constexpr char kVoxelFilter[] = "Voxel File|*.vxl";
// What File > "Import VXL..." lists: VXL and MagicaVoxel files.
inline constexpr char kImportFilter[] = "Voxel File|*.vxl *.vox";
inline constexpr char kMagicaVoxelFilter[] = "MagicaVoxel|*.vox";
inline constexpr char kMotionFilter[] = "Motion File|*.hva";
inline constexpr char kGamePaletteFilter[] = "Game Palette|*.pal";
