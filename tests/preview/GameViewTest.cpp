// The game view: the fast renderer against the plain reference pixel for
// pixel, and what holds of the games' picture whatever draws it.

#include "GameView.h"
#include "ImageMatch.h"
#include "ReferenceGameView.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace {

ColourTable gamePalette() {
    ColourTable palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb{uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3 + 40)};
    return palette;
}
const ColourTable kPalette = gamePalette();

std::array<float, 12> turnedAboutZ(double Degrees, float TX, float TY, float TZ) {
    const double r = Degrees * std::numbers::pi / 180;
    const float c = float(std::cos(r)), s = float(std::sin(r));
    return {c, -s, 0, TX, s, c, 0, TY, 0, 0, 1, TZ};
}

// Sections whose cells Fill chooses, with their places and normal bytes.
struct Unit {
    std::vector<std::unique_ptr<VoxelSection>> Grids;
    std::vector<std::vector<uint8_t>> Normals;
    std::vector<GameSection> Sections;

    template <class Fill>
    void add(int X, int Y, int Z, float Scale, std::array<float, 3> Min,
             std::array<float, 12> Matrix, Fill fill, bool ownNormals = false) {
        auto grid = std::make_unique<VoxelSection>();
        grid->resizeGrid(X, Y, Z);
        for (int x = 0; x < X; ++x)
            for (int y = 0; y < Y; ++y)
                for (int z = 0; z < Z; ++z)
                    if (const auto voxel = fill(x, y, z))
                        grid->setVoxel(x, y, z, *voxel);
        GameSection section;
        section.Placed.Grid = grid.get();
        section.Placed.Scale = Scale;
        section.Placed.MinBounds = Min;
        section.Placed.MaxBounds = {Min[0] + X, Min[1] + Y, Min[2] + Z};
        section.Placed.Matrix = Matrix;
        std::vector<uint8_t> normals(grid->Data.size());
        for (std::size_t i = 0; i < normals.size(); ++i)
            normals[i] = uint8_t((i * 37) % 251);
        Normals.push_back(std::move(normals));
        Grids.push_back(std::move(grid));
        Sections.push_back(section);
        if (!ownNormals)
            Sections.back().Normals = Normals.back().data();
    }
    // The section pointers follow the kept normals when Normals grows.
    void relink() {
        for (std::size_t s = 0; s < Sections.size(); ++s)
            if (Sections[s].Normals != nullptr)
                Sections[s].Normals = Normals[s].data();
    }
};

// Seeded cells, a third free, some of colour 0, normals of their own.
auto seeded(uint32_t Seed, uint8_t FirstColour) {
    auto random = std::make_shared<std::mt19937>(Seed);
    return [random, FirstColour](int, int, int) -> std::optional<UnpackedCell> {
        if ((*random)() % 3 == 0)
            return std::nullopt;
        const uint32_t pick = (*random)();
        const uint8_t colour = pick % 17 == 0 ? 0 : uint8_t(FirstColour + pick % 50);
        return UnpackedCell{colour, uint8_t((pick >> 8) % 40), 0, 1};
    };
}

auto solid(uint8_t Colour, uint8_t Normal = 0) {
    return [Colour, Normal](int, int, int) -> std::optional<UnpackedCell> {
        return UnpackedCell{Colour, Normal, 0, 1};
    };
}

// A body on the ground, a turret turned on top of it and a third section
// at another scale lit by its cells' own normals: the motion file's frame
// FrameIndex moves the turret.
Unit tank(int FrameIndex) {
    Unit unit;
    unit.add(14, 10, 6, 1.0f / 12, {-7, -5, 0}, turnedAboutZ(0, 0, 0, 0), seeded(7, 20));
    unit.add(8, 7, 5, 1.0f / 12, {-4, -3.5f, 0},
             turnedAboutZ(FrameIndex == 0 ? 0 : 37.5, 1.5f, -0.5f, FrameIndex == 0 ? 6 : 7),
             seeded(11, 90));
    unit.add(5, 9, 3, 1.0f / 18, {-2.5f, -4.5f, 1}, turnedAboutZ(-20, 3, 2, 4), seeded(13, 160),
             true);
    unit.relink();
    return unit;
}

// The box of the pixels whose alpha is not 0 (Opaque: only 255).
struct Box {
    int32_t Left = INT32_MAX, Top = INT32_MAX, Right = -1, Bottom = -1;
    int32_t width() const { return Right - Left + 1; }
    int32_t height() const { return Bottom - Top + 1; }
};
Box boxOf(const PreviewImage& Picture, bool Opaque) {
    Box box;
    for (int32_t y = 0; y < Picture.Height; ++y)
        for (int32_t x = 0; x < Picture.Width; ++x) {
            const uint32_t alpha = Picture.pixel(x, y) >> 24;
            if (Opaque ? alpha == 255 : alpha != 0) {
                box.Left = std::min(box.Left, x);
                box.Right = std::max(box.Right, x);
                box.Top = std::min(box.Top, y);
                box.Bottom = std::max(box.Bottom, y);
            }
        }
    return box;
}

PreviewImage render(const Unit& unit, GameLook look) {
    GameView view;
    PreviewImage picture;
    view.render(picture, unit.Sections, kPalette, look);
    return picture;
}

} // namespace

TEST(GameView, MatchesTheReferenceAtFacingsFramesAndMagnifications) {
    struct Case {
        int Frame;
        int32_t Facing;
        int32_t Magnification;
        bool Shadow;
        uint8_t NormalsType;
    };
    const Case cases[] = {
        {0, 0, 1, true, kNormalsTypeRedAlert2},  {0, 3, 2, true, kNormalsTypeTiberianSun},
        {1, 8, 1, false, kNormalsTypeRedAlert2}, {1, 13, 3, true, kNormalsTypeRedAlert2},
        {0, 16, 2, true, kNormalsTypeRedAlert2}, {1, 21, 5, true, kNormalsTypeTiberianSun},
        {0, 28, 1, true, kNormalsTypeRedAlert2}, {1, -1, 2, true, kNormalsTypeRedAlert2},
    };
    GameView view; // kept buffers from one case to the next
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "frame " << c.Frame << " facing " << c.Facing << " x" << c.Magnification);
        const Unit unit = tank(c.Frame);
        const GameLook look{c.NormalsType, c.Facing, c.Magnification, c.Shadow};
        PreviewImage fast;
        view.render(fast, unit.Sections, kPalette, look);
        EXPECT_TRUE(sameImage(fast, referenceGameView(unit.Sections, kPalette, look)));
        EXPECT_GE(boxOf(fast, true).width(), 8 * c.Magnification);
    }
}

// The columns cut into parts drawn on threads of their own give the picture
// drawn in order: on the tank, and on two sections in the same place (every
// pixel a tie of depth, which the later section wins), cut inside a section
// and between them; also by one view whose parts keep their buffers from a
// frame of another size, magnification and count of parts.
TEST(GameView, MatchesTheReferenceWhateverTheParts) {
    Unit twins;
    for (const uint8_t colour : {uint8_t(30), uint8_t(140)})
        twins.add(9, 6, 4, 1.0f / 12, {-4.5f, -3, 0}, turnedAboutZ(0, 0, 0, 0), solid(colour, 5));
    const Unit tanked = tank(1);
    GameView kept; // its parts' buffers kept from frame to frame of other sizes and parts
    for (const Unit* unit : {static_cast<const Unit*>(&twins), &tanked})
        for (const int32_t parts : {2, 3, 5, 40})
            for (const int32_t facing : {0, 6, 19}) {
                SCOPED_TRACE(testing::Message() << "parts " << parts << " facing " << facing);
                GameView view;
                view.Parts = parts;
                const GameLook look{kNormalsTypeRedAlert2, facing, 2, true};
                PreviewImage fast;
                view.render(fast, unit->Sections, kPalette, look);
                EXPECT_TRUE(sameImage(fast, referenceGameView(unit->Sections, kPalette, look)));
                kept.Parts = parts;
                const GameLook other{kNormalsTypeRedAlert2, facing, 1 + facing % 3, facing != 6};
                PreviewImage again;
                kept.render(again, unit->Sections, kPalette, other);
                EXPECT_TRUE(sameImage(again, referenceGameView(unit->Sections, kPalette, other)));
                GameView inOrder;
                inOrder.Parts = 1;
                PreviewImage single;
                inOrder.render(single, unit->Sections, kPalette, look);
                EXPECT_EQ(view.CellsDrawn, inOrder.CellsDrawn);
            }
    // The later twin's colour wins every tie.
    PreviewImage picture;
    GameView view;
    view.Parts = 2;
    view.render(picture, twins.Sections, kPalette, {kNormalsTypeRedAlert2, 0, 2, false});
    std::size_t fromFirst = 0;
    PreviewImage firstOnly;
    GameView alone;
    alone.render(firstOnly, std::span(twins.Sections).first(1), kPalette,
                 {kNormalsTypeRedAlert2, 0, 2, false});
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i)
        fromFirst += picture.Pixels[i] != 0 && picture.Pixels[i] == firstOnly.Pixels[i];
    EXPECT_EQ(fromFirst, 0u);

    // Cells written straight into a grid (its used masks stale until read)
    // draw as the reference reads them, the masks read before the parts start.
    VoxelSection& grid = *twins.Grids[1];
    for (std::size_t i = 0; i < grid.Data.size(); i += 3)
        grid.Data[i] = 0;
    grid.cellsChanged();
    GameView cut;
    cut.Parts = 2;
    PreviewImage written;
    const GameLook look{kNormalsTypeRedAlert2, 9, 2, true};
    cut.render(written, twins.Sections, kPalette, look);
    EXPECT_TRUE(sameImage(written, referenceGameView(twins.Sections, kPalette, look)));
}

// Cells hidden behind their neighbours are left out where a cell spans two
// pixels or more; cells of colour 0 on the surface and inside keep what
// they would hide drawn, as the reference draws it.
TEST(GameView, LeavesOutOnlyCellsThatCannotShow) {
    Unit block;
    block.add(9, 8, 7, 1.0f / 12, {-4.5f, -4, -1}, turnedAboutZ(0, 0, 0, 0),
              [](int x, int y, int z) -> std::optional<UnpackedCell> {
                  const bool hole = (x * 7 + y * 3 + z * 5) % 11 == 0;
                  return UnpackedCell{uint8_t(hole ? 0 : 30 + (x + 2 * y + 3 * z) % 40),
                                      uint8_t((x + y + z) % 30), 0, 1};
              },
              true);
    block.add(6, 5, 4, 1.0f / 12, {-3, -2.5f, 0}, turnedAboutZ(30, 0, 0, 6), solid(90, 7), true);
    GameView view;
    for (const int32_t facing : {0, 5, 16, 27})
        for (const int32_t magnification : {2, 3}) {
            SCOPED_TRACE(testing::Message() << "facing " << facing << " x" << magnification);
            const GameLook look{kNormalsTypeRedAlert2, facing, magnification, true};
            PreviewImage picture;
            view.render(picture, block.Sections, kPalette, look);
            EXPECT_TRUE(sameImage(picture, referenceGameView(block.Sections, kPalette, look)));
            // Of the 9 x 8 x 7 - 7 x 6 x 5 = 294 and 6 x 5 x 4 - 4 x 3 x 2 =
            // 96 cells on the surfaces, some are left out.
            EXPECT_LT(view.CellsDrawn, 294 + 96);
        }
}

TEST(GameView, SheetHoldsEveryFacingInTurn) {
    const Unit unit = tank(1);
    GameView view;
    const GameLook look{kNormalsTypeRedAlert2, 0, 2, true};
    const PreviewImage sheet = gameSheet(view, unit.Sections, kPalette, look);
    for (int32_t facing = 0; facing < kGameFacings; ++facing) {
        const PreviewImage single = render(unit, {kNormalsTypeRedAlert2, facing, 2, true});
        ASSERT_EQ(sheet.Width, single.Width * kGameFacings);
        ASSERT_EQ(sheet.Height, single.Height);
        for (int32_t y = 0; y < single.Height; ++y)
            for (int32_t x = 0; x < single.Width; ++x)
                ASSERT_EQ(sheet.pixel(facing * single.Width + x, y), single.pixel(x, y))
                    << "facing " << facing << " pixel " << x << "," << y;
    }
}

TEST(GameView, FlatPlateShowsTwiceAsWideAsHighAndWiderAtTheDiagonals) {
    Unit plate;
    plate.add(100, 100, 1, 1.0f / 12, {-50, -50, 0}, turnedAboutZ(0, 0, 0, 0), solid(40));
    int32_t squareWidth = 0;
    for (int32_t facing = 0; facing < kGameFacings; ++facing) {
        const Box box = boxOf(render(plate, {kNormalsTypeRedAlert2, facing, 2, false}), true);
        const double ratio = double(box.width()) / box.height();
        EXPECT_NEAR(ratio, 2.0, 0.06) << "facing " << facing;
        const double angle = facing * 11.25 * std::numbers::pi / 180;
        const double across = std::fabs(std::cos(angle)) + std::fabs(std::sin(angle));
        if (facing == 0) {
            squareWidth = box.width();
            continue;
        }
        EXPECT_NEAR(box.width(), squareWidth * across, 3) << "facing " << facing;
        if (facing % 8 == 4) {
            EXPECT_NEAR(double(box.width()) / squareWidth, std::numbers::sqrt2, 0.02);
        }
    }
}

TEST(GameView, LeftRightSymmetricUnitShowsMirroredSilhouettesInPairsOfFacings) {
    // Symmetric about its x-z plane: y and 9 - y hold the same cell.
    Unit unit;
    unit.add(12, 10, 7, 1.0f / 12, {-3, -5, 0}, turnedAboutZ(0, 0, 0, 0),
             [](int x, int y, int z) -> std::optional<UnpackedCell> {
                 const int side = std::min(y, 9 - y);
                 if (z > x / 2 + side || (x + z) % 5 == 0)
                     return std::nullopt;
                 return UnpackedCell{uint8_t(30 + side), 0, 0, 1};
             });
    for (int32_t facing = 1; facing < kGameFacings / 2; ++facing) {
        const PreviewImage one = render(unit, {kNormalsTypeRedAlert2, facing, 3, false});
        const PreviewImage other =
            render(unit, {kNormalsTypeRedAlert2, kGameFacings - facing, 3, false});
        ASSERT_EQ(one.Width, other.Width);
        int64_t differing = 0, drawn = 0;
        for (int32_t y = 0; y < one.Height; ++y)
            for (int32_t x = 0; x < one.Width; ++x) {
                const bool here = (one.pixel(x, y) >> 24) != 0;
                const bool mirrored = (other.pixel(one.Width - 1 - x, y) >> 24) != 0;
                drawn += here;
                differing += here != mirrored;
            }
        EXPECT_GT(drawn, 300) << "facing " << facing;
        EXPECT_LE(differing, drawn / 200) << "facing " << facing;
    }
}

TEST(GameView, ShadesAsOpenRaDoesOnlyFacesTurnedFromTheLightDarken) {
    // At facing 16 the model's +x points south, +y east, +z up; the light
    // comes from the west-north-west, 50 degrees up. Each expected value is
    // 0.6 + 0.4 max(n . l + 1, 0) worked by hand, n through the palette's
    // bytes (0 becomes 2 * 128 / 255 - 1).
    const NormalVector table[] = {{0, 0, 1},  {1, 0, 0},  {0, -1, 0}, {0, 1, 0},
                                  {0, 0, -1}, {-1, 0, 0}, {0.6f, 0.8f, 0}};
    const std::array<std::array<double, 3>, 3> identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const std::array<double, 3> light = sectionLight(identity, 16);
    struct Case {
        uint8_t Normal;
        double Brightness;
    };
    const Case cases[] = {
        {0, 1.30516}, // up: brighter than full, shown at full colour
        {1, 0.87107}, // south, towards the viewer
        {2, 1.22279}, // west, towards the light
        {3, 0.77860}, // east
        {4, 0.69209}, // down
        {5, 1.12959}, // north
        {9, 0.6},     // past the table: an empty palette entry
    };
    for (const Case& c : cases)
        EXPECT_NEAR(gameBrightness(light, table, c.Normal), c.Brightness, 0.00001)
            << "normal " << int(c.Normal);
    // The turn of a section and of the facing move the light with them: a
    // section turned a quarter to the left at facing 8 sees it as at 16...
    const std::array<std::array<double, 3>, 3> quarter{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    for (uint8_t n = 0; n < 7; ++n)
        EXPECT_NEAR(gameBrightness(sectionLight(quarter, 8), table, n),
                    gameBrightness(light, table, n), 1e-12);
    // ... and one that cannot be undone shows every normal at full colour.
    const std::array<std::array<double, 3>, 3> flat{{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}};
    EXPECT_EQ(gameBrightness(sectionLight(flat, 3), table, 4), 1.0);

    // A normal side-on to the light (within the palette's rounding) shows
    // full colour, whatever the facing.
    const std::array<double, 3> l = light;
    const NormalVector sideOn{float(l[1] / std::hypot(l[0], l[1])),
                              float(-l[0] / std::hypot(l[0], l[1])), 0};
    EXPECT_NEAR(gameBrightness(l, std::span(&sideOn, 1), 0), 1.0, 0.002);

    // On the picture, with the game's table: the entry most side-on to the
    // light at facing 16 shows the palette colour (red 252, green 219, blue
    // 148 of colour 36), the one most turned away 0.6 of it.
    const auto ra2 = normalTableFor(kNormalsTypeRedAlert2);
    const auto brightness = [&](uint8_t n) { return gameBrightness(light, ra2, n); };
    uint8_t mostSideOn = 0, darkest = 0;
    for (uint8_t n = 0; n < ra2.size(); ++n) {
        if (std::fabs(brightness(n) - 1) < std::fabs(brightness(mostSideOn) - 1))
            mostSideOn = n;
        if (brightness(n) < brightness(darkest))
            darkest = n;
    }
    ASSERT_NEAR(brightness(mostSideOn), 1.0, 0.002);
    ASSERT_NEAR(brightness(darkest), 0.6, 0.002);
    for (const auto& [normal, share] : {std::pair{mostSideOn, 1.0}, std::pair{darkest, 0.6}}) {
        Unit plate;
        plate.add(8, 8, 1, 1.0f / 12, {-4, -4, 0}, turnedAboutZ(0, 0, 0, 0), solid(36, normal),
                  true);
        const PreviewImage picture = render(plate, {kNormalsTypeRedAlert2, 16, 2, false});
        const Rgb shown = picture.rgb(picture.Width / 2, picture.Height / 2);
        EXPECT_NEAR(shown.R, 252 * share, 1) << "normal " << int(normal);
        EXPECT_NEAR(shown.G, 219 * share, 1) << "normal " << int(normal);
        EXPECT_NEAR(shown.B, 148 * share, 1) << "normal " << int(normal);
    }
}

TEST(GameView, ShadowFallsAwayFromTheLightAtAlpha140) {
    // A pole of 24 cells at 4x: OpenRA puts the middle of its shadow's
    // pixels 36.1 px right of the turning axis and 10.4 px below it.
    Unit pole;
    pole.add(1, 1, 24, 1.0f / 12, {-0.5f, -0.5f, 0}, turnedAboutZ(0, 0, 0, 0), solid(60));
    const auto shadowMiddle = [](const PreviewImage& picture) {
        double sumX = 0, sumY = 0;
        int64_t count = 0;
        for (int32_t y = 0; y < picture.Height; ++y)
            for (int32_t x = 0; x < picture.Width; ++x)
                if (picture.pixel(x, y) == 0x8C000000u) {
                    sumX += x + 0.5 - picture.Width / 2;
                    sumY += y + 0.5 - picture.Height / 2;
                    ++count;
                }
        return std::array<double, 3>{sumX / double(count), sumY / double(count), double(count)};
    };
    for (const int32_t facing : {0, 7, 16, 25}) {
        const auto middle = shadowMiddle(render(pole, {kNormalsTypeRedAlert2, facing, 4, true}));
        EXPECT_NEAR(middle[0], 36.1, 0.3) << "facing " << facing;
        EXPECT_NEAR(middle[1], 10.4, 0.3) << "facing " << facing;
    }
    // Cells under the ground cast theirs too, onto the ground towards the light.
    Unit buried;
    buried.add(4, 4, 30, 1.0f / 12, {-2, -2, -30}, turnedAboutZ(0, 0, 0, 0), solid(60));
    const auto under = shadowMiddle(render(buried, {kNormalsTypeRedAlert2, 3, 2, true}));
    EXPECT_GT(under[2], 100);
    EXPECT_LT(under[0], -10);
    EXPECT_LT(under[1], 0);
    // Without the shadow nothing is partly transparent.
    const PreviewImage bare = render(pole, {kNormalsTypeRedAlert2, 3, 2, false});
    EXPECT_TRUE(std::all_of(bare.Pixels.begin(), bare.Pixels.end(),
                            [](uint32_t p) { return p == 0 || p >> 24 == 255; }));
}

TEST(GameView, CubeCoversThePixelCentresOfItsHexagonOnly) {
    // One cell 8 px a side: seen square on (facing 0) a rectangle 8 px wide
    // and 8 (sin p + cos p) = 10.92 high; from 45 degrees a hexagon of area
    // 64 (sqrt 2 cos p + sin p) = 110.4 whose box's corners stay empty.
    Unit cell;
    cell.add(1, 1, 1, 1.0f / 12, {0, 0, 0}, turnedAboutZ(0, 0, 0, 0), solid(50));
    const auto covered = [](const PreviewImage& picture) {
        return std::count_if(picture.Pixels.begin(), picture.Pixels.end(),
                             [](uint32_t p) { return p >> 24 == 255; });
    };
    const PreviewImage square = render(cell, {kNormalsTypeRedAlert2, 0, 8, false});
    const Box box = boxOf(square, true);
    EXPECT_EQ(box.width(), 8);
    EXPECT_NEAR(box.height(), 10.92, 0.6);
    EXPECT_EQ(covered(square), box.width() * box.height());
    const PreviewImage turned = render(cell, {kNormalsTypeRedAlert2, 4, 8, false});
    EXPECT_NEAR(double(covered(turned)), 110.4, 6);
    const Box around = boxOf(turned, true);
    for (const auto& [x, y] : {std::pair{around.Left, around.Top}, {around.Right, around.Top},
                               {around.Left, around.Bottom}, {around.Right, around.Bottom}})
        EXPECT_EQ(turned.pixel(x, y), 0u) << x << "," << y;
    // Two cells of half a pixel side by side, their borders through pixel
    // centres: each centre covered once, as the reference shares them out.
    Unit pair;
    pair.add(2, 1, 1, 1.0f / 24, {0, 0, 0}, turnedAboutZ(0, 0, 0, 0), solid(50));
    const GameLook look{kNormalsTypeRedAlert2, 24, 1, false};
    EXPECT_TRUE(sameImage(render(pair, look), referenceGameView(pair.Sections, kPalette, look)));
}

TEST(GameView, SizeFollowsTheScaleAndThePlaceTheBounds) {
    // 12 x Scale pixels a cell: a 10-cell block 10 px wide at 1/12, 100 px
    // at 0.8333 (the new section's scale); twice that at 2x.
    const auto block = [](float Scale, float MinX) {
        Unit unit;
        unit.add(10, 10, 10, Scale, {MinX, -5, 0}, turnedAboutZ(0, 0, 0, 0), solid(40));
        return unit;
    };
    const GameLook side{kNormalsTypeRedAlert2, 8, 1, false}; // +x to the left
    const Box small = boxOf(render(block(1.0f / 12, -5), side), true);
    const Box large = boxOf(render(block(0.8333333f, -5), side), true);
    EXPECT_EQ(small.width(), 10);
    EXPECT_NEAR(large.width(), 100, 1);
    EXPECT_NEAR(small.height(), 13.65, 1);
    EXPECT_NEAR(large.height(), 136.5, 1);
    const GameLook twice{kNormalsTypeRedAlert2, 8, 2, false};
    EXPECT_EQ(boxOf(render(block(1.0f / 12, -5), twice), true).width(), 20);
    // MinBounds moves the cells: 5 cells further along +x is 20 px further
    // left at 4x; the frame grows to hold them.
    const GameLook four{kNormalsTypeRedAlert2, 8, 4, false};
    const PreviewImage centred = render(block(1.0f / 12, -5), four);
    const PreviewImage moved = render(block(1.0f / 12, 0), four);
    EXPECT_EQ(boxOf(centred, true).Right - centred.Width / 2,
              boxOf(moved, true).Right - moved.Width / 2 + 20);
    EXPECT_GT(moved.Width, centred.Width);
}

TEST(GameView, TurningAxisStandsAtTheMiddleOfEqualFrames) {
    // One cell whose cube spans x, y 0..1 sits right beside the axis; the
    // same cell moved to -1..0 on x and y sits on its other side.
    for (const float min : {0.0f, -1.0f}) {
        Unit cell;
        cell.add(1, 1, 1, 1.0f / 12, {min, min, 0}, turnedAboutZ(0, 0, 0, 0), solid(50));
        const PreviewImage picture = render(cell, {kNormalsTypeRedAlert2, 8, 4, false});
        EXPECT_EQ(picture.Width % 2, 0);
        EXPECT_EQ(picture.Height % 2, 0);
        const Box box = boxOf(picture, true);
        // Facing 8 turns the model's +x to the west (left) and +y to the south.
        if (min == 0) {
            EXPECT_EQ(box.Right, picture.Width / 2 - 1);
        } else {
            EXPECT_EQ(box.Left, picture.Width / 2);
        }
    }
    const Unit unit = tank(1);
    const PreviewImage first = render(unit, {kNormalsTypeRedAlert2, 0, 2, true});
    for (int32_t facing = 1; facing < kGameFacings; ++facing) {
        const PreviewImage other = render(unit, {kNormalsTypeRedAlert2, facing, 2, true});
        EXPECT_EQ(other.Width, first.Width);
        EXPECT_EQ(other.Height, first.Height);
        const Box box = boxOf(other, false);
        EXPECT_GT(box.Left, 0);
        EXPECT_GT(box.Top, 0);
        EXPECT_LT(box.Right, other.Width - 1);
        EXPECT_LT(box.Bottom, other.Height - 1);
    }
}

TEST(GameView, ColourZeroIsTransparentAndFramedOverPaintsTheShadowAtAlpha140) {
    // A front wall of colour 0 before a back wall: the back shows through,
    // as if the front wall's section were empty.
    const auto walls = [](bool frontCells) {
        Unit unit;
        unit.add(1, 6, 6, 1.0f / 12, {-0.5f, -3, 0}, turnedAboutZ(0, 0, 0, 0),
                 [frontCells](int, int, int) -> std::optional<UnpackedCell> {
                     if (!frontCells)
                         return std::nullopt;
                     return UnpackedCell{0, 0, 0, 1};
                 });
        unit.add(1, 6, 6, 1.0f / 12, {-0.5f, -3, 0}, turnedAboutZ(0, 0, 3, 0), solid(70), true);
        return unit;
    };
    // Facing 16 turns +x towards the viewer: the first wall stands in front.
    const GameLook look{kNormalsTypeRedAlert2, 16, 3, false};
    const PreviewImage seenThrough = render(walls(true), look);
    EXPECT_GT(boxOf(seenThrough, true).width(), 5);
    EXPECT_TRUE(sameImage(seenThrough, render(walls(false), look)));
    // Nor do its cells cast a shadow.
    const GameLook shadowed{kNormalsTypeRedAlert2, 16, 3, true};
    EXPECT_TRUE(sameImage(render(walls(true), shadowed), render(walls(false), shadowed)));

    PreviewImage frame;
    frame.Width = 3;
    frame.Height = 1;
    frame.Pixels = {0, kShadowPixel, packPixel(Rgb{1, 2, 3})};
    const PreviewImage over = framedOver(frame, 5, 3, Rgb{200, 100, 50});
    EXPECT_EQ(over.rgb(1, 1), (Rgb{200, 100, 50}));
    // (200 * 115 + 127) / 255 and so on: the ground seen through alpha 140.
    EXPECT_EQ(over.rgb(2, 1), (Rgb{90, 45, 23}));
    EXPECT_EQ(over.rgb(3, 1), (Rgb{1, 2, 3}));
    EXPECT_EQ(over.rgb(0, 0), (Rgb{200, 100, 50}));
}
