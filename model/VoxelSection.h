#pragma once

#include "CellChanges.h"
#include "ColumnMask.h"
#include "SliceViews.h"
#include "VoxelRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class SliceView;

// One cell, unpacked. Packing counts any non-zero Used as used; unpacking
// gives Used 1 or 0.
struct UnpackedCell {
    uint8_t Colour = 0;
    uint8_t Normal = 0;
    uint8_t Extra = 0;
    uint8_t Used = 0;
};

// Where a view's image is drawn in its paint area, and the size of one cell.
struct SliceViewport {
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t Zoom = 0;
};

// Cells Z0..Z1 (inclusive) of one column holding Packed.
struct ColumnRun {
    int32_t Z0 = 0;
    int32_t Z1 = 0;
    uint32_t Packed = 0;
};

// Packed cell: bits 0..7 normal, 8..15 colour, bit 16 used, 24..31 extra.
// A cell is used exactly when bit 16 is set; the empty cell is 0.
inline constexpr uint32_t kUsedBit = 0x10000;

// One voxel object of a VXL model: a grid of packed cells, a cursor that
// picks one slice per axis, the section's file records, three slice views and
// one viewport per view.
//
// The grid is one contiguous block indexed [X][Y][Z] (z varies fastest). Its
// allocated extent (gridX/Y/Z) is what SetVoxel and GetVoxel check against; it
// equals the tailer's sizes except after a failed decode, which empties the
// grid but keeps the tailer as read. Cells change only through Resize, Clear,
// SetVoxel, fillColumn, storeColumnRuns and the decoder, so anything kept
// beside the grid can follow them.
//
// Beside the grid the section keeps, per (X, Y) column, a 256-bit mask of the
// z whose cell is used (usedMask). Resize, Clear, SetVoxel, fillColumn and
// storeColumnRuns keep it exact; allocateGrid (the decoder, which then writes
// Data directly) marks it stale and the next read rebuilds it from the cells. Code that writes Data
// directly in any other way calls cellsChanged() afterwards. The slice views
// cast their rays through these masks instead of cell by cell.
//
// The same writers report where cells changed (CellChanges.h): a box for
// SetVoxel, fillColumn and storeColumnRuns (only the cells that differ), a
// change of everything for the others and for cellsChanged(). The slice views
// and the preview read changesSince() to make again only what the changed
// cells show. Writes of the normal byte alone (the normal estimate, the
// export's normals) need not be reported: nothing made that way shows it.
//
// The section owns its views; each view refers back to it.
class VoxelSection {
public:
    VoxelSection();
    ~VoxelSection();
    VoxelSection(const VoxelSection&) = delete;
    VoxelSection& operator=(const VoxelSection&) = delete;

    std::vector<uint32_t> Data;
    int32_t CursorX = 0;
    int32_t CursorY = 0;
    int32_t CursorZ = 0;
    SectionHeader Header;
    SectionTailer Tailer;
    // By view index (SliceViews.h).
    std::array<std::unique_ptr<SliceView>, kSliceViews> Views;
    std::array<SliceViewport, kSliceViews> Viewport{};

    // Reallocates to X x Y x Z (each 1..255), keeping the overlap, then
    // stores the sizes, ResetTailer, CreateViews.
    void resizeGrid(int32_t X, int32_t Y, int32_t Z);
    // The same without views: the old ones are dropped and none are made
    // (for work that never shows the section).
    void resizeCells(int32_t X, int32_t Y, int32_t Z);
    // The records of an X x Y x Z section (sizes, ResetTailer) with no cells
    // and no views, for a writer that takes the cells from elsewhere.
    void sizeWithoutCells(int32_t X, int32_t Y, int32_t Z);
    // Every cell empty. The views keep their images.
    void clearCells();
    // Throw RangeError outside the allocated grid; nothing is stored or read.
    void setVoxel(int32_t X, int32_t Y, int32_t Z, const UnpackedCell& Value);
    UnpackedCell getVoxel(int32_t X, int32_t Y, int32_t Z) const;

    static uint32_t packVoxel(const UnpackedCell& Value);
    static UnpackedCell unpackVoxel(uint32_t Cell);

    // Clamp the cursor into 0..size-1 of the axis.
    void setX(int32_t X);
    void setY(int32_t Y);
    void setZ(int32_t Z);

    void resetTailerRecord();
    // Rebuilds the three views (direction 0), centres the cursor and resets
    // the viewports to offset 0, zoom 15.
    void createViews();

    // The tailer's size along axis 0 (X), 1 (Y) or 2 (Z).
    int32_t axisSize(int axis) const {
        return axis == 0 ? Tailer.XSize : axis == 1 ? Tailer.YSize : Tailer.ZSize;
    }
    // Allocated extent of Data.
    int32_t gridX() const { return m_gridX; }
    int32_t gridY() const { return m_gridY; }
    int32_t gridZ() const { return m_gridZ; }
    // Unchecked access for code that already knows the cell lies inside.
    std::size_t cellIndex(int32_t X, int32_t Y, int32_t Z) const {
        return (static_cast<std::size_t>(X) * static_cast<std::size_t>(m_gridY) +
                static_cast<std::size_t>(Y)) *
                   static_cast<std::size_t>(m_gridZ) +
               static_cast<std::size_t>(Z);
    }
    uint32_t cell(int32_t X, int32_t Y, int32_t Z) const { return Data[cellIndex(X, Y, Z)]; }
    bool isUsed(int32_t X, int32_t Y, int32_t Z) const { return (cell(X, Y, Z) & kUsedBit) != 0; }

    // Cells Z0..Z1 (inclusive) of column (X, Y) := Packed. Unchecked: the
    // caller has made sure the whole run lies inside the grid.
    void fillColumn(int32_t X, int32_t Y, int32_t Z0, int32_t Z1, uint32_t Packed);
    // Column (X, Y) := empty cells, then each run in turn (a later run wins
    // where runs overlap), composed in a buffer and stored once with its used
    // mask. Unchecked: every run lies inside 0..gridZ-1.
    void storeColumnRuns(int32_t X, int32_t Y, const ColumnRun* Runs, std::size_t Count);
    // The used-cell masks of all columns, [X][Y] (Y fastest), one per column
    // of the allocated grid; rebuilt here first when they are stale.
    const std::vector<ColumnMask>& usedMasks() const;
    const ColumnMask& usedMask(int32_t X, int32_t Y) const {
        return usedMasks()[static_cast<std::size_t>(X) * static_cast<std::size_t>(m_gridY) +
                           static_cast<std::size_t>(Y)];
    }
    // Data was written directly: the masks are rebuilt at their next read.
    void cellsChanged() {
        m_masksStale = true;
        m_changes.touchAll();
    }
    // Every cell is about to be written (a full build): reported as a change
    // of everything, so the writes need not say where they differ.
    void allCellsChanging() { m_changes.touchAll(); }
    // The cells changed since the reader's mark, which moves to the present
    // (CellChanges::since).
    std::optional<CellBox> changesSince(CellChangeMark& mark) const {
        return m_changes.since(mark);
    }
    // Whether the masks, as kept, agree with the cells (for tests).
    bool usedMasksMatchCells() const;

    // Reallocates the grid to the given extent, every cell empty, without
    // touching the tailer or the views (used by the decoder).
    void allocateGrid(int32_t X, int32_t Y, int32_t Z);
    // No cells at all (a failed decode).
    void releaseGrid();

private:
    void rebuildUsedMasks() const;
    ColumnMask& maskOf(int32_t X, int32_t Y) {
        return m_usedMasks[static_cast<std::size_t>(X) * static_cast<std::size_t>(m_gridY) +
                           static_cast<std::size_t>(Y)];
    }

    int32_t m_gridX = 0;
    int32_t m_gridY = 0;
    int32_t m_gridZ = 0;
    mutable std::vector<ColumnMask> m_usedMasks;
    std::vector<uint32_t> m_columnBuffer; // for storeColumnRuns
    mutable CellChanges m_changes;
    mutable bool m_masksStale = false;
};
