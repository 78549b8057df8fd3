// Which files count as an exported empty model: exactly what the writer gives
// for sections without a used cell, which the reader refuses.

#include "EmptyVxlModel.h"
#include "VxlModel.h"
#include "VxlOutput.h"
#include "VxlTestFile.h"

#include "TemplateVxl.h"

#include <gtest/gtest.h>

#include <cstring>

using vxltest::buildVxl;
using vxltest::getInt32;
using vxltest::RawSection;

namespace {

// The template resized to each of the given sizes, one section per size, with
// every cell erased (colours left behind, Used clear), written by the writer.
std::vector<uint8_t> writtenEmpty(const std::vector<std::array<int, 3>>& sizes) {
    VxlModel voxel;
    const auto bytes = templateVxl();
    EXPECT_TRUE(voxel.loadFromBytes(bytes.data(), bytes.size(), "template.vxl"));
    // Taken as a copy, because clearing Sections on the next line destroys the section that owns
    // the header.
    const SectionHeader header = voxel.Sections.front()->Header;
    voxel.Sections.clear();
    for (const auto& size : sizes) {
        auto section = std::make_unique<VoxelSection>();
        section->Header = header;
        section->resizeGrid(size[0], size[1], size[2]);
        section->clearCells();
        // Both calls pass colour 9 and differ only in the last field, Used, so the writer has to
        // go by that flag and not by whether the cell is zero.
        section->setVoxel(0, 0, 0, {9, 9, 0, 1});
        section->setVoxel(0, 0, 0, {9, 9, 0, 0}); // erased again
        voxel.Sections.push_back(std::move(section));
    }
    voxel.Header.NumSections = static_cast<int32_t>(sizes.size());
    MemoryOutput out;
    EXPECT_TRUE(voxel.saveToFile("empty.vxl", out));
    return out.bytes();
}

// A section of the given sizes whose tables say no column is used.
RawSection unusedColumns(uint8_t x, uint8_t y, uint8_t z) {
    RawSection section;
    section.sizeX = x;
    section.sizeY = y;
    section.sizeZ = z;
    section.starts.assign(std::size_t{x} * y, -1);
    section.ends.assign(std::size_t{x} * y, -1);
    return section;
}

// Stores the value lowest byte first: 48 becomes 48, 0, 0, 0 and -1 becomes four bytes of 255. The
// caller must keep at + 3 inside the vector.
void setInt32(std::vector<uint8_t>& bytes, std::size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

} // namespace

TEST(EmptyVxlModel, writerOutputWithoutUsedCellsIsRecognisedAndRefusedByTheReader) {
    // The sizes run from a single cell to 255, the most a one-byte size in the tailer can hold;
    // the last model has two different sections, so a mixed-up order would show.
    const std::vector<std::vector<std::array<int, 3>>> models = {
        {{1, 1, 1}}, {{7, 5, 3}}, {{255, 255, 255}}, {{2, 3, 4}, {5, 1, 9}}};
    for (const auto& sizes : models) {
        SCOPED_TRACE(testing::Message() << sizes.size() << " section(s), first " << sizes[0][0]
                                        << "x" << sizes[0][1] << "x" << sizes[0][2]);
        const std::vector<uint8_t> file = writtenEmpty(sizes);
        VxlModel voxel;
        const VxlResult refused = voxel.loadFromBytes(file.data(), file.size(), "empty.vxl");
        EXPECT_EQ(refused.ErrorCode, kVxlBadSpan);
        // The two-section model gives the same text, since reading already stops at its first
        // section.
        EXPECT_EQ(refused.ErrorText, "Could not read Voxel Section Tailer[1]");

        const std::optional<EmptyVxlModel> model = readEmptyVxlModel(file);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->Header.NumSections, static_cast<int32_t>(sizes.size()));
        EXPECT_EQ(model->Header.BodySize, getInt32(file, 28));
        ASSERT_EQ(model->Tailers.size(), sizes.size());
        ASSERT_EQ(model->SectionHeaders.size(), sizes.size());
        for (std::size_t n = 0; n < sizes.size(); ++n) {
            // The tailers end the file, 92 bytes each, so they are found from the back: with two
            // sections the first starts at size - 184 and the second at size - 92.
            const std::size_t tailer = file.size() - 92 * (sizes.size() - n);
            EXPECT_EQ(model->Tailers[n].XSize, sizes[n][0]);
            EXPECT_EQ(model->Tailers[n].YSize, sizes[n][1]);
            EXPECT_EQ(model->Tailers[n].ZSize, sizes[n][2]);
            EXPECT_EQ(model->Tailers[n].NormalsType, file[tailer + 91]);
            EXPECT_EQ(std::memcmp(&model->Tailers[n].Scale, &file[tailer + 12], 4), 0);
            EXPECT_EQ(std::memcmp(&model->Tailers[n].MaxBounds[2], &file[tailer + 84], 4), 0);
            EXPECT_STREQ(model->SectionHeaders[n].Name, "DUMMY01");
        }
    }
}

TEST(EmptyVxlModel, theLayoutDecidesNotTheWriter) {
    // Built byte by byte: no span data, every entry -1, bodies back to back.
    const auto file = buildVxl({unusedColumns(3, 2, 5), unusedColumns(1, 4, 1)});
    const std::optional<EmptyVxlModel> model = readEmptyVxlModel(file);
    ASSERT_TRUE(model);
    // The first section has 6 columns, so its body is two tables of 24 bytes. The second body
    // starts there, at 48, and its 4 columns add two tables of 16 bytes, which puts its data
    // offset at 80 although no data follows.
    EXPECT_EQ(model->Tailers[1].SpanStartOfs, 48);
    EXPECT_EQ(model->Tailers[1].SpanDataOfs, 48 + 32);
}

TEST(EmptyVxlModel, anythingElseIsNotAnEmptyModel) {
    const std::vector<uint8_t> good = writtenEmpty({{3, 2, 5}});
    // The unchanged file must be accepted, or the refusals below would prove nothing about the
    // changes.
    ASSERT_TRUE(readEmptyVxlModel(good));
    // An 802-byte file header and a 28-byte section header come first. With 6 columns the start
    // table then fills bytes 830 to 853 and the end table 854 to 877, and the tailer follows.
    const std::size_t tables = 830;
    const std::size_t tailer = good.size() - 92;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases;
    const auto changed = [&](const char* what, auto change) {
        std::vector<uint8_t> file = good;
        change(file);
        cases.push_back({what, std::move(file)});
    };
    // Entry 5 is the last of the six, so a check that stops early would miss it. The next case
    // takes the first end entry, 24 bytes in.
    changed("a start entry in use", [&](auto& f) { setInt32(f, tables + 4 * 5, 0); });
    changed("an end entry in use", [&](auto& f) { setInt32(f, tables + 24, 0); });
    changed("a byte after the last tailer", [](auto& f) { f.push_back(0); });
    changed("one byte short", [](auto& f) { f.pop_back(); });
    changed("body size one more", [](auto& f) { setInt32(f, 28, 49); });
    changed("no section", [](auto& f) { setInt32(f, 20, 0); });
    changed("two sections claimed", [](auto& f) { setInt32(f, 20, 2); });
    // The right offsets are 0, 24 and 48; this case and the next two each move one of them and
    // leave the tables as they were.
    changed("start table elsewhere", [&](auto& f) { setInt32(f, tailer, 4); });
    changed("end table elsewhere", [&](auto& f) { setInt32(f, tailer + 4, 20); });
    changed("span data elsewhere", [&](auto& f) { setInt32(f, tailer + 8, 47); });
    changed("zero columns across", [&](auto& f) { f[tailer + 88] = 0; });
    // Height plays no part in the table sizes, so body size and file length still agree here and
    // only the zero itself can get the file refused.
    changed("zero cells high", [&](auto& f) { f[tailer + 90] = 0; });
    changed("shorter than a file header", [](auto& f) { f.resize(801); });
    // A model with one used cell: the writer's output that the reader takes.
    cases.push_back({"a used column", buildVxl({vxltest::oneColumn(1, {0, 1, 7, 7, 1})})});
    // A used section before an empty one.
    cases.push_back({"one section used, one empty",
                     buildVxl({vxltest::oneColumn(1, {0, 1, 7, 7, 1}), unusedColumns(2, 2, 2)})});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(readEmptyVxlModel(c.file));
    }
}
