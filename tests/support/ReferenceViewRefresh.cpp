/*
 * Casts one ray per image cell through the section, starting on the cursor's slice and stepping
 * along the view axis until it meets a used cell or leaves the grid. Each cell keeps the depth
 * reached and the colour found, or kNoHit. The flips change only where a result is stored, not
 * which cells are read.
 */
#include "ReferenceViewRefresh.h"

#include "VoxelSection.h"

ReferenceViewImage referenceViewImage(const VoxelSection& section, const SliceView& view) {
    ReferenceViewImage image;
    const int orient = view.Orient;
    const int32_t sizes[3] = {section.Tailer.XSize, section.Tailer.YSize, section.Tailer.ZSize};
    image.Depth = orient == 0 ? section.CursorX : orient == 1 ? section.CursorY : section.CursorZ;
    image.Canvas.assign(
        static_cast<std::size_t>(view.Width) * static_cast<std::size_t>(view.Height), ViewPixel{});
    const bool flipColumns = orient == 0 ? view.FlipY : view.FlipX;
    const bool flipRows = orient == 2 ? view.FlipY : view.FlipZ;
    const auto read = [&](int32_t i, int32_t j, int32_t d) {
        if (orient == 0)
            return section.getVoxel(d, i, j);
        if (orient == 1)
            return section.getVoxel(i, d, j);
        return section.getVoxel(i, j, d);
    };
    for (int32_t i = 0; i < view.Width; ++i) {
        for (int32_t j = 0; j < view.Height; ++j) {
            int32_t d = image.Depth;
            bool hit = false;
            UnpackedCell voxel = read(i, j, d);
            for (;;) {
                if (voxel.Used != 0) {
                    hit = true;
                    break;
                }
                d += view.Dir == 0 ? 1 : -1;
                if (d < 0 || d > sizes[orient] - 1)
                    break;
                voxel = read(i, j, d);
            }
            const int32_t column = flipColumns ? view.Width - 1 - i : i;
            const int32_t row = flipRows ? view.Height - 1 - j : j;
            // Cells lie column after column: with Height 4, column 2 and row 1 give index 9.
            ViewPixel& pixel = image.Canvas[static_cast<std::size_t>(column) *
                                                static_cast<std::size_t>(view.Height) +
                                            static_cast<std::size_t>(row)];
            // After a miss d is already outside the grid: the axis size going up, or -1 going
            // down, stored as 255.
            pixel.Depth = static_cast<uint8_t>(d);
            pixel.Value = hit ? voxel.Colour : kNoHit;
        }
    }
    return image;
}
