// Import and export of every section of a VXL file with its motion file:
// without edits they come back byte for byte; a deleted section drops its
// column of the motion file, a new one stands at the identity in each frame.

#include "HvaFile.h"
#include "ImportFixtures.h"
#include "ProjectErrors.h"
#include "VoxelProject.h"
#include "VxlImport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using importfixtures::SectionCells;

// A blob shaded cell by cell, each used cell with a normal of its own.
SectionCells blob(std::string name, int sx, int sy, int sz, unsigned seed) {
    // Cells start at 0, which means unused; the loop fills in just those it keeps.
    std::vector<uint32_t> cells(std::size_t(sx) * std::size_t(sy) * std::size_t(sz));
    for (int x = 0; x < sx; ++x)
        for (int y = 0; y < sy; ++y)
            for (int z = 0; z < sz; ++z) {
                // A hash of position and seed instead of random numbers, so every run builds the
                // same section. The unsigned products may wrap, which is well defined.
                const unsigned h = (unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u) ^
                                   (unsigned(z) * 83492791u) ^ seed;
                if (h % 3 == 0)
                    continue;
                // The ranges keep both values inside their eight bits: colours run from 16 to 215
                // and normals from 0 to 243. Cell (0, 0, 0) with seed 1 hashes to 1, giving colour
                // 16 and normal 0, stored as 0x11000.
                const uint32_t colour = 16 + (h >> 4) % 200;
                const uint32_t normal = (h >> 12) % 244;
                // z runs fastest, then y, then x. In the 14 x 10 x 8 hull, cell (1, 2, 3) has
                // index (1 * 10 + 2) * 8 + 3 = 99.
                cells[(std::size_t(x) * std::size_t(sy) + std::size_t(y)) * std::size_t(sz) +
                      std::size_t(z)] = 0x10000u | colour << 8 | normal;
            }
    SectionCells s = importfixtures::sectionOf(std::move(name), sx, sy, sz, std::move(cells));
    // Seeds 1 to 4 give four different scales, so a scale that ends up on the wrong section breaks
    // the byte comparison.
    s.scale = 0.0625f + 0.01f * float(seed % 5);
    return s;
}

// The legs have the same size but different seeds, so swapping them would be noticed.
std::vector<SectionCells> walker() {
    return {blob("hull", 14, 10, 8, 1), blob("left leg", 5, 6, 12, 2),
            blob("right leg", 5, 6, 12, 3), blob("big gun turret", 9, 9, 4, 4)};
}

// Frames in which each section turns and moves a little more.
std::vector<std::vector<HvaMatrix>> animation(std::size_t sections, std::size_t frames) {
    // Indexed by section first and frame second. Each matrix is three rows of four values, a turn
    // about z with the shift in the fourth column. Section 1 in frame 2 turns by 0.1 * 3 * 2 = 0.6
    // and moves by (1, -0.25, 3).
    std::vector<std::vector<HvaMatrix>> motion(sections);
    for (std::size_t s = 0; s < sections; ++s)
        for (std::size_t f = 0; f < frames; ++f) {
            const float a = 0.1f * float(f + 1) * float(s + 1);
            motion[s].push_back({std::cos(a), -std::sin(a), 0, 0.5f * float(f), std::sin(a),
                                 std::cos(a), 0, -0.25f * float(s), 0, 0, 1, float(f + s)});
        }
    return motion;
}

std::vector<std::array<char, kHvaNameSize>> namesOf(const std::vector<SectionCells>& sections) {
    std::vector<std::array<char, kHvaNameSize>> names;
    for (const SectionCells& s : sections) {
        // Zero-filled first, so the bytes after a shorter name are zeros. The copy has no bound of
        // its own: a name must fit in kHvaNameSize.
        std::array<char, kHvaNameSize> name{};
        std::copy(s.name.begin(), s.name.end(), name.begin());
        names.push_back(name);
    }
    return names;
}

// Turns a refused file into an exception that carries the reader's reason, so a test stops there
// and does not go on with an empty result.
HvaContents readMotion(const std::vector<uint8_t>& bytes) {
    std::string problem;
    const std::optional<HvaContents> motion = readHva(bytes, problem);
    if (!motion)
        throw std::runtime_error(problem);
    return *motion;
}

// Takes the import through the bytes of a project file instead of using the contents directly, so
// these tests also cover how imported data is stored. A null motion stands for a VXL without a
// motion file.
VoxelProject imported(const std::vector<uint8_t>& vxl, const HvaContents* motion) {
    const std::unique_ptr<VxlModel> document = decodeVxlForImport(vxl, "walker.vxl");
    const ProjectFileContents contents = importModel(*document, motion);
    return projectFromBytes(projectFileBytes(contents), "walker.svxl");
}

// The blobs' normals come from a hash and have nothing to do with their shape, so an export can
// match the source byte for byte only if it uses the imported ones.
ExportNormals importedNormals() {
    ExportNormals normals;
    normals.Imported = true;
    return normals;
}

TEST(SectionsImport, everySectionAndEveryFrameComeBackByteForByte) {
    const std::vector<SectionCells> sections = walker();
    const std::vector<uint8_t> vxl = importfixtures::vxlBytes(sections);
    const std::vector<uint8_t> hva = writeHva("walker", namesOf(sections), animation(4, 6));
    const HvaContents motion = readMotion(hva);
    ASSERT_EQ(motion.frames(), 6u);

    VoxelProject project = imported(vxl, &motion);
    ASSERT_EQ(project.sections().sectionCount(), 4);
    EXPECT_EQ(project.motion().frameCount(), 6u);
    EXPECT_EQ(project.sections().sectionName(3), "big gun turret");
    EXPECT_EQ(exportBytes(project, Game::RedAlert2, importedNormals()), vxl);
    EXPECT_EQ(motionBytes(project, "walker"), hva);

    // Saved and opened again, still the same.
    VoxelProject reopened = projectFromBytes(projectBytes(project), "w.svxl");
    EXPECT_EQ(exportBytes(reopened, Game::RedAlert2, importedNormals()), vxl);
    EXPECT_EQ(motionBytes(reopened, "walker"), hva);
}

TEST(SectionsImport, withoutAMotionFileTheSectionsStillComeBack) {
    const std::vector<uint8_t> vxl = importfixtures::vxlBytes(walker());
    VoxelProject project = imported(vxl, nullptr);
    EXPECT_EQ(project.sections().sectionCount(), 4);
    EXPECT_EQ(project.motion().frameCount(), 0u);
    EXPECT_EQ(exportBytes(project, Game::RedAlert2, importedNormals()), vxl);
}

TEST(SectionsImport, aDeletedSectionDropsItsColumnAndANewOneStandsStill) {
    const std::vector<SectionCells> sections = walker();
    const std::vector<std::vector<HvaMatrix>> frames = animation(4, 3);
    const HvaContents motion = readMotion(writeHva("walker", namesOf(sections), frames));
    VoxelProject project = imported(importfixtures::vxlBytes(sections), &motion);
    // Removes "left leg", so the old columns 0, 2 and 3 move to places 0, 1 and 2, and the new
    // section takes the last place.
    project.sections().deleteSection(1);
    project.sections().newSection("antenna", 2, 2, 6);

    const HvaContents written = readMotion(motionBytes(project, "walker"));
    EXPECT_EQ(written.Sections,
              (std::vector<std::string>{"hull", "right leg", "big gun turret", "antenna"}));
    ASSERT_EQ(written.frames(), 3u);
    EXPECT_EQ(written.Motion[0], frames[0]);
    EXPECT_EQ(written.Motion[1], frames[2]);
    EXPECT_EQ(written.Motion[2], frames[3]);
    for (const HvaMatrix& matrix : written.Motion[3])
        EXPECT_EQ(matrix, kIdentityMatrix);
}

TEST(SectionsImport, motionFilesAreReadDefensively) {
    const std::vector<uint8_t> good = writeHva("walker", namesOf(walker()), animation(4, 2));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> huge = good;
    // A size worked out from this count in 32 bits would wrap, so the expected refusal also covers
    // that arithmetic.
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF; // 4 billion frames
    std::vector<uint8_t> none = good;
    // The section count is 4 and sits in this low byte, so clearing it makes the count zero.
    none[20] = 0;
    const std::vector<Case> cases = {
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 20), "shorter than"},
        {"cut", std::vector<uint8_t>(good.begin(), good.end() - 1), "does not match"},
        {"longer", longer, "does not match"},
        {"huge counts", huge, "does not match"},
        {"no section", none, "at least one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string problem;
        EXPECT_FALSE(readHva(c.bytes, problem));
        EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
    }
    // A motion file for another number of sections is refused whole.
    const HvaContents three = readMotion(writeHva("w", namesOf(walker()), animation(4, 2)));
    HvaContents fewer = three;
    // Only the column goes; the four names stay. That leaves three columns of matrices for a model
    // of four sections.
    fewer.Motion.pop_back();
    const std::unique_ptr<VxlModel> document =
        decodeVxlForImport(importfixtures::vxlBytes(walker()), "walker.vxl");
    EXPECT_THROW(importModel(*document, &fewer), ImportRefused);
}

} // namespace
