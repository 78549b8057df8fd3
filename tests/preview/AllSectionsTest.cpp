// "Show All Sections": every section placed by its bounds, scale and
// transform, framed, turned and drawn against the reference renderer.

#include "AllSectionsRenderer.h"
#include "PreviewController.h"
#include "ReferenceAllSections.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr Rgb kBackdrop{12, 34, 56};

ColourTable sectionsPalette() {
    ColourTable palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb{uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3 + 40)};
    palette[kBackgroundEntry] = kBackdrop;
    return palette;
}

const ColourTable kPalette = sectionsPalette();

// A rotation of Degrees about one axis (0 X, 1 Y, 2 Z) with a translation, as
// a motion file holds it.
std::array<float, 12> turned(int Axis, double Degrees, float TX, float TY, float TZ) {
    const double r = Degrees * 3.14159265358979323846 / 180;
    const float c = float(std::cos(r)), s = float(std::sin(r));
    std::array<float, 12> m{1, 0, 0, TX, 0, 1, 0, TY, 0, 0, 1, TZ};
    const int a = (Axis + 1) % 3, b = (Axis + 2) % 3;
    m[std::size_t(a * 4 + a)] = c;
    m[std::size_t(a * 4 + b)] = -s;
    m[std::size_t(b * 4 + a)] = s;
    m[std::size_t(b * 4 + b)] = c;
    return m;
}

// Sections with seeded cells, each with colours of its own, and their places.
struct Model {
    std::vector<std::unique_ptr<VoxelSection>> Grids;
    std::vector<PlacedSection> Placed;

    void add(int SizeX, int SizeY, int SizeZ, float Scale, std::array<float, 3> Min,
             std::array<float, 3> Max, std::array<float, 12> Matrix) {
        auto grid = std::make_unique<VoxelSection>();
        grid->resizeGrid(SizeX, SizeY, SizeZ);
        std::mt19937 random(uint32_t(Grids.size() * 7919 + SizeX * 31 + SizeZ));
        const uint8_t firstColour = uint8_t(20 + 60 * Grids.size());
        for (int x = 0; x < SizeX; ++x)
            for (int y = 0; y < SizeY; ++y)
                for (int z = 0; z < SizeZ; ++z)
                    if (random() % 3 != 0)
                        grid->setVoxel(x, y, z,
                                       UnpackedCell{uint8_t(firstColour + random() % 50), 0, 0, 1});
        PlacedSection placed;
        placed.Grid = grid.get();
        placed.Scale = Scale;
        placed.MinBounds = Min;
        placed.MaxBounds = Max;
        placed.Matrix = Matrix;
        Grids.push_back(std::move(grid));
        Placed.push_back(placed);
    }
};

// Two sections of one scale, one unit per cell, one turned about Z.
Model turretModel() {
    Model model;
    model.add(9, 7, 5, 1.0f / 12, {-4.5f, -3.5f, -2.5f}, {4.5f, 3.5f, 2.5f},
              turned(2, 30, 3, -2, 5));
    model.add(6, 11, 4, 1.0f / 12, {-3, -5.5f, 0}, {3, 5.5f, 4}, turned(0, 0, -4, 1, 0));
    return model;
}

// Three sections of different scales, off-centre bounds that are not one unit
// per cell, turned about each axis.
Model walkerModel() {
    Model model;
    model.add(12, 10, 8, 0.1f, {-2, -7.5f, 0.25f}, {10, 2.5f, 6}, turned(0, 45, 1.5f, 0, -3));
    model.add(7, 7, 13, 0.05f, {-3.5f, -3.5f, -6.5f}, {3.5f, 3.5f, 6.5f},
              turned(1, -60, -10, 4, 2.5f));
    model.add(10, 5, 6, 0.08f, {0, 0, 0}, {20, 10, 12}, turned(2, 123.4, 0.25f, -6, 8));
    return model;
}

// Two sections far apart: the picture must shrink the model to frame it.
Model farApartModel() {
    Model model;
    model.add(8, 8, 8, 1, {-4, -4, -4}, {4, 4, 4}, turned(2, 0, -30, 10, 0));
    model.add(8, 8, 8, 1, {-4, -4, -4}, {4, 4, 4}, turned(2, 90, 30, -10, 0));
    return model;
}

// A sound section beside damaged ones: a scale that is not a number, an
// infinite transform, sizes beyond the grid and no grid at all.
Model damagedModel() {
    Model model = turretModel();
    model.add(4, 4, 4, std::numeric_limits<float>::quiet_NaN(), {0, 0, 0}, {4, 4, 4},
              turned(0, 0, 0, 0, 0));
    std::array<float, 12> infinite = turned(0, 0, 0, 0, 0);
    infinite[3] = std::numeric_limits<float>::infinity();
    model.add(3, 3, 3, 0.1f, {0, 0, 0}, {3, 3, 3}, infinite);
    model.add(5, 5, 5, 0.1f, {0, 0, 0}, {5, 5, 5}, turned(0, 0, 0, 0, 0));
    model.Grids.back()->Tailer.XSize = 200; // beyond the grid: nothing of it is drawn
    model.Placed.push_back(PlacedSection{});
    return model;
}

// A new project's first section keeps the built-in template's scale of 0 and
// all-zero transform; a section added beside it has the default record.
Model newProjectModel() {
    Model model;
    model.add(10, 10, 10, 0, {0, 0, 0}, {10, 10, 10}, std::array<float, 12>{});
    model.add(4, 6, 8, defaultSectionScale(), {-2, -3, -4}, {2, 3, 4}, turned(2, 0, 0, 0, 0));
    return model;
}

struct Case {
    Model (*Make)();
    int Current;
    int Width, Height;
    int AngleX, AngleY, AngleZ;
    double Magnification;
    bool HoleFix;
};

const Case kCases[] = {
    {turretModel, 0, 200, 160, 180, 90, 0, 2, true},
    {turretModel, 1, 200, 160, 160, 70, 0, 1, false},
    {turretModel, 0, 121, 97, 37, 211, -73, 3, true},
    {walkerModel, 2, 240, 240, 168, 54, 0, 2, true},
    {walkerModel, 0, 240, 200, 270, 270, 0, 4, false},
    {walkerModel, 1, 300, 200, 123, -456, 789, 1, true},
    {walkerModel, -1, 150, 150, 45, 45, 45, 2, true},
    {farApartModel, 1, 200, 150, 180, 90, 0, 2, true},
    {farApartModel, 0, 99, 180, 15, 300, 10, 3, false},
    {damagedModel, 0, 200, 160, 160, 70, 0, 2, true},
    {newProjectModel, 1, 200, 160, 160, 70, 0, 2, true},
};

TEST(AllSectionsTest, DrawsWhatTheReferencePlacesPixelForPixel) {
    AllSectionsRenderer view;
    for (const Case& c : kCases) {
        const Model model = c.Make();
        PreviewImage image;
        view.render(image, c.Width, c.Height, model.Placed, c.Current, c.AngleX, c.AngleY, c.AngleZ,
                    kPalette,
                    AllSectionsLook{.Magnification = c.Magnification, .HoleFix = c.HoleFix});
        const PreviewImage expected =
            referenceAllSections(model.Placed, c.Current, c.Width, c.Height, c.AngleX, c.AngleY,
                                 c.AngleZ, kPalette, c.Magnification, c.HoleFix);
        EXPECT_EQ(image, expected) << c.Width << "x" << c.Height << " angles " << c.AngleX << ","
                                   << c.AngleY << "," << c.AngleZ << " current " << c.Current;
        EXPECT_GT(view.PointsDrawn, 0);
    }
}

// Which sections show in the picture, told by colour: section s draws colours
// 20 + 60 s .. + 49, dimmed unless it is the current one.
std::vector<int> pixelsBySection(const PreviewImage& image, int Sections, int Current) {
    std::vector<int> counts(std::size_t(Sections), 0);
    for (int s = 0; s < Sections; ++s)
        for (int entry = 20 + 60 * s; entry < 70 + 60 * s; ++entry) {
            const Rgb colour = s == Current ? kPalette[std::size_t(entry)]
                                            : dimmedColour(kPalette[std::size_t(entry)], kBackdrop);
            counts[std::size_t(s)] +=
                int(std::count(image.Pixels.begin(), image.Pixels.end(), packPixel(colour)));
        }
    return counts;
}

TEST(AllSectionsTest, FramesEverySectionWithinThePictureAtEveryAngle) {
    const Model model = farApartModel();
    AllSectionsRenderer view;
    for (const auto& [x, y, z] : {std::array<int, 3>{180, 90, 0}, {270, 270, 0}, {33, 66, 99}}) {
        for (double magnification : {1.0, 4.0}) {
            PreviewImage image;
            view.render(image, 160, 120, model.Placed, 0, x, y, z, kPalette,
                        AllSectionsLook{.Magnification = magnification});
            const std::vector<int> counts = pixelsBySection(image, 2, 0);
            EXPECT_GT(counts[0], 0);
            EXPECT_GT(counts[1], 0);
            // Nothing reaches the picture's edges: the whole model is in view.
            const uint32_t background = packPixel(kBackdrop), cross = packPixel(kCrossColour);
            for (int i = 0; i < 160; ++i)
                for (int j : {0, 119}) {
                    const uint32_t p = image.pixel(i, j);
                    EXPECT_TRUE(p == background || p == cross) << i << "," << j;
                }
        }
    }
}

TEST(AllSectionsTest, ShowsSmallModelsOneStepPerCellOfTheLargestScale) {
    // One section of 4 or 5 cells along Y at scale 1/12, seen from the front:
    // Y runs to the right, one screen step (of 2 pixels) per cell. With an
    // even count the middle falls between two cells; the frame still gives
    // every cell a step of its own instead of pairing two on one.
    for (const int cells : {4, 5}) {
        Model model;
        model.add(1, cells, 1, 1.0f / 12, {0, 0, 0}, {1, float(cells), 1}, turned(0, 0, 0, 0, 0));
        for (int y = 0; y < cells; ++y)
            model.Grids[0]->setVoxel(0, y, 0, UnpackedCell{uint8_t(100 + y), 0, 0, 1});
        AllSectionsRenderer view;
        PreviewImage image;
        view.render(image, 100, 100, model.Placed, 0, 180, 90, 0, kPalette,
                    AllSectionsLook{.Magnification = 2, .HoleFix = false});
        // Cell cells / 2 lands on the centre; the others a block apart each.
        for (int y = 0; y < cells; ++y)
            EXPECT_EQ(image.pixel(50 + (y - cells / 2) * 2, 50),
                      packPixel(kPalette[std::size_t(100 + y)]))
                << cells << " cells, cell " << y;
    }
}

TEST(AllSectionsTest, AZeroScaleAndTurnPlaceLikeANewSectionsRecord) {
    const Model model = newProjectModel();
    std::vector<PlacedSection> fixed = model.Placed;
    fixed[0].Scale = defaultSectionScale();
    fixed[0].Matrix = turned(0, 0, 0, 0, 0);
    AllSectionsRenderer view;
    PreviewImage zero, set;
    view.render(zero, 200, 160, model.Placed, 0, 160, 70, 0, kPalette, {});
    view.render(set, 200, 160, fixed, 0, 160, 70, 0, kPalette, {});
    EXPECT_EQ(zero, set);
    EXPECT_GT(pixelsBySection(zero, 1, 0)[0], 100); // the 10^3 cells, not one point
}

TEST(AllSectionsTest, DimsEveryOtherSectionHalfwayTowardTheBackground) {
    EXPECT_EQ(dimmedColour(Rgb{200, 101, 0}, Rgb{10, 20, 255}), (Rgb{105, 60, 127}));
    const Model model = walkerModel();
    AllSectionsRenderer view;
    for (int current : {0, 1, 2}) {
        PreviewImage image;
        view.render(image, 240, 240, model.Placed, current, 160, 70, 0, kPalette, {});
        const std::vector<int> counts = pixelsBySection(image, 3, current);
        for (int s = 0; s < 3; ++s)
            EXPECT_GT(counts[std::size_t(s)], 0) << "section " << s << " current " << current;
    }
}

TEST(AllSectionsTest, NoSectionsOrEmptySectionsGiveTheBackgroundAndTheCross) {
    AllSectionsRenderer view;
    PreviewImage image;
    view.render(image, 30, 20, {}, 0, 180, 90, 0, kPalette, {});
    EXPECT_EQ(image, referenceAllSections({}, 0, 30, 20, 180, 90, 0, kPalette, 2, true));
    EXPECT_EQ(image.pixel(0, 0), packPixel(kBackdrop));
    EXPECT_EQ(image.pixel(15, 3), packPixel(kCrossColour));
    PreviewImage untouched = image;
    view.render(untouched, 0, 20, {}, 0, 180, 90, 0, kPalette, {});
    EXPECT_EQ(untouched, image);
}

TEST(AllSectionsTest, LightingShadesTheSamePixelsAndKeepsNormalsUntilCellsChange) {
    Model model = walkerModel();
    AllSectionsRenderer view;
    PreviewImage plain, lit;
    view.render(plain, 200, 200, model.Placed, 1, 160, 70, 0, kPalette, {});
    const AllSectionsLook light{.Lighting = PreviewLighting::RedAlert2};
    view.render(lit, 200, 200, model.Placed, 1, 160, 70, 0, kPalette, light);
    const uint32_t background = packPixel(kBackdrop), cross = packPixel(kCrossColour);
    int shaded = 0;
    for (std::size_t i = 0; i < plain.Pixels.size(); ++i) {
        const bool drawn = plain.Pixels[i] != background && plain.Pixels[i] != cross;
        const bool litDrawn = lit.Pixels[i] != background && lit.Pixels[i] != cross;
        EXPECT_EQ(drawn, litDrawn) << i;
        shaded += drawn && lit.Pixels[i] != plain.Pixels[i];
    }
    EXPECT_GT(shaded, 0);
    EXPECT_EQ(view.NormalsComputed, 3);

    PreviewImage again;
    view.render(again, 200, 200, model.Placed, 1, 20, 30, 40, kPalette, light);
    EXPECT_EQ(view.NormalsComputed, 3); // every section's cells as they were
    model.Grids[1]->setVoxel(0, 0, 0, UnpackedCell{3, 0, 0, 1});
    view.render(again, 200, 200, model.Placed, 1, 20, 30, 40, kPalette, light);
    EXPECT_EQ(view.NormalsComputed, 4); // only the changed section again
}

// A host of sections for the preview's controls.
class SectionsHost : public IPreviewHost {
public:
    explicit SectionsHost(Model& Sections) : m_model(Sections) {}
    bool isEditable() const override { return true; }
    VoxelSection* selectLastSection() override { return m_model.Grids.back().get(); }
    const ColourTable& Palette() const override { return kPalette; }
    bool placeSections(std::vector<PlacedSection>& Sections, int32_t& Current) override {
        if (!placing)
            return false;
        Sections = m_model.Placed;
        Current = current;
        return true;
    }

    bool placing = true;
    int32_t current = 0;

private:
    Model& m_model;
};

TEST(AllSectionsTest, TheControlsShowAllSectionsOnlyWhileItIsOn) {
    Model model = walkerModel();
    SectionsHost host(model);
    host.current = 1;
    PreviewController preview(host);
    preview.setViewSize(180, 150);
    preview.resetView();
    EXPECT_FALSE(preview.showAllSections());
    const PreviewImage alone = preview.image();

    preview.toggleShowAllSections();
    EXPECT_TRUE(preview.showAllSections());
    EXPECT_EQ(preview.image(),
              referenceAllSections(model.Placed, 1, 180, 150, 180, 90, 0, kPalette, 2, true));
    const uint64_t repaints = preview.repaintCount();
    preview.rotateRight(); // continuous mode: the timer turns it
    preview.tick();
    EXPECT_EQ(preview.repaintCount(), repaints + 1);
    EXPECT_EQ(preview.image(),
              referenceAllSections(model.Placed, 1, 180, 150, 180, 100, 0, kPalette, 2, true));

    host.placing = false; // nothing to place: the section being edited alone
    preview.showFront();
    EXPECT_EQ(preview.image(), alone);
    host.placing = true;
    preview.toggleShowAllSections();
    EXPECT_FALSE(preview.showAllSections());
    EXPECT_EQ(preview.image(), alone);
}

} // namespace
