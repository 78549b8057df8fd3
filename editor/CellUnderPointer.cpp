#include "CellUnderPointer.h"

#include <SliceView.h>

#include <cstddef>

namespace {

// Rounded towards minus infinity, so that the pixels left of or above the
// image never count as its first column or row.
int32_t floorDivide(int32_t value, int32_t divisor) {
    const int32_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

} // namespace

std::optional<CellUnderPointer> cellUnderPointer(const VoxelSection& section, int view, int32_t x,
                                                 int32_t y) {
    if (view < 0 || view >= kSliceViews)
        return std::nullopt;
    const SliceView* image = section.Views[static_cast<std::size_t>(view)].get();
    if (image == nullptr)
        return std::nullopt;
    const SliceViewport& viewport = section.Viewport[static_cast<std::size_t>(view)];
    const int32_t zoom = viewport.Zoom > 0 ? viewport.Zoom : 1;
    const int32_t column = floorDivide(x - viewport.OffsetX, zoom);
    const int32_t row = floorDivide(y - viewport.OffsetY, zoom);
    if (column < 0 || row < 0 || column >= image->Width || row >= image->Height ||
        image->Canvas.size() !=
            static_cast<std::size_t>(image->Width) * static_cast<std::size_t>(image->Height))
        return std::nullopt;

    CellUnderPointer cell;
    image->translateWithDepth(column, row, cell.X, cell.Y, cell.Z);
    const ViewPixel& pixel = image->pixel(column, row);
    if (pixel.Value != kNoHit) {
        // The ray stopped at the cell it shows.
        int32_t& along = image->Orient == 0 ? cell.X : image->Orient == 1 ? cell.Y : cell.Z;
        along = pixel.Depth;
        cell.Colour = pixel.Value;
    }
    return cell;
}

std::string cellUnderPointerText(const std::optional<CellUnderPointer>& cell) {
    if (!cell)
        return {};
    std::string text = "Cell " + std::to_string(cell->X) + ", " + std::to_string(cell->Y) + ", " +
                       std::to_string(cell->Z) + ": ";
    return text + (cell->Colour ? "colour " + std::to_string(*cell->Colour) : "empty");
}
