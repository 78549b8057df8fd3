#include "Errors.h"
#include "VxlModel.h"
#include "VxlOutput.h"
#include "VxlTestFile.h"

#include "TemplateVxl.h"

#include <gtest/gtest.h>

#include <algorithm>

using vxltest::getInt32;

namespace {

void loadTemplate(VxlModel& voxel) {
    const auto bytes = templateVxl();
    ASSERT_TRUE(voxel.loadFromBytes(bytes.data(), bytes.size(), "template.vxl"));
    ASSERT_TRUE(voxel.Loaded);
}

std::vector<uint8_t> save(VxlModel& voxel) {
    MemoryOutput out;
    const VxlResult result = voxel.saveToFile("out.vxl", out);
    EXPECT_EQ(result.ErrorCode, 0) << result.ErrorText;
    EXPECT_EQ(result.ErrorText, "");
    EXPECT_FALSE(result.DebugFailure);
    return out.bytes();
}

// The template resized to a single column of the given height, holding the
// used cells listed (colour 100 + z, normal z).
std::vector<uint8_t> saveColumn(int sizeZ, const std::vector<int>& usedZ) {
    VxlModel voxel;
    loadTemplate(voxel);
    VoxelSection& section = *voxel.Sections[0];
    section.resizeGrid(1, 1, sizeZ);
    section.clearCells();
    for (int z : usedZ) {
        section.setVoxel(0, 0, z, {static_cast<uint8_t>(100 + z), static_cast<uint8_t>(z), 0, 1});
    }
    return save(voxel);
}

// Span data of the only column of a one-column file: after header, section
// header and the two 4-byte tables, up to the tailer.
std::vector<uint8_t> spanData(const std::vector<uint8_t>& file) {
    const std::size_t start = 802 + 28 + 8;
    return std::vector<uint8_t>(file.begin() + start, file.end() - 92);
}

} // namespace

TEST(VxlWriter, templateSavesToItsOwnBytes) {
    VxlModel voxel;
    loadTemplate(voxel);
    const auto bytes = save(voxel);
    const auto expected = templateVxl();
    ASSERT_EQ(bytes.size(), 1736u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin()));
    EXPECT_EQ(voxel.Header.BodySize, 814);
    EXPECT_EQ(voxel.Sections[0]->Tailer.SpanStartOfs, 0);
    EXPECT_EQ(voxel.Sections[0]->Tailer.SpanEndOfs, 400);
    EXPECT_EQ(voxel.Sections[0]->Tailer.SpanDataOfs, 800);
    // Saving again recomputes the offsets from scratch.
    EXPECT_EQ(save(voxel), bytes);
}

TEST(VxlWriter, encodesColumnsAsSpans) {
    struct Case {
        const char* what;
        int sizeZ;
        std::vector<int> used;
        std::vector<uint8_t> spans; // colours are 100 + z, normals z
    };
    const std::vector<Case> cases = {
        {"full column is one span", 3, {0, 1, 2}, {0, 3, 100, 0, 101, 1, 102, 2, 3}},
        {"only z 0 of 10", 10, {0}, {0, 1, 100, 0, 1, 9, 0, 0}},
        {"z 2..3 and 6 of 8", 8, {2, 3, 6}, {2, 2, 102, 2, 103, 3, 2, 2, 1, 106, 6, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = saveColumn(c.sizeZ, c.used);
        EXPECT_EQ(spanData(file), c.spans);
        EXPECT_EQ(getInt32(file, 830), 0);                                        // start entry
        EXPECT_EQ(getInt32(file, 834), static_cast<int32_t>(c.spans.size()) - 1); // end entry
    }
}

TEST(VxlWriter, erasedCellsAndEmptySectionWriteNoSpans) {
    VxlModel voxel;
    loadTemplate(voxel);
    VoxelSection& section = *voxel.Sections[0];
    section.resizeGrid(3, 2, 5);
    section.clearCells();
    section.setVoxel(1, 1, 2, {44, 0, 9, 0}); // erased: colour kept, Used clear
    const auto file = save(voxel);
    ASSERT_EQ(file.size(), 802u + 28 + 8 * 3 * 2 + 92);
    EXPECT_EQ(voxel.Header.BodySize, 48);
    for (int entry = 0; entry < 12; ++entry) {
        EXPECT_EQ(getInt32(file, 830 + 4 * entry), -1);
    }
    // Such a file has no used column, which the reader answers with 6.
    VxlModel back;
    const VxlResult result = back.loadFromBytes(file.data(), file.size(), "empty.vxl");
    EXPECT_EQ(result.ErrorCode, 6);
}

TEST(VxlWriter, tableEntriesFollowColumnOrder) {
    VxlModel voxel;
    loadTemplate(voxel);
    VoxelSection& section = *voxel.Sections[0];
    section.resizeGrid(2, 2, 2);
    section.clearCells();
    section.setVoxel(1, 0, 1, {7, 1, 0, 1}); // column 1
    section.setVoxel(0, 1, 0, {8, 2, 0, 1}); // column 2
    const auto file = save(voxel);
    // Column 1: 1,1,7,1,1 (5 bytes); column 2: 0,1,8,2,1,1,0,0 (8 bytes).
    const std::vector<int32_t> starts = {-1, 0, 5, -1};
    const std::vector<int32_t> ends = {-1, 4, 12, -1};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(getInt32(file, 830 + 4 * c), starts[c]);
        EXPECT_EQ(getInt32(file, 830 + 16 + 4 * c), ends[c]);
    }
    const std::size_t tailer = file.size() - 92;
    EXPECT_EQ(getInt32(file, tailer), 0);
    EXPECT_EQ(getInt32(file, tailer + 4), 16);
    EXPECT_EQ(getInt32(file, tailer + 8), 32);
    EXPECT_EQ(getInt32(file, 28), 32 + 13);
}

TEST(VxlWriter, unloadedDocumentWritesNothing) {
    VxlModel voxel;
    MemoryOutput out;
    const VxlResult result = voxel.saveToFile("never.vxl", out);
    EXPECT_EQ(result.ErrorCode, kVxlNotLoaded);
    EXPECT_FALSE(result.DebugFailure);
    EXPECT_TRUE(out.bytes().empty());
    EXPECT_TRUE(voxel.FileName.empty());
}

TEST(VxlWriter, shortWritesStopWithTheirMessages) {
    // Two sections, so the messages show which count from 0 and which from 1.
    VxlModel voxel;
    loadTemplate(voxel);
    auto file = save(voxel);
    const std::size_t body = 814;
    // Build a two-section file from the template: duplicate the records.
    std::vector<uint8_t> two(file.begin(), file.begin() + 802);
    two[20] = 2;
    two[24] = 2;
    two.insert(two.end(), file.begin() + 802, file.begin() + 830);
    two.insert(two.end(), file.begin() + 802, file.begin() + 830);
    two.insert(two.end(), file.begin() + 830, file.begin() + 830 + body);
    two.insert(two.end(), file.begin() + 830, file.begin() + 830 + body);
    std::vector<uint8_t> tailer(file.end() - 92, file.end());
    two.insert(two.end(), tailer.begin(), tailer.end());
    const int32_t second = static_cast<int32_t>(body);
    for (int k = 0; k < 3; ++k) {
        const int32_t value = getInt32(file, file.size() - 92 + 4 * k) + second;
        for (int b = 0; b < 4; ++b) {
            tailer[4 * k + b] = static_cast<uint8_t>(value >> (8 * b));
        }
    }
    two.insert(two.end(), tailer.begin(), tailer.end());
    two[28] = static_cast<uint8_t>((2 * body) & 0xFF);
    two[29] = static_cast<uint8_t>((2 * body) >> 8);
    VxlModel doc;
    const VxlResult loaded = doc.loadFromBytes(two.data(), two.size(), "two.vxl");
    ASSERT_TRUE(doc.Loaded) << loaded.ErrorText;
    ASSERT_EQ(save(doc), two);

    struct Case {
        std::size_t capacity;
        std::string text;
    };
    const std::size_t bodyStart = 802 + 2 * 28;
    const std::vector<Case> cases = {
        {801, "Could not write Voxel Header (pass 2)"},
        {802 + 27, "Could not write Voxel Section Header #1(pass 2)"},
        {802 + 28 + 27, "Could not write Voxel Section Header #2(pass 2)"},
        {bodyStart + 799, "Could not write Voxel Section Body #1 (pass 1)"},
        {bodyStart + body + 799, "Could not write Voxel Section Body #2 (pass 1)"},
        {bodyStart + 2 * body + 91, "Could not write Voxel Section Tailer #0(pass 2)"},
        {bodyStart + 2 * body + 92 + 91, "Could not write Voxel Section Tailer #1(pass 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MemoryOutput out(c.capacity);
        const VxlResult result = doc.saveToFile("full.vxl", out);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.ErrorCode, 2);
        EXPECT_EQ(result.ErrorText, c.text);
        EXPECT_TRUE(result.DebugFailure);
        // The header stays zero: the save stopped before it was filled in.
        EXPECT_TRUE(
            std::all_of(out.bytes().begin(),
                        out.bytes().begin() + std::min<std::size_t>(802, out.bytes().size()),
                        [](uint8_t b) { return b == 0; }));
    }
    // A short write inside the span data is an input/output error.
    MemoryOutput spans(bodyStart + 800 + 5);
    EXPECT_THROW((void)doc.saveToFile("full.vxl", spans), IoError);
    // A full save afterwards succeeds (save() checks its result).
    EXPECT_EQ(save(doc), two);
}

namespace {

// Takes everything until the writer seeks back to the start, then nothing:
// the last step, filling in the file header, comes up short.
class RefusesHeaderRewrite : public MemoryOutput {
public:
    std::size_t write(const uint8_t* data, std::size_t size) override {
        return m_rewinding ? 0 : MemoryOutput::write(data, size);
    }
    void seek(uint64_t position) override {
        m_rewinding = m_rewinding || position == 0;
        MemoryOutput::seek(position);
    }

private:
    bool m_rewinding = false;
};

} // namespace

TEST(VxlWriter, shortHeaderRewriteIsReportedAsAFailure) {
    VxlModel voxel;
    loadTemplate(voxel);
    RefusesHeaderRewrite out;
    const VxlResult result = voxel.saveToFile("late.vxl", out);
    EXPECT_EQ(result.ErrorText, "Could not write Voxel Header (pass 2)");
    EXPECT_TRUE(result.DebugFailure);
    EXPECT_EQ(result.ErrorCode, 2);
    EXPECT_EQ(out.bytes().size(), 1736u);
    EXPECT_EQ(out.bytes()[28], 0); // BodySize never reached the file
}
