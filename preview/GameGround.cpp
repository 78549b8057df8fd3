#include "GameGround.h"

#include "GameCamera.h"

#include <algorithm>
#include <cmath>

PreviewImage groundPicture(int32_t Width, int32_t Height, const GameGround& Ground) {
    PreviewImage picture;
    picture.Width = std::max(Width, 0);
    picture.Height = std::max(Height, 0);
    picture.Pixels.assign(std::size_t(picture.Width) * std::size_t(picture.Height),
                          packPixel(Ground.Tone));
    if (!Ground.Grid || !(Ground.PixelsPerUnit > 0) || !std::isfinite(Ground.PixelsPerUnit))
        return picture;
    const double unit = Ground.PixelsPerUnit;
    const double period = 2 * kCellHalfDiagonal;
    const int32_t middleX = picture.Width / 2, middleY = picture.Height / 2;
    // The x of the picture's left and right edges, a pixel beyond each.
    const double lowX = (-middleX - 2) / unit, highX = (picture.Width - middleX + 2) / unit;
    const uint32_t line = packPixel(kGridTone);
    for (int32_t r = 0; r < picture.Height; ++r) {
        const double y = (r + 0.5 - middleY) / (unit * cameraPitchSin()); // on the ground
        uint32_t* row = picture.Pixels.data() + std::ptrdiff_t(r) * picture.Width;
        // x + y = c and x - y = c: the borders cross the row at x = c - y and c + y.
        for (const double shift : {-y, y}) {
            const double first = std::ceil((lowX - shift - kCellHalfDiagonal) / period);
            const double last = std::floor((highX - shift - kCellHalfDiagonal) / period);
            for (double k = first; k <= last; ++k) {
                const double x = unit * (kCellHalfDiagonal + period * k + shift) + middleX;
                // The pixels whose centres lie in [x - 1, x + 1).
                const int32_t begin = std::max(0, int32_t(std::ceil(x - 1.5)));
                const int32_t end = std::min(picture.Width, int32_t(std::ceil(x + 0.5)));
                std::fill(row + std::min(begin, end), row + end, line);
            }
        }
    }
    return picture;
}
