// kvadrel-cli render: the preview picture of an opened project, checked
// against the reference renderer on the section the boxes make.

#include "../editor/ImportFixtures.h"

#include "FramePlacement.h"
#include "HvaFile.h"
#include "PointSplatRenderer.h"
#include "ProjectExport.h"
#include "ReferenceAllSections.h"
#include "ReferenceRenderer.h"
#include "VoxelSection.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A cuboid between two corner cells, both included and in either order. colour and draw go into
// the cube record as they are; a box with draw 0 puts cells that are not drawn over what earlier
// boxes set.
struct Box {
    int32_t x1, y1, z1, x2, y2, z2;
    uint8_t colour, draw;
};

void put32(std::vector<uint8_t>& bytes, uint32_t value) {
    // Lowest byte first: 3 becomes 3, 0, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The project file: cube count, 28-byte cubes, three size bytes.
std::vector<uint8_t> projectFile(const std::vector<Box>& boxes, int x, int y, int z) {
    std::vector<uint8_t> bytes;
    put32(bytes, static_cast<uint32_t>(boxes.size()));
    for (const Box& b : boxes) {
        // Six 4-byte coordinates and four single bytes make 28 per cube, so three boxes give a
        // file of 4 + 3 * 28 + 3 = 91 bytes.
        for (int32_t v : {b.x1, b.y1, b.z1, b.x2, b.y2, b.z2})
            put32(bytes, static_cast<uint32_t>(v));
        bytes.insert(bytes.end(), {b.colour, b.draw, 0, 0});
    }
    bytes.insert(bytes.end(),
                 {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z)});
    return bytes;
}

// The section the editor builds: the boxes in order, a later box deciding.
void buildSection(VoxelSection& section, const std::vector<Box>& boxes, int x, int y, int z) {
    section.resizeGrid(x, y, z);
    section.clearCells();
    // min and max let a box run from a high corner to a low one. The last write to a cell wins, so
    // the order of boxes matters. Boxes have to lie within the x, y, z given, as nothing is
    // clipped here.
    for (const Box& b : boxes)
        for (int i = std::min(b.x1, b.x2); i <= std::max(b.x1, b.x2); ++i)
            for (int j = std::min(b.y1, b.y2); j <= std::max(b.y1, b.y2); ++j)
                for (int k = std::min(b.z1, b.z2); k <= std::max(b.z1, b.z2); ++k)
                    section.setVoxel(i, j, k, UnpackedCell{b.colour, 0, 0, b.draw});
}

// A palette file: key, 202 bytes not read, 550 entries.
std::vector<uint8_t> paletteFile(const ColourTable& palette) {
    // A length byte, 50 bytes for the key text and the 202 unread bytes make 253; with 550 entries
    // of 3 bytes the file is 253 + 1650 = 1903 bytes.
    std::vector<uint8_t> bytes(1 + 50 + 202, 0);
    const std::string key = "MORKA PALETTE v1.0";
    bytes[0] = static_cast<uint8_t>(key.size());
    std::copy(key.begin(), key.end(), bytes.begin() + 1);
    for (const Rgb& colour : palette)
        bytes.insert(bytes.end(), {colour.R, colour.G, colour.B});
    return bytes;
}

ColourTable testPalette() {
    ColourTable palette{};
    // Values wrap at 256: entry 51 has red 51 * 5 + 3 = 258, stored as 2. Two entries less than
    // 256 apart differ, so drawing with a wrong index among them gives a different colour.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb{uint8_t(i * 5 + 3), uint8_t(200 - i), uint8_t(i * 11)};
    palette[kBackgroundEntry] = Rgb{12, 34, 56};
    return palette;
}

class RenderCommand : public ::testing::Test {
protected:
    // The palette file is in place before a test body runs. It matches m_palette as constructed;
    // later changes to m_palette affect only the expected picture.
    void SetUp() override { writeFile(file("colours.vpal"), paletteFile(m_palette)); }

    std::string file(const std::string& name) const { return (m_dir / name).string(); }

    // Exit status (-1 when the program did not exit normally); stderr in m_err.
    int run(const std::vector<std::string>& arguments) {
        // Puts render in front, so tests pass only what follows the command name. m_err holds the
        // text of the latest run, replaced by each call.
        std::vector<std::string> command = {"render"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const CliRun result = runKvadrelCli(command, m_dir);
        m_err = result.err;
        return result.status;
    }

    // The reference renderer's picture of the section.
    PreviewImage expected(const VoxelSection& section, int width, int height, int ax, int ay,
                          int az, int magnification, bool holeFix) const {
        // Reads m_palette at the moment of the call, so a test asks for other colours by changing
        // m_palette first. The points have to be built from the section before render draws them.
        ReferencePointSplatRenderer reference;
        reference.Magnification = magnification;
        PreviewImage image;
        reference.buildPoints(section);
        reference.render(image, width, height, &section, ax, ay, az, m_palette, holeFix);
        return image;
    }

    // Compares the PNG at path with the picture, pixel for pixel.
    static testing::AssertionResult samePicture(const std::string& path,
                                                const PreviewImage& image) {
        QImage png(QString::fromStdString(path));
        if (png.isNull())
            return testing::AssertionFailure() << "no image at " << path;
        // RGB32 gives each pixel an opaque alpha, so the comparison does not depend on how the PNG
        // stores transparency.
        png = png.convertToFormat(QImage::Format_RGB32);
        if (png.width() != image.Width || png.height() != image.Height)
            return testing::AssertionFailure() << "size " << png.width() << "x" << png.height();
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x)
                if (png.pixel(x, y) != image.pixel(x, y))
                    return testing::AssertionFailure() << "pixel " << x << "," << y;
        return testing::AssertionSuccess();
    }

    ScratchFolder m_scratch{"kvadrel-render-"};
    const fs::path& m_dir = m_scratch.path();
    std::string m_err;
    ColourTable m_palette = testPalette();
};

} // namespace

TEST_F(RenderCommand, defaultsShowTheFrontViewAtTwoTimes) {
    // The second box clears cells 2..3, 1..2, 1..2 inside the first, and the third takes over the
    // first's cells at x 4, z 2. Applying the first box last would undo both.
    const std::vector<Box> boxes = {
        {0, 0, 0, 5, 3, 2, 20, 1}, {2, 1, 1, 3, 2, 2, 0, 0}, {4, 0, 2, 4, 3, 6, 99, 1}};
    writeFile(file("a.svxl"), projectFile(boxes, 8, 6, 7));
    ASSERT_EQ(run({"--palette", file("colours.vpal"), file("a.svxl"), file("a.png")}), 0) << m_err;
    VoxelSection section;
    buildSection(section, boxes, 8, 6, 7);
    // With only a palette given, these are the defaults: 400x400, angles 180, 90, 0, magnification
    // 2 and hole filling on.
    EXPECT_TRUE(samePicture(file("a.png"), expected(section, 400, 400, 180, 90, 0, 2, true)));
}

TEST_F(RenderCommand, matchesTheReferenceRendererOnRandomProjects) {
    std::mt19937 random(4242);
    // Both ends are included, so pick(0, sx - 1) covers each valid index, and a size of 1 leaves
    // just 0.
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 6; ++round) {
        const int sx = pick(1, 40), sy = pick(1, 40), sz = pick(1, 40);
        std::vector<Box> boxes;
        // The two corners are drawn independently, so boxes can come reversed. draw is 0 for one
        // of the four possible picks, which makes boxes that cut into earlier ones.
        for (int n = pick(1, 8); n > 0; --n)
            boxes.push_back({pick(0, sx - 1), pick(0, sy - 1), pick(0, sz - 1), pick(0, sx - 1),
                             pick(0, sy - 1), pick(0, sz - 1), uint8_t(pick(0, 255)),
                             uint8_t(pick(0, 3) != 0)});
        const int w = pick(1, 300), h = pick(1, 300);
        const int ax = pick(-800, 800), ay = pick(-800, 800), az = pick(-800, 800);
        const int m = pick(1, 4);
        const bool holeFix = round % 2 == 0;
        writeFile(file("r.svxl"), projectFile(boxes, sx, sy, sz));
        std::vector<std::string> arguments = {
            "--size",    std::to_string(w) + "x" + std::to_string(h),
            "--angles",  std::to_string(ax) + "," + std::to_string(ay) + "," + std::to_string(az),
            "--magnify", std::to_string(m),
            "--palette", file("colours.vpal")};
        if (!holeFix)
            arguments.push_back("--no-holefix");
        arguments.insert(arguments.end(), {file("r.svxl"), file("r.png")});
        ASSERT_EQ(run(arguments), 0) << m_err;
        VoxelSection section;
        buildSection(section, boxes, sx, sy, sz);
        EXPECT_TRUE(samePicture(file("r.png"), expected(section, w, h, ax, ay, az, m, holeFix)))
            << "round " << round;
    }
}

TEST_F(RenderCommand, failuresReportOneLineAndWriteNothing) {
    writeFile(file("good.svxl"), projectFile({{0, 0, 0, 1, 1, 1, 5, 1}}, 4, 4, 4));
    writeFile(file("short.svxl"), {1, 0, 0});
    // As long as a real palette file, but all zero, so it is the key that is wrong and not the
    // length.
    writeFile(file("bad.vpal"), std::vector<uint8_t>(1903, 0));
    const std::string palette = file("colours.vpal");
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    // Status 1 is for files that cannot be read or written, 2 for a command line that is wrong
    // whatever the files hold: a zero width, a size without height, two angles instead of three,
    // an angle that is no number, a magnification over 4, an unknown option, a missing output.
    const Case cases[] = {
        {{"--palette", palette, file("missing.svxl"), file("o.png")}, 1},
        {{"--palette", palette, file("short.svxl"), file("o.png")}, 1},
        {{"--palette", file("bad.vpal"), file("good.svxl"), file("o.png")}, 1},
        {{"--palette", file("none.vpal"), file("good.svxl"), file("o.png")}, 1},
        {{"--palette", palette, file("good.svxl"), (m_dir / "no" / "o.png").string()}, 1},
        {{"--palette", palette, "--size", "0x10", file("good.svxl"), file("o.png")}, 2},
        {{"--palette", palette, "--size", "10", file("good.svxl"), file("o.png")}, 2},
        {{"--palette", palette, "--angles", "1,2", file("good.svxl"), file("o.png")}, 2},
        {{"--palette", palette, "--angles", "1,2,x", file("good.svxl"), file("o.png")}, 2},
        {{"--palette", palette, "--magnify", "5", file("good.svxl"), file("o.png")}, 2},
        {{"--palette", palette, "--shiny", file("good.svxl"), file("o.png")}, 2},
        {{"--palette", palette, file("good.svxl")}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), c.status) << c.arguments.back();
        EXPECT_NE(m_err.find("kvadrel-cli"), std::string::npos) << m_err;
        EXPECT_FALSE(fs::exists(file("o.png")));
    }
}

// --lighting shades as the preview's "Lighting" does; --pal puts a game
// palette's colours (widened from 6 bits) into entries 0..255.
TEST_F(RenderCommand, lightingAndGamePaletteChangeTheColours) {
    const std::vector<Box> boxes = {{1, 1, 1, 6, 4, 5, 20, 1}, {3, 0, 0, 3, 5, 6, 99, 1}};
    writeFile(file("b.svxl"), projectFile(boxes, 8, 6, 7));
    VoxelSection section;
    buildSection(section, boxes, 8, 6, 7);
    for (const auto& [name, lighting] : {std::pair{"ts", PreviewLighting::TiberianSun},
                                         std::pair{"ra2", PreviewLighting::RedAlert2}}) {
        ASSERT_EQ(run({"--palette", file("colours.vpal"), "--lighting", name, "--size", "90x80",
                       file("b.svxl"), file("lit.png")}),
                  0)
            << m_err;
        // The lit picture comes from PointSplatRenderer itself, so this checks that the option
        // arrives there; comparing with the unlit reference as well catches an option that is
        // accepted but ignored.
        PointSplatRenderer view;
        view.Lighting = lighting;
        view.Magnification = 2;
        view.buildPoints(section);
        PreviewImage lit;
        view.render(lit, 90, 80, &section, 180, 90, 0, m_palette, true);
        EXPECT_TRUE(samePicture(file("lit.png"), lit)) << name;
        EXPECT_FALSE(samePicture(file("lit.png"), expected(section, 90, 80, 180, 90, 0, 2, true)));
    }

    std::vector<uint8_t> game;
    // 256 colours of three 6-bit values, 768 bytes. Red falls while green rises, so swapped
    // channels would show.
    for (int n = 0; n < 256; ++n)
        game.insert(game.end(), {uint8_t(63 - n % 64), uint8_t(n % 64), 17});
    writeFile(file("game.pal"), game);
    ASSERT_EQ(run({"--palette", file("colours.vpal"), "--pal", file("game.pal"), "--size", "90x80",
                   file("b.svxl"), file("pal.png")}),
              0)
        << m_err;
    const ColourTable ours = m_palette;
    for (int n = 0; n < 256; ++n) {
        // Repeats the top two bits at the bottom so that 0..63 spans 0..255: 63 gives 252 | 3 =
        // 255, 17 gives 68 | 1 = 69.
        const auto widen = [](int v) { return uint8_t((v << 2) | (v >> 4)); };
        m_palette[std::size_t(n)] = Rgb{widen(63 - n % 64), widen(n % 64), widen(17)};
    }
    EXPECT_TRUE(samePicture(file("pal.png"), expected(section, 90, 80, 180, 90, 0, 2, true)));
    m_palette = ours;

    writeFile(file("short.pal"), std::vector<uint8_t>(767, 0));
    EXPECT_EQ(run({"--palette", file("colours.vpal"), "--pal", file("short.pal"), file("b.svxl"),
                   file("none.png")}),
              1);
    EXPECT_NE(m_err.find("short.pal\": it is 767 bytes long, not 768"), std::string::npos) << m_err;
    EXPECT_FALSE(fs::exists(file("none.png")));
    EXPECT_EQ(run({"--lighting", "dune", file("b.svxl"), file("none.png")}), 2);
}

// --remap paints colours 16..31 in a house colour's ramp, lit like any other
// colour; off is the picture without it.
TEST_F(RenderCommand, remapPaintsTheRemapRangeInTheHouseColour) {
    // Colour 16 on top, 31 in the middle, 40 (outside the range) at the bottom.
    const std::vector<Box> boxes = {
        {0, 0, 4, 5, 5, 5, 16, 1}, {0, 0, 2, 5, 5, 3, 31, 1}, {0, 0, 0, 5, 5, 1, 40, 1}};
    writeFile(file("h.svxl"), projectFile(boxes, 6, 6, 6));
    VoxelSection section;
    buildSection(section, boxes, 6, 6, 6);
    const std::vector<std::string> common = {"--palette", file("colours.vpal"), "--size", "70x60"};
    const auto render = [&](std::vector<std::string> extra, const std::string& out) {
        std::vector<std::string> arguments = common;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.insert(arguments.end(), {file("h.svxl"), file(out)});
        return run(arguments);
    };

    ASSERT_EQ(render({"--remap", "off"}, "off.png"), 0) << m_err;
    EXPECT_TRUE(samePicture(file("off.png"), expected(section, 70, 60, 180, 90, 0, 2, true)));

    ASSERT_EQ(render({"--remap", "teal"}, "teal.png"), 0) << m_err;
    const ColourTable ours = m_palette;
    // Teal (24, 196, 184): shade 0 as it is, shade 15 a quarter (rounded half up).
    m_palette[16] = Rgb{24, 196, 184};
    // The model uses just 16 and 31 from the range, so the shades between need no values here. 24,
    // 196 and 184 divide by four exactly into 6, 49 and 46. Entry 40 keeps its own colour.
    m_palette[31] = Rgb{6, 49, 46};
    EXPECT_TRUE(samePicture(file("teal.png"), expected(section, 70, 60, 180, 90, 0, 2, true)));
    // With lighting, the remapped entries are shaded like any other.
    ASSERT_EQ(render({"--remap", "teal", "--lighting", "ra2"}, "lit.png"), 0) << m_err;
    // m_palette still holds the two teal entries, so the expected picture is remapped first and
    // shaded afterwards.
    PointSplatRenderer view;
    view.Lighting = PreviewLighting::RedAlert2;
    view.Magnification = 2;
    view.buildPoints(section);
    PreviewImage lit;
    view.render(lit, 70, 60, &section, 180, 90, 0, m_palette, true);
    EXPECT_TRUE(samePicture(file("lit.png"), lit));
    m_palette = ours;

    EXPECT_EQ(render({"--remap", "pink"}, "none.png"), 2);
    EXPECT_NE(m_err.find("--remap needs off, red, blue"), std::string::npos) << m_err;
    EXPECT_FALSE(fs::exists(file("none.png")));
}

// --all-sections draws every section of a project placed by its bounds, scale
// and the motion file's first frame, as the preview's "Show All Sections".
TEST_F(RenderCommand, allSectionsPlacesEverySectionOfAProject) {
    std::vector<importfixtures::SectionCells> parts;
    std::vector<std::array<char, kHvaNameSize>> names;
    std::vector<std::vector<HvaMatrix>> motion;
    for (int s = 0; s < 3; ++s) {
        const int sx = 6 + s, sy = 5, sz = 4 + 2 * s;
        std::vector<uint32_t> cells(std::size_t(sx * sy * sz));
        // Every third cell stays 0, so the sections have gaps. A used cell has bit 16 set and its
        // colour in bits 8 to 15; the colours 30..38, 70..78 and 110..118 do not overlap, so each
        // section can be told from the others.
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (i % 3 != 1)
                cells[i] = 0x10000u | uint32_t(30 + 40 * s + int(i % 9)) << 8;
        const std::string name = "part " + std::to_string(s);
        parts.push_back(importfixtures::sectionOf(name, sx, sy, sz, std::move(cells)));
        std::array<char, kHvaNameSize> field{};
        std::copy(name.begin(), name.end(), field.begin());
        names.push_back(field);
        // Each section's first frame turns by 0.7 * s radians and moves by 3 * s, -2, 1.5, in
        // three rows of four with the move last in each row. The second frame is the identity, so
        // using the wrong frame gives another placement.
        const float a = 0.7f * float(s);
        motion.push_back({{std::cos(a), -std::sin(a), 0, 3.0f * float(s), std::sin(a), std::cos(a),
                           0, -2, 0, 0, 1, 1.5f},
                          {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}});
    }
    writeFile(file("mech.vxl"), importfixtures::vxlBytes(parts));
    // Lies beside mech.vxl under the same base name; the import below is given only the model's
    // path and has to find it.
    writeFile(file("mech.hva"), writeHva("mech", names, motion));
    const CliRun imported = runKvadrelCli({"import", file("mech.vxl"), file("mech.svxl")}, m_dir);
    ASSERT_EQ(imported.status, 0) << imported.err;

    ASSERT_EQ(run({"--palette", file("colours.vpal"), "--all-sections", "--size", "160x120",
                   "--angles", "160,70,0", file("mech.svxl"), file("all.png")}),
              0)
        << m_err;
    const VoxelProject project = openProjectFile(file("mech.svxl"));
    std::vector<PlacedSection> placed;
    placeProjectSections(project, placed);
    // Ends the test early when a section is missing, since placed[1] is read next.
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[1].Matrix[3], 3.0f); // the first frame, not the tailer's transform
    EXPECT_TRUE(samePicture(file("all.png"),
                            referenceAllSections(placed, project.sections().currentSection(), 160,
                                                 120, 160, 70, 0, m_palette, 2, true)));

    // render accepts a model without this option, so here it is the combination that is refused,
    // with status 2 and not 1.
    EXPECT_EQ(run({"--all-sections", file("mech.vxl"), file("o.png")}), 2);
    EXPECT_NE(m_err.find("--all-sections draws the sections of a project"), std::string::npos)
        << m_err;
}
