/*
 * Turns a pixel of a slice view into a grid cell with its colour, and that cell into status text.
 * The viewport gives the image cell and the image's translation gives the grid cell on the view's
 * slice; a hit then replaces the depth axis.
 */
#include "CellUnderPointer.h"

#include "ViewCell.h"

#include <SliceView.h>

#include <cstddef>

std::optional<CellUnderPointer> cellUnderPointer(const VoxelSection& section, int view, int32_t x,
                                                 int32_t y) {
    if (view < 0 || view >= kSliceViews)
        return std::nullopt;
    const SliceView* image = section.Views[static_cast<std::size_t>(view)].get();
    if (image == nullptr)
        return std::nullopt;
    const SliceViewport& viewport = section.Viewport[static_cast<std::size_t>(view)];
    const auto [column, row] = viewCellAt(viewport, x, y);
    // The canvas must hold exactly Width x Height pixels before pixel() is asked. Both factors are
    // widened first, so the product is not computed in 32 bits.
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
        // Orient 1 with Depth 12 sets Y to 12; X and Z stay as translated.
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
