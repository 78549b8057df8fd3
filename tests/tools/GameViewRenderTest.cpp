// kvadrel-cli render --game-view: the unit of a VXL file with the motion
// file beside it, or of a project, as the reference game view draws it; the
// sheet against single facings; frames outside the motion refused.

#include "../editor/ImportFixtures.h"

#include "FramePlacement.h"
#include "HvaFile.h"
#include "ProjectExport.h"
#include "ReferenceGameView.h"
#include "VxlImport.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds the palette file in memory: a header of 1 + 50 + 202 = 253 bytes, then three bytes per
// entry in the order red, green, blue. The header starts with the length of the key, here 18,
// followed by its characters; the rest stays zero.
std::vector<uint8_t> paletteFile(const ColourTable& palette) {
    std::vector<uint8_t> bytes(1 + 50 + 202, 0);
    const std::string key = "MORKA PALETTE v1.0";
    bytes[0] = static_cast<uint8_t>(key.size());
    std::copy(key.begin(), key.end(), bytes.begin() + 1);
    for (const Rgb& colour : palette)
        bytes.insert(bytes.end(), {colour.R, colour.G, colour.B});
    return bytes;
}

// Gives the entries different colours, so a cell drawn with the wrong entry changes the picture.
// The casts wrap round: entry 51 has red 51 * 5 + 3 = 258, stored as 2.
ColourTable testPalette() {
    ColourTable palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Rgb{uint8_t(i * 5 + 3), uint8_t(200 - i), uint8_t(i * 11)};
    // The background is neither black nor transparent here, so painting it would break the check
    // that the corner pixel is 0.
    palette[kBackgroundEntry] = Rgb{12, 34, 56};
    return palette;
}

// Writes a palette, a VXL file and its motion file for each test, runs the command on them and
// builds the picture to compare with from the same files through the reference.
class GameViewRender : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(file("colours.vpal"), paletteFile(m_palette));
        // Two sections, the second lifted above the ground, turned and moved
        // in each of three frames.
        std::vector<importfixtures::SectionCells> parts;
        std::vector<std::array<char, kHvaNameSize>> names;
        std::vector<std::vector<HvaMatrix>> motion;
        for (int s = 0; s < 2; ++s) {
            // Section 0 measures 9 x 7 x 4 and section 1 measures 7 x 7 x 5, so mixing up their
            // sizes or cells shows.
            const int sx = 9 - 2 * s, sy = 7, sz = 4 + s;
            std::vector<uint32_t> cells(std::size_t(sx * sy * sz));
            // One cell in six stays 0, which is empty, so the surface has holes.
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (i % 6 != 1)
                    cells[i] =
                        0x10000u | uint32_t(30 + 70 * s + int(i % 9)) << 8 | uint32_t(i % 200);
            const std::string name = "part " + std::to_string(s);
            parts.push_back(importfixtures::sectionOf(name, sx, sy, sz, std::move(cells)));
            // The name field has a fixed size, and the value initialisation leaves zeros after the
            // copied characters.
            std::array<char, kHvaNameSize> field{};
            std::copy(name.begin(), name.end(), field.begin());
            names.push_back(field);
            std::vector<HvaMatrix> frames;
            for (int f = 0; f < 3; ++f) {
                // Because of the factor s, section 0 keeps the identity in all three frames.
                // Section 1 turns by half a radian about z and moves by 1 along x per frame: in
                // frame 2 it stands at angle 1.0 and x = 2, lifted by 30.
                const float a = 0.5f * float(f * s);
                frames.push_back({std::cos(a), -std::sin(a), 0, float(f * s), std::sin(a),
                                  std::cos(a), 0, 0, 0, 0, 1, 30.0f * float(s)});
            }
            motion.push_back(frames);
        }
        writeFile(file("unit.vxl"), importfixtures::vxlBytes(parts));
        // Has the base name of unit.vxl and lies beside it, which is how the command finds it; no
        // test names it on the command line.
        writeFile(file("unit.hva"), writeHva("unit", names, motion));
    }

    std::string file(const std::string& name) const { return (m_dir / name).string(); }

    // Takes its arguments by value because the command and the palette are put in front of them.
    int run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"render", "--palette", file("colours.vpal")});
        const CliRun result = runKvadrelCli(arguments, m_dir);
        m_err = result.err;
        return result.status;
    }

    // The reference's frame of unit.vxl, lit by its own normals.
    PreviewImage expected(uint32_t frame, int32_t facing, bool shadow = true) const {
        const std::unique_ptr<VxlModel> document = readVxlForImport(file("unit.vxl"));
        std::string problem;
        const std::vector<uint8_t> hva = readFile(file("unit.hva"));
        const std::optional<HvaContents> motion = readHva(hva, problem);
        std::vector<GameSection> sections;
        for (std::size_t s = 0; s < document->Sections.size(); ++s) {
            GameSection section;
            // The section's own tailer supplies the placement, then its matrix is replaced by that
            // of the motion. Motion is indexed by section first and by frame second, with the
            // frame counted from 0.
            section.Placed = placedByTailer(*document->Sections[s]);
            section.Placed.Matrix = motion->Motion[s][frame];
            sections.push_back(section);
        }
        return referenceGameView(sections, m_palette, {kNormalsTypeRedAlert2, facing, 1, shadow});
    }

    // The PNG at path, its alpha kept.
    static std::optional<PreviewImage> picture(const std::string& path) {
        // A file that is missing or cannot be decoded gives a null image, returned as nullopt so
        // that the caller can tell it from a wrong picture.
        QImage png(QString::fromStdString(path));
        if (png.isNull())
            return std::nullopt;
        // One fixed format with alpha that is not premultiplied, whatever the PNG was stored as,
        // so the pixels compare directly with the reference's. They are appended row by row, as
        // the sheet test reads them.
        png = png.convertToFormat(QImage::Format_ARGB32);
        PreviewImage image;
        image.Width = png.width();
        image.Height = png.height();
        for (int y = 0; y < image.Height; ++y)
            for (int x = 0; x < image.Width; ++x)
                image.Pixels.push_back(png.pixel(x, y));
        return image;
    }

    // Declared before m_dir, which refers to its path. m_palette is also ready by the time SetUp
    // writes it out, since SetUp runs after construction.
    ScratchFolder m_scratch{"kvadrel-gameview-"};
    const fs::path& m_dir = m_scratch.path();
    std::string m_err;
    ColourTable m_palette = testPalette();
};

} // namespace

TEST_F(GameViewRender, drawsEverySectionOfAVxlInTheFrameOfItsMotionFile) {
    // The first, last and middle frame, each from another side.
    for (const auto& [frame, facing] : {std::pair{0, 0}, {2, 5}, {1, 19}}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " facing " << facing);
        // --frame counts from 1: frame index 0 is --frame 1.
        ASSERT_EQ(run({"--game-view", "--frame", std::to_string(frame + 1), "--facing",
                       std::to_string(facing), file("unit.vxl"), file("f.png")}),
                  0)
            << m_err;
        const std::optional<PreviewImage> png = picture(file("f.png"));
        ASSERT_TRUE(png);
        EXPECT_EQ(*png, expected(uint32_t(frame), facing));
        // Transparent around the unit, the shadow partly transparent black.
        EXPECT_EQ(png->pixel(0, 0), 0u);
        EXPECT_NE(std::count(png->Pixels.begin(), png->Pixels.end(), kShadowPixel), 0);
    }
    // Guards the comparisons above: if the motion made no difference to the reference, a command
    // that ignored --frame would pass them.
    EXPECT_NE(expected(0, 5), expected(2, 5));
    // Without --frame and --facing the picture has to be that of the first frame at facing 0.
    ASSERT_EQ(run({"--game-view", "--shadow", "off", file("unit.vxl"), file("bare.png")}), 0);
    EXPECT_EQ(*picture(file("bare.png")), expected(0, 0, false));
}

TEST_F(GameViewRender, sheetHoldsTheThirtyTwoFacingsEachAsItsOwnPicture) {
    ASSERT_EQ(run({"--game-view", "--sheet", "--frame", "2", file("unit.vxl"), file("s.png")}), 0)
        << m_err;
    const std::optional<PreviewImage> sheet = picture(file("s.png"));
    ASSERT_TRUE(sheet);
    // The first and last facing and two between them stand for all 32. Facing 9 is compared with
    // the columns from 9 * Width up to 10 * Width.
    for (const int32_t facing : {0, 9, 16, 31}) {
        ASSERT_EQ(run({"--game-view", "--frame", "2", "--facing", std::to_string(facing),
                       file("unit.vxl"), file("one.png")}),
                  0);
        const PreviewImage one = *picture(file("one.png"));
        // The sizes are asserted first, so the loops below cannot read outside the sheet.
        ASSERT_EQ(sheet->Width, 32 * one.Width);
        ASSERT_EQ(sheet->Height, one.Height);
        for (int32_t y = 0; y < one.Height; ++y)
            for (int32_t x = 0; x < one.Width; ++x)
                ASSERT_EQ(sheet->pixel(facing * one.Width + x, y), one.pixel(x, y))
                    << "facing " << facing << " pixel " << x << "," << y;
    }
}

TEST_F(GameViewRender, projectIsLitByTheNormalsItsExportWrites) {
    ASSERT_EQ(runKvadrelCli({"import", file("unit.vxl"), file("unit.svxl")}, m_dir).status, 0);
    ASSERT_EQ(run({"--game-view", "--game", "ts", "--normals", "computed", "--facing", "3",
                   "--frame", "3", file("unit.svxl"), file("p.png")}),
              0)
        << m_err;
    const VoxelProject project = openProjectFile(file("unit.svxl"));
    std::vector<PlacedSection> placed;
    // Frame index 2 is --frame 3 of the command above.
    placeProjectFrame(project.sections(), project.motion(), 2, placed);
    ExportNormals computed;
    computed.Computed = true;
    std::vector<std::vector<uint8_t>> normals;
    std::vector<GameSection> sections;
    // The normals of a section are kept in a vector of their own, and the sections built next hold
    // bare pointers into these. normals therefore has to stay alive and unchanged until the
    // reference has drawn.
    for (int32_t i = 0; i < project.sections().sectionCount(); ++i)
        normals.push_back(exportNormalBytes(project, i, Game::TiberianSun, computed));
    for (std::size_t i = 0; i < placed.size(); ++i)
        sections.push_back({placed[i], normals[i].data()});
    EXPECT_EQ(*picture(file("p.png")),
              referenceGameView(sections, m_palette, {kNormalsTypeTiberianSun, 3, 1, true}));
    // Its default, as export's for an imported project: the imported normals,
    // which are the file's own.
    ASSERT_EQ(
        run({"--game-view", "--frame", "3", "--facing", "3", file("unit.svxl"), file("q.png")}), 0);
    EXPECT_EQ(*picture(file("q.png")), expected(2, 3));
}

TEST_F(GameViewRender, refusesWhatItCannotDraw) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string says;
    };
    const std::string vxl = file("unit.vxl");
    // A frame past the end fails with 1, since only the file tells how many there are. Frame 0 can
    // never exist, so it is a usage error with status 2, like the wrong values and the options
    // that do not go together. --normals computed is refused for a VXL file, although the test
    // above uses it on a project.
    const Case cases[] = {
        {{"--game-view", "--frame", "4", vxl, file("o.png")}, 1, "there is no frame 4"},
        {{"--game-view", "--frame", "0", vxl, file("o.png")}, 2, "1 for the first"},
        {{"--game-view", "--facing", "32", vxl, file("o.png")}, 2, "--facing"},
        {{"--game-view", "--facing", "1", "--sheet", vxl, file("o.png")}, 2, "--sheet"},
        {{"--game-view", "--angles", "1,2,3", vxl, file("o.png")}, 2, "--angles"},
        {{"--game-view", "--normals", "computed", vxl, file("o.png")}, 2, "--normals"},
        {{"--game-view", "--shadow", "maybe", vxl, file("o.png")}, 2, "--shadow"},
        {{"--game-view", "--magnify", "17", vxl, file("o.png")}, 2, "--magnify"},
        {{"--facing", "3", vxl, file("o.png")}, 2, "--facing needs --game-view"},
        {{"--sheet", vxl, file("o.png")}, 2, "--sheet needs --game-view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        EXPECT_EQ(run(c.arguments), c.status);
        EXPECT_NE(m_err.find(c.says), std::string::npos) << m_err;
        // No case may leave a picture behind, so all can share one output name.
        EXPECT_FALSE(fs::exists(file("o.png")));
    }
    // Without its motion file the unit has one frame.
    fs::remove(file("unit.hva"));
    // The same file had three frames a moment ago; the message has to give the range that is left,
    // and the default frame still draws.
    EXPECT_EQ(run({"--game-view", "--frame", "2", vxl, file("o.png")}), 1);
    EXPECT_NE(m_err.find("1 frame (1 to 1)"), std::string::npos) << m_err;
    EXPECT_EQ(run({"--game-view", vxl, file("o.png")}), 0) << m_err;
}
