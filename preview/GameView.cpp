#include "GameView.h"

#include "ColumnMask.h"
#include "PreviewLighting.h"
#include "VoxelSection.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kLargestOffset = 1e9;

bool onPicture(double Column, double Row) {
    return std::fabs(Column) <= kLargestOffset && std::fabs(Row) <= kLargestOffset;
}

} // namespace

bool drawableSection(const PlacedSection& Section) {
    return placementOf(Section).Size[0] > 0;
}

CoveredRange coveredRange(double V, double Low, double High, int32_t Middle, int32_t Size) {
    const auto bound = [&](double Edge) {
        const double pixel = std::ceil(Edge - 0.5) + double(Middle);
        return int32_t(std::clamp(pixel, 0.0, double(Size)));
    };
    return {bound(V + Low), bound(V + High)};
}

GameFrame gameFrame(std::span<const GameSection> Sections, int32_t Magnification) {
    Sections = Sections.first(std::min(Sections.size(), kMaxShownSections));
    const double lightSlope = std::cos(kLightPitch * std::acos(-1.0) / 180) /
                              std::sin(kLightPitch * std::acos(-1.0) / 180);
    double largestScale = 0, radius = 0, height = 0, shadowRadius = 0;
    for (const GameSection& section : Sections) {
        const SectionPlacement p = placementOf(section.Placed);
        if (p.Size[0] == 0)
            continue;
        if (std::isfinite(p.Scale))
            largestScale = std::max(largestScale, p.Scale);
        for (int corner = 0; corner < 8; ++corner) {
            const std::array<double, 3> w =
                p.place((corner & 1) ? p.Size[0] : 0, (corner & 2) ? p.Size[1] : 0,
                        (corner & 4) ? p.Size[2] : 0);
            const double r = std::hypot(w[0], w[1]);
            if (!std::isfinite(r) || !std::isfinite(w[2]))
                continue;
            radius = std::max(radius, r);
            height = std::max(height, std::fabs(w[2]));
            shadowRadius = std::max(shadowRadius, r + std::fabs(w[2]) * lightSlope);
        }
    }
    GameFrame frame;
    const int32_t magnification = std::clamp(Magnification, 1, kMaxGameMagnification);
    frame.PixelsPerUnit = largestScale > 0 ? magnification / largestScale : magnification;
    const double sinP = cameraPitchSin(), cosP = cameraPitchCos();
    const double halfWidth = frame.PixelsPerUnit * std::max(radius, shadowRadius);
    const double halfHeight = frame.PixelsPerUnit * std::max(radius * sinP + height * cosP,
                                                             shadowRadius * sinP);
    const auto side = [](double Half) {
        const double whole = std::ceil(Half) + 1;
        const double limit = kMaxGameFrameSide / 2;
        return int32_t(2 * (std::isfinite(whole) ? std::min(whole, limit) : limit));
    };
    frame.Width = side(halfWidth);
    frame.Height = side(halfHeight);
    return frame;
}

struct GameView::Frame {
    GameFrame Size;
    GameCamera Camera;
    const ColourTable* Palette = nullptr;
    GameLook Look;
};

void GameView::drawSection(const Frame& F, const GameSection& Section) {
    const SectionPlacement p = placementOf(Section.Placed);
    if (p.Size[0] == 0)
        return;
    const VoxelSection& grid = *Section.Placed.Grid;
    const CellCovers covers = cellCovers(p, F.Camera);
    const std::span<const NormalVector> table = normalTableFor(F.Look.NormalsType);
    std::array<double, 256> brightness{};
    for (std::size_t n = 0; n < brightness.size(); ++n)
        brightness[n] = n < table.size() ? gameBrightness(p.Rotation, F.Look.Facing, table[n].X,
                                                          table[n].Y, table[n].Z)
                                         : kGameAmbient;
    std::vector<std::array<double, 3>> zTerms(std::size_t(p.Size[2]));
    for (int32_t z = 0; z < p.Size[2]; ++z)
        for (std::size_t i = 0; i < 3; ++i)
            zTerms[std::size_t(z)][i] = p.Rotation[i][2] * (p.Min[2] + z);

    const int32_t width = F.Size.Width, height = F.Size.Height;
    const int32_t middleX = width / 2, middleY = height / 2;
    const std::vector<ColumnMask>& masks = grid.usedMasks();
    const ColumnMask inside = lowBits(p.Size[2]);
    const auto maskAt = [&](int32_t X, int32_t Y) {
        const ColumnMask& m = masks[std::size_t(X) * std::size_t(grid.gridY()) + std::size_t(Y)];
        return ColumnMask{m[0] & inside[0], m[1] & inside[1], m[2] & inside[2], m[3] & inside[3]};
    };
    const GameCamera& camera = F.Camera;
    for (int32_t x = 0; x < p.Size[0]; ++x) {
        const double u0 = p.Min[0] + x;
        for (int32_t y = 0; y < p.Size[1]; ++y) {
            const ColumnMask used = maskAt(x, y);
            if (isZero(used))
                continue;
            const ColumnMask none{};
            const ColumnMask left = x > 0 ? maskAt(x - 1, y) : none;
            const ColumnMask right = x + 1 < p.Size[0] ? maskAt(x + 1, y) : none;
            const ColumnMask front = y > 0 ? maskAt(x, y - 1) : none;
            const ColumnMask back = y + 1 < p.Size[1] ? maskAt(x, y + 1) : none;
            const ColumnMask above = shiftDown(used, 1), below = shiftUp(used, 1);
            ColumnMask shown{};
            for (std::size_t i = 0; i < 4; ++i)
                shown[i] = used[i] &
                           ~(above[i] & below[i] & left[i] & right[i] & front[i] & back[i]);
            const double u1 = p.Min[1] + y;
            std::array<double, 3> column{};
            for (std::size_t i = 0; i < 3; ++i)
                column[i] = p.Rotation[i][0] * u0 + p.Rotation[i][1] * u1;
            for (std::size_t word = 0; word < 4; ++word)
                for (uint64_t bits = shown[word]; bits != 0; bits &= bits - 1) {
                    const int32_t z = int32_t(word * 64) + std::countr_zero(bits);
                    const std::array<double, 3>& term = zTerms[std::size_t(z)];
                    const std::array<double, 3> w{
                        p.Scale * ((column[0] + term[0]) + p.Translation[0]),
                        p.Scale * ((column[1] + term[1]) + p.Translation[1]),
                        p.Scale * ((column[2] + term[2]) + p.Translation[2])};
                    const std::size_t index = grid.cellIndex(x, y, z);
                    const uint32_t cell = grid.Data[index];
                    const uint8_t colour = uint8_t(cell >> 8);
                    ++CellsDrawn;
                    if (F.Look.Shadow && w[2] >= 0) {
                        const double s0 = mapRow(camera.Shadow[0], w);
                        const double s1 = mapRow(camera.Shadow[1], w);
                        if (onPicture(s0, s1)) {
                            const CoveredRange cols = coveredRange(
                                s0, covers.Shadow.Low[0], covers.Shadow.High[0], middleX, width);
                            const CoveredRange rows = coveredRange(
                                s1, covers.Shadow.Low[1], covers.Shadow.High[1], middleY, height);
                            for (int32_t r = rows.First; r < rows.End; ++r)
                                std::fill(m_shadow.begin() + std::ptrdiff_t(r) * width + cols.First,
                                          m_shadow.begin() + std::ptrdiff_t(r) * width + cols.End,
                                          uint8_t(1));
                        }
                    }
                    if (colour == 0)
                        continue;
                    const double v0 = mapRow(camera.Unit[0], w);
                    const double v1 = mapRow(camera.Unit[1], w);
                    const double depth = mapRow(camera.Unit[2], w);
                    if (!onPicture(v0, v1) || !std::isfinite(depth))
                        continue;
                    const CoveredRange cols =
                        coveredRange(v0, covers.Unit.Low[0], covers.Unit.High[0], middleX, width);
                    const CoveredRange rows =
                        coveredRange(v1, covers.Unit.Low[1], covers.Unit.High[1], middleY, height);
                    if (cols.First >= cols.End)
                        continue;
                    const uint8_t normal = Section.Normals ? Section.Normals[index] : uint8_t(cell);
                    const uint32_t shade =
                        packPixel(shadeColour((*F.Palette)[colour], brightness[normal]));
                    for (int32_t r = rows.First; r < rows.End; ++r) {
                        const std::size_t row = std::size_t(r) * std::size_t(width);
                        for (int32_t c = cols.First; c < cols.End; ++c)
                            if (depth >= m_depth[row + std::size_t(c)]) {
                                m_depth[row + std::size_t(c)] = depth;
                                m_colour[row + std::size_t(c)] = shade;
                            }
                    }
                }
        }
    }
}

void GameView::render(PreviewImage& Target, std::span<const GameSection> Sections,
                      const ColourTable& Palette, const GameLook& Look) {
    Sections = Sections.first(std::min(Sections.size(), kMaxShownSections));
    Frame frame;
    frame.Size = gameFrame(Sections, Look.Magnification);
    frame.Look = Look;
    frame.Look.Facing = wrappedFacing(Look.Facing);
    frame.Camera = gameCamera(frame.Look.Facing, frame.Size.PixelsPerUnit);
    frame.Palette = &Palette;
    const std::size_t pixels = std::size_t(frame.Size.Width) * std::size_t(frame.Size.Height);
    m_depth.assign(pixels, -std::numeric_limits<double>::infinity());
    m_colour.assign(pixels, 0);
    m_shadow.assign(pixels, 0);
    CellsDrawn = 0;
    for (const GameSection& section : Sections)
        drawSection(frame, section);
    Target.Width = frame.Size.Width;
    Target.Height = frame.Size.Height;
    Target.Pixels.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i)
        Target.Pixels[i] = m_colour[i] != 0 ? m_colour[i] : m_shadow[i] != 0 ? kShadowPixel : 0;
}

PreviewImage gameSheet(GameView& View, std::span<const GameSection> Sections,
                       const ColourTable& Palette, GameLook Look) {
    PreviewImage sheet;
    PreviewImage frame;
    for (int32_t facing = 0; facing < kGameFacings; ++facing) {
        Look.Facing = facing;
        View.render(frame, Sections, Palette, Look);
        if (facing == 0) {
            sheet.Width = frame.Width * kGameFacings;
            sheet.Height = frame.Height;
            sheet.Pixels.assign(std::size_t(sheet.Width) * std::size_t(sheet.Height), 0);
        }
        for (int32_t y = 0; y < frame.Height; ++y)
            std::copy_n(frame.Pixels.begin() + std::ptrdiff_t(y) * frame.Width, frame.Width,
                        sheet.Pixels.begin() + std::ptrdiff_t(y) * sheet.Width +
                            std::ptrdiff_t(facing) * frame.Width);
    }
    return sheet;
}

PreviewImage framedOver(const PreviewImage& Frame, int32_t Width, int32_t Height,
                        const Rgb& Background) {
    PreviewImage picture;
    picture.Width = std::max(Width, 0);
    picture.Height = std::max(Height, 0);
    picture.Pixels.assign(std::size_t(picture.Width) * std::size_t(picture.Height),
                          packPixel(Background));
    const int32_t left = picture.Width / 2 - Frame.Width / 2;
    const int32_t top = picture.Height / 2 - Frame.Height / 2;
    const auto blend = [](uint32_t Channel, uint32_t Under, uint32_t Alpha) {
        return (Channel * Alpha + Under * (255 - Alpha) + 127) / 255;
    };
    for (int32_t y = std::max(0, -top); y < Frame.Height && y + top < picture.Height; ++y)
        for (int32_t x = std::max(0, -left); x < Frame.Width && x + left < picture.Width; ++x) {
            const uint32_t pixel = Frame.pixel(x, y);
            const uint32_t alpha = pixel >> 24;
            const Rgb colour{uint8_t(blend((pixel >> 16) & 0xFF, Background.R, alpha)),
                              uint8_t(blend((pixel >> 8) & 0xFF, Background.G, alpha)),
                              uint8_t(blend(pixel & 0xFF, Background.B, alpha))};
            picture.Pixels[std::size_t(y + top) * std::size_t(picture.Width) +
                           std::size_t(x + left)] = packPixel(colour);
        }
    return picture;
}
