#include "VxlModel.h"
#include "VxlOutput.h"

#include "CanonicalSections.h"
#include "TemplateVxl.h"

#include <gtest/gtest.h>

#include <random>

// Random grids, sizes 1..255 on each axis, with used cells and erased cells
// that keep a colour, are written and read back to the same used cells.
// Seeded, so a failure names a round that can be run again.
TEST(VxlRoundTrip, savedGridsLoadBackToTheSameUsedCells) {
    const uint32_t seed = 0x6B766472;
    std::mt19937 random(seed);
    // Each axis is large (1..255) one time in three, otherwise small (1..12),
    // so every size is reached while the total stays modest.
    auto axisSize = [&random] {
        return random() % 3 == 0 ? 1 + static_cast<int>(random() % 255)
                                 : 1 + static_cast<int>(random() % 12);
    };
    const std::vector<std::array<int, 3>> extremes = {{1, 1, 1},    {255, 1, 1},   {1, 255, 1},
                                                      {1, 1, 255},  {255, 255, 1}, {1, 255, 255},
                                                      {255, 2, 255}};
    std::uint64_t cellsTested = 0;
    for (int round = 0; round < 48; ++round) {
        std::array<int, 3> shape;
        if (static_cast<std::size_t>(round) < extremes.size()) {
            shape = extremes[static_cast<std::size_t>(round)];
        } else {
            shape = {axisSize(), axisSize(), axisSize()};
        }
        cellsTested += static_cast<std::uint64_t>(shape[0]) * shape[1] * shape[2];
        SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round << " shape "
                                        << shape[0] << "x" << shape[1] << "x" << shape[2]);

        VxlModel voxel;
        const auto bytes = templateVxl();
        ASSERT_TRUE(voxel.loadFromBytes(bytes.data(), bytes.size(), "template.vxl"));
        VoxelSection& section = *voxel.Sections[0];
        section.resizeGrid(shape[0], shape[1], shape[2]);
        section.clearCells();
        // Density varies from sparse to full; at least one used cell.
        const int density = static_cast<int>(random() % 101);
        for (uint32_t& cell : section.Data) {
            const int roll = static_cast<int>(random() % 100);
            const UnpackedCell value{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                     static_cast<uint8_t>(random()),
                                     static_cast<uint8_t>(roll < density ? 1 : 0)};
            cell = roll < density || roll % 3 == 0 ? VoxelSection::packVoxel(value) : 0u;
        }
        section.Data[random() % section.Data.size()] |= kUsedBit;

        MemoryOutput out;
        const VxlResult saved = voxel.saveToFile("round.vxl", out);
        ASSERT_EQ(saved.ErrorCode, 0) << saved.ErrorText;
        VxlModel back;
        const VxlResult read =
            back.loadFromBytes(out.bytes().data(), out.bytes().size(), "round.vxl");
        ASSERT_TRUE(back.Loaded) << int(read.ErrorCode) << " " << read.ErrorText;
        const VoxelSection& loaded = *back.Sections[0];
        ASSERT_EQ(loaded.Data.size(), section.Data.size());
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < section.Data.size(); ++i) {
            const uint32_t cell = section.Data[i];
            // Used cells keep colour and normal; everything else comes back empty.
            const uint32_t expected = (cell & kUsedBit) != 0 ? (cell & 0x1FFFFu) : 0u;
            mismatches += loaded.Data[i] != expected ? 1 : 0;
        }
        EXPECT_EQ(mismatches, 0u);
    }
    EXPECT_GT(cellsTested, 500'000u);
}

// A file of several sections that the program did not write, in the games'
// own span layout, loads and saves to the same bytes: nothing in the file is
// recomputed differently, so a command that changes only normals changes
// only normal bytes.
TEST(VxlRoundTrip, multiSectionFileInTheGamesLayoutSavesToTheSameBytes) {
    const std::vector<vxltest::SectionSpec> specs = {
        {vxltest::randomGrid(12, 7, 30, 1), "BODY", 4},
        {vxltest::randomGrid(1, 1, 1, 2), "DOT", 2},
        {vxltest::randomGrid(20, 33, 9, 3), "TURRET_LONGNAME", 4},
        {vxltest::randomGrid(5, 64, 255, 4), "BARREL", 2}};
    std::vector<std::vector<vxltest::NormalByte>> normals;
    const std::vector<uint8_t> bytes = vxltest::buildCanonicalVxl(specs, normals);
    VxlModel voxel;
    const VxlResult loaded = voxel.loadFromBytes(bytes.data(), bytes.size(), "foreign.vxl");
    ASSERT_TRUE(voxel.Loaded) << loaded.ErrorText;
    ASSERT_EQ(voxel.Sections.size(), specs.size());
    MemoryOutput out;
    const VxlResult saved = voxel.saveToFile("again.vxl", out);
    ASSERT_EQ(saved.ErrorCode, 0) << saved.ErrorText;
    ASSERT_EQ(out.bytes().size(), bytes.size());
    std::size_t firstDifference = bytes.size();
    for (std::size_t i = 0; i < bytes.size() && firstDifference == bytes.size(); ++i)
        if (out.bytes()[i] != bytes[i])
            firstDifference = i;
    EXPECT_EQ(firstDifference, bytes.size()) << "first differing byte";
}
