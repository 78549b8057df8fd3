// House colours: the ramps made from the player colours, the remap range
// they replace, and the preview painted with them.

#include "RemapColour.h"
#include "PreviewController.h"
#include "VoxelSection.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shade 0 is the player colour itself and shade 15 is 5/20 of it. For Red, shade 1 is 252 * 19 /
// 20 = 239.4, giving 239, and shade 15 is 252 * 5 / 20 = 63.
TEST(RemapColour, rampsRunFromThePlayerColourDownToAQuarterOfIt) {
    struct Case {
        RemapColour colour;
        Rgb shade0, shade1, shade5, shade10, shade15;
    };
    // shade i = channel * (20 - i) / 20, rounded half up, worked by hand.
    const Case cases[] = {
        {RemapColour::Red, {252, 32, 32}, {239, 30, 30}, {189, 24, 24}, {126, 16, 16}, {63, 8, 8}},
        {RemapColour::Blue,
         {40, 96, 252},
         {38, 91, 239},
         {30, 72, 189},
         {20, 48, 126},
         {10, 24, 63}},
        {RemapColour::Grey,
         {184, 184, 184},
         {175, 175, 175},
         {138, 138, 138},
         {92, 92, 92},
         {46, 46, 46}},
        {RemapColour::Teal,
         {24, 196, 184},
         {23, 186, 175},
         {18, 147, 138},
         {12, 98, 92},
         {6, 49, 46}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(remapColourName(c.colour)));
        const auto ramp = remapRamp(c.colour);
        EXPECT_EQ(ramp[0], c.shade0);
        EXPECT_EQ(ramp[0], playerColour(c.colour));
        EXPECT_EQ(ramp[1], c.shade1);
        EXPECT_EQ(ramp[5], c.shade5);
        EXPECT_EQ(ramp[10], c.shade10);
        EXPECT_EQ(ramp[15], c.shade15);
    }
    // Every ramp: bright to dark on every channel, no two shades the same.
    for (RemapColour colour : remapColours()) {
        // Off stands for no remapping, so it is left out of the ramp checks.
        if (colour == RemapColour::Off)
            continue;
        const auto ramp = remapRamp(colour);
        for (std::size_t i = 1; i < ramp.size(); ++i) {
            // A single channel may round to the same value in two neighbouring shades, so equality
            // is allowed here; the last check still wants at least one channel to differ.
            EXPECT_LE(ramp[i].R, ramp[i - 1].R);
            EXPECT_LE(ramp[i].G, ramp[i - 1].G);
            EXPECT_LE(ramp[i].B, ramp[i - 1].B);
            EXPECT_NE(ramp[i], ramp[i - 1]) << remapColourName(colour) << " " << i;
        }
    }
}

// Every entry gets its own colour, so a ramp written one place too early or late would show. Entry
// 16 takes shade 0 and entry 31 takes shade 15; the entries on either side must keep their
// colours.
TEST(RemapColour, replacesOnlyColours16To31AndOffNothing) {
    ColourTable palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb{uint8_t(i), uint8_t(i * 3), uint8_t(255 - i % 256)};
    ColourTable off = palette;
    applyRemap(RemapColour::Off, off);
    EXPECT_EQ(off, palette);
    ColourTable green = palette;
    applyRemap(RemapColour::Green, green);
    const auto ramp = remapRamp(RemapColour::Green);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (i >= 16 && i <= 31)
            EXPECT_EQ(green[i], ramp[i - 16]) << i;
        else
            EXPECT_EQ(green[i], palette[i]) << i;
    }
}

// The nine colours include Off, which comes first. Each name in lower case must lead back to its
// colour, while "Red" with a capital, an unknown word and an empty one give no colour.
TEST(RemapColour, namesAndCommandLineWords) {
    EXPECT_EQ(remapColours().size(), 9u);
    EXPECT_EQ(remapColours().front(), RemapColour::Off);
    for (RemapColour colour : remapColours()) {
        std::string word(remapColourName(colour));
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(remapColourFromWord(word), colour) << word;
    }
    EXPECT_EQ(remapColourFromWord("Red"), std::nullopt);
    EXPECT_EQ(remapColourFromWord("pink"), std::nullopt);
    EXPECT_EQ(remapColourFromWord(""), std::nullopt);
}

// This host can be edited at all times, so what the preview draws here depends on the section, the
// palette and the preview's own settings.
class Host : public IPreviewHost {
public:
    std::unique_ptr<VoxelSection> section;
    ColourTable palette{};
    bool isEditable() const override { return true; }
    VoxelSection* selectLastSection() override { return section.get(); }
    const ColourTable& Palette() const override { return palette; }
};

// Compares two routes to the same picture: a preview told to remap, and one left at Off whose
// palette already holds the ramp.
TEST(RemapColour, thePreviewShowsTheRampAndOffIsThePictureAsBefore) {
    // A top of remap colours over one cell of colour 77.
    const auto model = [] {
        // A new section is built on each call because every host owns its own. The top layer uses
        // colours 16 to 24, as x + y runs from 0 to 8, and colour 77 lies outside the remap range.
        auto section = std::make_unique<VoxelSection>();
        section->resizeGrid(5, 5, 5);
        section->clearCells();
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                section->setVoxel(x, y, 4, UnpackedCell{uint8_t(16 + (x + y) % 16), 0, 0, 1});
        section->setVoxel(2, 2, 0, UnpackedCell{77, 0, 0, 1});
        return section;
    };
    Host host;
    host.section = model();
    for (std::size_t i = 0; i < 256; ++i)
        host.palette[i] = Rgb{uint8_t(i), 0, uint8_t(255 - i)};
    PreviewController preview(host);
    preview.setViewSize(50, 40);
    preview.resetView();
    const PreviewImage before = preview.image();
    EXPECT_EQ(preview.remapColour(), RemapColour::Off);

    // Runs with and without lighting, as shading must start from the remapped colours and not from
    // the plain palette.
    for (PreviewLighting lighting : {PreviewLighting::Off, PreviewLighting::TiberianSun}) {
        preview.setLighting(lighting);
        preview.setRemapColour(RemapColour::Orange);
        // The same picture as a palette holding the ramp itself.
        Host remapped;
        remapped.section = model();
        remapped.palette = host.palette;
        applyRemap(RemapColour::Orange, remapped.palette);
        PreviewController expected(remapped);
        expected.setViewSize(50, 40);
        expected.resetView();
        expected.setLighting(lighting);
        EXPECT_EQ(preview.image(), expected.image());
        EXPECT_NE(preview.image(), before);
        // Back to Off, so that in the next pass choosing Orange is again a real change and the
        // final comparison starts from an unmapped preview.
        preview.setRemapColour(RemapColour::Off);
    }
    // Lighting is still on from the last pass and would shade the colours, so it has to go off
    // before the picture can match the first one.
    preview.setLighting(PreviewLighting::Off);
    EXPECT_EQ(preview.image(), before);
    EXPECT_EQ(host.palette[16], (Rgb{16, 0, 239})) << "the host's palette is left as it is";
}

} // namespace
