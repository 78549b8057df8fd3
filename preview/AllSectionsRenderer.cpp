/*
 * Draws the used cells of several placed voxel sections as points of one picture. render() places
 * the sections, lets workers call drawColumns() on separate depth grids, merges these into the
 * first, and only then paints. A point travels as one 64-bit key, depth in the high half and
 * section and cell in the low half, so colours are looked up at painting time, from the key alone.
 * Depth buffers, section work and computed normals stay in the renderer between calls.
 */
#include "AllSectionsRenderer.h"

#include "BlockPainting.h"
#include "NormalEstimator.h"
#include "NormalTables.h"
#include "SectionNormals.h"
#include "ThreadSplit.h"
#include "VoxelSection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <optional>

namespace {

// The low 32 bits of a key: the "Hole fix" copy in bit 0, the cell's x, y, z
// in bits 1..8, 9..16, 17..24 and the section in bits 25..30, so that a later
// point has a larger number.
constexpr int kSectionShift = 25;
// Masks the section off a key's low half, leaving the cell's place and the copy bit.
constexpr uint32_t kCellBits = (uint32_t(1) << kSectionShift) - 1;

// A depth as the high 32 bits of a key: larger depths give larger numbers.
uint64_t depthBits(float Depth) {
    const uint32_t bits = std::bit_cast<uint32_t>(Depth + 0.0f); // -0 as +0
    // Raw float bits order wrongly as unsigned numbers when negative, so those are inverted and
    // the others get the top bit: -1 becomes 0x407FFFFF, 0 becomes 0x80000000 and 1 becomes
    // 0xBF800000.
    return (bits & 0x80000000u) != 0 ? ~bits : (bits | 0x80000000u);
}

// Rounds half to even as nearbyint does in the default rounding mode, for
// values within +-2^51.
inline double roundHalfEven(double Value) {
    constexpr double kShift = 6755399441055744.0; // 1.5 * 2^52
    // Doubles between 2^52 and 2^53 are whole numbers, so the addition itself drops the fraction:
    // 2.5 gives 2 and 3.5 gives 4. The two steps must not be folded into one by relaxed
    // floating-point settings.
    return (Value + kShift) - kShift;
}

// Farthest a point may lie from the picture's centre, in either direction; well within the range
// of roundHalfEven() and of the conversion to int64_t.
constexpr double kLargestOffset = 1e9;

} // namespace

// Halfway to the background, rounded down: 255 over 100 gives 177. The sums are ints, so they
// cannot wrap at 255.
Rgb dimmedColour(const Rgb& Colour, const Rgb& Background) {
    return Rgb{uint8_t((Colour.R + Background.R) / 2), uint8_t((Colour.G + Background.G) / 2),
               uint8_t((Colour.B + Background.B) / 2)};
}

// What the workers share while drawing; render() fills it before they start and they only read it.
struct AllSectionsRenderer::Frame {
    Frame(int32_t PictureWidth, int32_t PictureHeight)
        : Width(PictureWidth), Height(PictureHeight), HalfWidth(PictureWidth / 2),
          HalfHeight(PictureHeight / 2), Shape(PictureWidth + 2, PictureHeight + 1) {}

    int32_t Width, Height, HalfWidth, HalfHeight;
    DepthLayout Shape;
    // Zero when the magnification rounds to less than 1.
    int64_t BlockSize = 0;
    SectionsFrame Placing;
};

// Puts the used cells with x from FirstX up to, not including, EndX into Grid and returns how many
// it put. FirstX and EndX count from the section's own first column. It changes nothing but Grid,
// so workers with separate grids can run it at once.
int64_t AllSectionsRenderer::drawColumns(const Frame& F, const SectionWork& Section,
                                         DepthGrid& Grid, int32_t FirstX, int32_t EndX) const {
    const SectionPlacement& p = Section.Placement;
    const VoxelSection& grid = *Section.Grid;
    const std::vector<ColumnMask>& masks = grid.usedMasks();
    // Limits the walk to the placement's z size, for which ZTerms has entries.
    const ColumnMask inside = lowBits(p.Size[2]);
    const ViewMatrix& view = F.Placing.View;
    const std::array<double, 3>& centre = F.Placing.Centre;
    const std::array<double, 3>* zTerms = Section.ZTerms.data();
    int64_t drawn = 0;
    for (int32_t x = FirstX; x < EndX; ++x) {
        const double u0 = p.Min[0] + x;
        for (int32_t y = 0; y < p.Size[1]; ++y) {
            const ColumnMask& used =
                masks[std::size_t(x) * std::size_t(grid.gridY()) + std::size_t(y)];
            const double u1 = p.Min[1] + y;
            std::array<double, 3> column{};
            // The x and y share of the rotation is the same for the whole column; the z share
            // comes ready from ZTerms, leaving one addition per axis for each cell.
            for (std::size_t i = 0; i < 3; ++i)
                column[i] = p.Rotation[i][0] * u0 + p.Rotation[i][1] * u1;
            const uint32_t columnBits =
                Section.SectionBits | (uint32_t(y) << 9) | (uint32_t(x) << 1);
            for (int word = 0; word < 4; ++word) {
                // Clearing the lowest set bit each round visits used cells only, in rising z. Bit
                // 3 of word 1 is z 67.
                for (uint64_t bits = used[word] & inside[word]; bits != 0; bits &= bits - 1) {
                    const int32_t z = word * 64 + std::countr_zero(bits);
                    const std::array<double, 3>& term = zTerms[z];
                    const double d0 =
                        p.Scale * ((column[0] + term[0]) + p.Translation[0]) - centre[0];
                    const double d1 =
                        p.Scale * ((column[1] + term[1]) + p.Translation[1]) - centre[1];
                    const double d2 =
                        p.Scale * ((column[2] + term[2]) + p.Translation[2]) - centre[2];
                    const double v0 = (view[0][0] * d0 + view[0][1] * d1) + view[0][2] * d2;
                    const double v1 = (view[1][0] * d0 + view[1][1] * d1) + view[1][2] * d2;
                    const double v2 = (view[2][0] * d0 + view[2][1] * d1) + view[2][2] * d2;
                    // Written as a negated "within" test so that a NaN coordinate, which fails
                    // every comparison, is skipped too.
                    if (!(std::fabs(v0) <= kLargestOffset && std::fabs(v1) <= kLargestOffset) ||
                        !std::isfinite(v2))
                        continue;
                    // Section 1, x 3, y 2, z 1 gives the low half 0x02020406. Bit 0 stays clear,
                    // as it marks a "Hole fix" copy.
                    const uint64_t key =
                        (depthBits(float(v2)) << 32) | (columnBits | (uint32_t(z) << 17));
                    Grid.put(int64_t(roundHalfEven(v0)) + F.HalfWidth,
                             int64_t(roundHalfEven(v1)) + F.HalfHeight, key);
                    ++drawn;
                }
            }
        }
    }
    return drawn;
}

// Returns the normals kept for this section number, computing them again when the grid changed,
// its changes are unknown, the lighting differs or none are kept. Index must lie inside m_normals,
// and the pointer holds only until that vector is resized.
const std::vector<uint8_t>* AllSectionsRenderer::computedNormals(std::size_t Index,
                                                                 const VoxelSection& Grid,
                                                                 PreviewLighting Lighting) {
    KeptNormals& kept = m_normals[Index];
    const std::optional<CellBox> changed = Grid.changesSince(kept.Seen);
    if (!changed || !changed->empty() || kept.Lighting != Lighting || kept.Normals.empty()) {
        const uint8_t type = lightingNormalsType(Lighting);
        // If the computation throws, the empty vector makes the next call compute again, even when
        // the grid reports no further change.
        kept.Normals.clear(); // nothing kept until the normals are in
        kept.Normals = computedNormalBytes(Grid, normalTableFor(type), defaultNormalRadius(type));
        kept.Lighting = Lighting;
        ++NormalsComputed;
    }
    return &kept.Normals;
}

// What each drawn cell shows: per section the shown colour of each palette
// entry, or with lighting the brightness of each normal turned with the
// section and the view.
class AllSectionsRenderer::Shades {
public:
    Shades(AllSectionsRenderer& View, std::span<const SectionWork> Work, int32_t Current,
           const ColourTable& Palette, const AllSectionsLook& Look, const ViewMatrix& Turn)
        : m_palette(Palette), m_background(Palette[kBackgroundEntry]), m_current(Current),
          m_table(lightingTable(Look.Lighting)), m_ownNormals(Look.OwnNormals) {
        m_sections.resize(Work.size());
        for (std::size_t s = 0; s < Work.size(); ++s) {
            Section& section = m_sections[s];
            section.Grid = Work[s].Grid;
            // render() skips sections without a grid as well, so no key ever names one.
            if (section.Grid == nullptr)
                continue;
            // An empty table means no lighting: the colour then depends on the palette entry alone
            // and is worked out once for each.
            if (m_table.empty()) {
                for (std::size_t c = 0; c < 256; ++c)
                    section.Colours[c] = shown(Palette[c], s);
                continue;
            }
            if (!Look.OwnNormals)
                section.Normals = View.computedNormals(s, *section.Grid, Look.Lighting);
            const auto& r = Work[s].Placement.Rotation;
            for (const NormalVector& n : m_table) {
                double m[3];
                for (std::size_t i = 0; i < 3; ++i)
                    m[i] = r[i][0] * n.X + r[i][1] * n.Y + r[i][2] * n.Z;
                // Pushed in table order, so a cell's normal byte is the index. The section's
                // rotation comes first, then the view's turn.
                section.Brightness.push_back(
                    lightBrightness(Turn[0][0] * m[0] + Turn[0][1] * m[1] + Turn[0][2] * m[2],
                                    Turn[1][0] * m[0] + Turn[1][1] * m[1] + Turn[1][2] * m[2],
                                    Turn[2][0] * m[0] + Turn[2][1] * m[1] + Turn[2][2] * m[2]));
            }
        }
    }

    // Undoes the packing of drawColumns(): 0x02020406 gives section 1 and, past the copy bit,
    // place 0x010203, which is x 3, y 2, z 1. A "Hole fix" copy therefore gets the colour of its
    // original.
    uint32_t colour(uint32_t Sequence) const {
        const std::size_t s = Sequence >> kSectionShift;
        const Section& section = m_sections[s];
        const uint32_t place = (Sequence & kCellBits) >> 1;
        const uint32_t cell = section.Grid->cell(
            int32_t(place & 0xFF), int32_t((place >> 8) & 0xFF), int32_t(place >> 16));
        // A cell holds its colour entry in bits 8 to 15 and its own normal in the low byte.
        const uint8_t entry = uint8_t(cell >> 8);
        if (m_table.empty())
            return section.Colours[entry];
        const uint8_t normal =
            m_ownNormals
                ? uint8_t(cell)
                : (*section.Normals)[section.Grid->cellIndex(
                      int32_t(place & 0xFF), int32_t((place >> 8) & 0xFF), int32_t(place >> 16))];
        // A normal byte beyond the table's end gets ambient light only.
        const double brightness =
            normal < section.Brightness.size() ? section.Brightness[normal] : kAmbientLight;
        return shown(shadeColour(m_palette[entry], brightness), s);
    }

private:
    // Sections other than the current one are dimmed; a Current that matches no index dims them
    // all.
    uint32_t shown(const Rgb& Colour, std::size_t SectionIndex) const {
        return packPixel(int32_t(SectionIndex) == m_current ? Colour
                                                            : dimmedColour(Colour, m_background));
    }

    struct Section {
        const VoxelSection* Grid = nullptr;
        std::array<uint32_t, 256> Colours{};
        // Points into the renderer's m_normals; set only when lighting uses computed normals.
        const std::vector<uint8_t>* Normals = nullptr;
        std::vector<double> Brightness; // by normal index
    };
    // Held by reference, so the palette must outlive this object.
    const ColourTable& m_palette;
    Rgb m_background;
    int32_t m_current;
    std::span<const NormalVector> m_table;
    bool m_ownNormals;
    std::vector<Section> m_sections;
};

// A width or height of zero or less leaves Target as it was.
void AllSectionsRenderer::render(PreviewImage& Target, int32_t Width, int32_t Height,
                                 std::span<const PlacedSection> Sections, int32_t Current,
                                 int32_t AngleX, int32_t AngleY, int32_t AngleZ,
                                 const ColourTable& Palette, const AllSectionsLook& Look) {
    if (Width <= 0 || Height <= 0)
        return;
    if (Width >= INT32_MAX - 1 || Height == INT32_MAX)
        throw std::bad_alloc(); // a depth buffer two cells wider cannot exist
    Sections = Sections.first(std::min(Sections.size(), kMaxShownSections));
    Frame frame(Width, Height);
    const double rounded = std::nearbyint(Look.Magnification);
    frame.BlockSize = rounded < 1                   ? 0
                      : rounded > double(INT32_MAX) ? int64_t(INT32_MAX)
                                                    : int64_t(rounded);
    frame.Placing = frameSections(Sections, Width, Height, frame.BlockSize, AngleX, AngleY, AngleZ);

    // Each section's part of the frame; the columns of x of all of them in
    // one range that the workers split.
    m_work.resize(Sections.size());
    int32_t columns = 0;
    int64_t cells = 0;
    for (std::size_t s = 0; s < Sections.size(); ++s) {
        SectionWork& work = m_work[s];
        work.Placement = placementOf(Sections[s]);
        const SectionPlacement& p = work.Placement;
        // A null grid marks a section with nothing to draw, for the workers and for Shades.
        work.Grid = p.Size[0] > 0 ? Sections[s].Grid : nullptr;
        // Sections of 10 and 20 columns take 0..9 and 10..29 of the common range.
        work.FirstColumn = columns;
        work.SectionBits = uint32_t(s) << kSectionShift;
        work.ZTerms.resize(std::size_t(p.Size[2]));
        for (int32_t z = 0; z < p.Size[2]; ++z) {
            const double u2 = p.Min[2] + z;
            for (std::size_t i = 0; i < 3; ++i)
                work.ZTerms[std::size_t(z)][i] = p.Rotation[i][2] * u2;
        }
        columns += p.Size[0];
        cells += int64_t(p.Size[0]) * p.Size[1] * p.Size[2];
    }

    // At least one worker even without columns, because grids[0] is used below in any case.
    const int32_t workers = std::max(1, std::min(threadsFor(cells, 400000), columns));
    std::vector<DepthGrid> grids;
    // The buffers are lent to the grids and moved back at the end, so their storage can serve the
    // next picture.
    m_depthKeys.resize(std::max<std::size_t>(m_depthKeys.size(), std::size_t(workers)));
    for (int32_t w = 0; w < workers; ++w)
        grids.emplace_back(frame.Shape, std::move(m_depthKeys[std::size_t(w)]));
    std::vector<int64_t> drawn(std::size_t(workers), 0);
    splitAcrossThreads(columns, workers, [&](int32_t part, int32_t First, int32_t End) {
        for (const SectionWork& work : m_work) {
            if (work.Grid == nullptr)
                continue;
            // Cuts the worker's range down to this section. With sections of 10 and 20 columns,
            // the range 5 to 15 draws 5..9 of the first and 0..4 of the second.
            const int32_t first = std::max(First - work.FirstColumn, 0);
            const int32_t end = std::min(End - work.FirstColumn, work.Placement.Size[0]);
            if (first < end)
                drawn[std::size_t(part)] +=
                    drawColumns(frame, work, grids[std::size_t(part)], first, end);
        }
    });
    PointsDrawn = 0;
    for (int64_t count : drawn)
        PointsDrawn += count;
    // Must come before the hole fix: a gap in one worker's grid may be filled by another's points.
    mergeDepthGrids(grids);
    if (Look.HoleFix)
        fixHoles(grids[0], Width, Height);

    if (m_normals.size() < m_work.size())
        m_normals.resize(m_work.size()); // before Shades keeps pointers into it
    const Shades shades(*this, m_work, Current, Palette, Look, viewTurn(AngleX, AngleY, AngleZ));
    // The low half of the key is all that colour() needs; the depth has done its work by now.
    Target = paintBlocks(grids[0], Width, Height, frame.BlockSize, Palette[kBackgroundEntry],
                         [&](uint64_t Key) { return shades.colour(uint32_t(Key)); });
    for (std::size_t w = 0; w < grids.size(); ++w)
        m_depthKeys[w] = std::move(grids[w].Keys);
}
