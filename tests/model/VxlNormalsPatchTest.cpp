// Normals recomputed within a file's own bytes: the same bytes as loading,
// computing and writing again for files of our own writer; every other byte
// kept for files laid out differently; the reader's failures for bad bytes.

#include "VxlNormalsPatch.h"

#include "NormalEstimator.h"
#include "NormalShapes.h"
#include "NormalTables.h"
#include "TemplateVxl.h"
#include "VxlModel.h"
#include "VxlOutput.h"
#include "VxlTestFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using vxltest::RawSection;

struct SectionCase {
    int x, y, z;
    uint8_t normalsType;
    std::function<void(VoxelSection&)> fill;
};

// Random boxes of used cells and scattered single cells, random colours and
// normals.
std::function<void(VoxelSection&)> blobs(uint32_t seed) {
    return [seed](VoxelSection& section) {
        std::mt19937 random(seed);
        const auto pick = [&random](int size) { return static_cast<int>(random() % size); };
        for (int n = 0; n < 10; ++n) {
            const int x0 = pick(section.gridX()), y0 = pick(section.gridY());
            const int z0 = pick(section.gridZ());
            for (int x = x0; x < std::min(section.gridX(), x0 + 1 + pick(14)); ++x)
                for (int y = y0; y < std::min(section.gridY(), y0 + 1 + pick(14)); ++y)
                    for (int z = z0; z < std::min(section.gridZ(), z0 + 1 + pick(40)); ++z)
                        section.Data[section.cellIndex(x, y, z)] = kUsedBit | (random() & 0xFFFF);
        }
        for (int n = 0; n < 30; ++n)
            section.Data[random() % section.Data.size()] = kUsedBit | (random() & 0xFFFF);
        section.cellsChanged();
    };
}

void everyCell(VoxelSection& section) {
    for (int x = 0; x < section.gridX(); ++x)
        for (int y = 0; y < section.gridY(); ++y)
            section.fillColumn(x, y, 0, section.gridZ() - 1, kUsedBit | 40u << 8 | 7u);
}

// The sections as the program's own writer writes them.
std::vector<uint8_t> ownWriterFile(const std::vector<SectionCase>& cases) {
    VxlModel voxel;
    const auto tmpl = templateVxl();
    EXPECT_TRUE(voxel.loadFromBytes(tmpl.data(), tmpl.size(), "template.vxl"));
    voxel.Sections.clear();
    for (std::size_t n = 0; n < cases.size(); ++n) {
        auto section = std::make_unique<VoxelSection>();
        section->resizeGrid(cases[n].x, cases[n].y, cases[n].z);
        cases[n].fill(*section);
        section->Tailer.NormalsType = cases[n].normalsType;
        const std::string name = "PART" + std::to_string(n);
        std::memcpy(section->Header.Name, name.c_str(), name.size());
        voxel.Sections.push_back(std::move(section));
    }
    voxel.Header.NumSections = static_cast<int32_t>(cases.size());
    voxel.Header.NumTailers = static_cast<int32_t>(cases.size());
    MemoryOutput out;
    EXPECT_TRUE(voxel.saveToFile("own.vxl", out));
    return out.bytes();
}

// The document after loading the bytes and computing every section's normals.
std::unique_ptr<VxlModel> loadAndCompute(const std::vector<uint8_t>& bytes,
                                         const std::vector<SectionNormalsChoice>& choices) {
    auto voxel = std::make_unique<VxlModel>();
    EXPECT_TRUE(voxel->loadFromBytes(bytes.data(), bytes.size(), "in.vxl"));
    for (std::size_t n = 0; n < voxel->Sections.size(); ++n) {
        VoxelSection& section = *voxel->Sections[n];
        computeNormals(section, normalTableFor(choices[n].NormalsType), choices[n].Radius);
        section.Tailer.NormalsType = choices[n].NormalsType;
    }
    return voxel;
}

// The patched copy; patching the bytes in place must give the same.
std::vector<uint8_t> patchedBytes(const std::vector<uint8_t>& bytes,
                                  const std::vector<SectionNormalsChoice>& choices, int threads) {
    VxlNormalsPatch patch;
    const VxlResult read = patch.read(bytes);
    EXPECT_TRUE(read) << read.ErrorText;
    const HugePageBytes out = patch.patched(choices, threads);
    std::vector<uint8_t> inPlace = bytes;
    VxlNormalsPatch again;
    EXPECT_TRUE(again.read(inPlace));
    again.patchInPlace(inPlace, choices, threads);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), inPlace.begin(), inPlace.end()))
        << "patched in place: other bytes";
    return {out.begin(), out.end()};
}

// Files of our own writer: several sections of both types, a full grid, a
// ball, a single cell, sizes on and off the 64-cell words; each section's own
// type or one game's, radii 2 to 8; one thread or several.
TEST(VxlNormalsPatch, ownWriterFilesGiveTheBytesOfLoadComputeAndWrite) {
    const std::vector<std::vector<SectionCase>> files = {
        {{40, 30, 255, 4, blobs(1)},
         {1, 1, 1, 2, blobs(2)},
         {64, 20, 64, 2, everyCell},
         {33, 65, 129, 4, blobs(3)}},
        {{48, 48, 48, 4, [](VoxelSection& s) { normalshapes::sphere(s, 20.0); }},
         {9, 255, 7, 2, blobs(4)}},
        {{255, 3, 2, 2, blobs(5)}},
    };
    for (std::size_t f = 0; f < files.size(); ++f) {
        const std::vector<uint8_t> in = ownWriterFile(files[f]);
        VxlNormalsPatch layout;
        ASSERT_TRUE(layout.read(in));
        EXPECT_TRUE(layout.readsInFileOrder());
        EXPECT_FALSE(layout.mayShareNormalBytes());
        std::vector<std::vector<SectionNormalsChoice>> choiceSets(4);
        for (std::size_t n = 0; n < files[f].size(); ++n) {
            choiceSets[0].push_back({files[f][n].normalsType, 3});
            choiceSets[1].push_back({kNormalsTypeTiberianSun, 2});
            choiceSets[2].push_back({kNormalsTypeRedAlert2, 8});
            choiceSets[3].push_back({files[f][n].normalsType, 2 + static_cast<int>(n % 7)});
        }
        for (std::size_t c = 0; c < choiceSets.size(); ++c) {
            MemoryOutput written;
            ASSERT_TRUE(loadAndCompute(in, choiceSets[c])->saveToFile("out.vxl", written));
            for (int threads : {1, 3}) {
                SCOPED_TRACE(testing::Message()
                             << "file " << f << ", choices " << c << ", " << threads << " threads");
                const std::vector<uint8_t> out = patchedBytes(in, choiceSets[c], threads);
                ASSERT_EQ(out.size(), written.bytes().size());
                std::size_t differences = 0;
                for (std::size_t i = 0; i < out.size(); ++i)
                    differences += out[i] != written.bytes()[i] ? 1 : 0;
                EXPECT_EQ(differences, 0u);
                EXPECT_NE(out, in) << "no normal was replaced";
            }
        }
    }
}

// A span list for one column, built by hand; the file positions of its
// normal bytes are noted once the span data's place is known.
struct ColumnSpans {
    std::vector<uint8_t> bytes;
    std::vector<std::size_t> normals; // offsets in bytes
    ColumnSpans& span(uint8_t skip, uint8_t count) {
        bytes.push_back(skip);
        bytes.push_back(count);
        for (uint8_t k = 0; k < count; ++k) {
            bytes.push_back(static_cast<uint8_t>(100 + bytes.size())); // colour
            normals.push_back(bytes.size());
            bytes.push_back(static_cast<uint8_t>(7 * bytes.size())); // normal
        }
        bytes.push_back(count);
        return *this;
    }
};

// Appends the columns (x fastest; an empty list is a -1 column) to the
// section and the positions of their normal bytes, relative to its span
// data, to normals.
void addColumns(RawSection& section, const std::vector<ColumnSpans>& columns,
                std::vector<std::size_t>& normals) {
    for (const ColumnSpans& column : columns) {
        if (column.bytes.empty()) {
            section.starts.push_back(-1);
            section.ends.push_back(-1);
            continue;
        }
        for (std::size_t offset : column.normals)
            normals.push_back(section.spans.size() + offset);
        section.starts.push_back(static_cast<int32_t>(section.spans.size()));
        section.spans.insert(section.spans.end(), column.bytes.begin(), column.bytes.end());
        section.ends.push_back(static_cast<int32_t>(section.spans.size() - 1));
    }
}

// Layouts the writer does not make: a run split into two spans, a span
// without cells between two runs, a column of empty spans, a column that
// ends without a closing skip, bytes between the bodies that no span covers,
// bytes after the last tailer. Only the normal bytes of the spans' pairs and
// the normals types change, and the file reads as the loaded document with
// its normals computed.
TEST(VxlNormalsPatch, foreignLayoutKeepsEveryOtherByte) {
    RawSection a;
    a.name = "A";
    a.sizeX = 3, a.sizeY = 2, a.sizeZ = 8, a.normalsType = 4;
    std::vector<std::size_t> normalsA, normalsB;
    addColumns(a,
               {ColumnSpans().span(1, 2).span(0, 1).span(4, 0),
                ColumnSpans().span(0, 1).span(2, 0).span(0, 2), ColumnSpans().span(3, 0).span(5, 0),
                ColumnSpans(), ColumnSpans().span(0, 8), ColumnSpans().span(7, 1)},
               normalsA);
    a.spans.insert(a.spans.end(), {0xAB, 0xCD, 0xEF}); // past the span data
    RawSection b;
    b.name = "B";
    b.sizeX = 2, b.sizeY = 2, b.sizeZ = 4, b.normalsType = 2;
    addColumns(b,
               {ColumnSpans().span(0, 4), ColumnSpans().span(1, 3),
                ColumnSpans().span(2, 1).span(0, 0), ColumnSpans().span(0, 2).span(0, 2)},
               normalsB);
    std::vector<uint8_t> in = vxltest::buildVxl({a, b});
    in.insert(in.end(), {1, 2, 3, 4, 5});

    // Where the span data of each section starts: after the file header, the
    // section headers and each section's two tables.
    std::set<std::size_t> normalPositions;
    const std::size_t dataA = 802 + 2 * 28 + 8 * a.starts.size();
    const std::size_t dataB = dataA + a.spans.size() + 8 * b.starts.size();
    for (std::size_t p : normalsA)
        normalPositions.insert(dataA + p);
    for (std::size_t p : normalsB)
        normalPositions.insert(dataB + p);
    const std::size_t tailers = in.size() - 5 - 2 * 92;

    for (uint8_t game : {uint8_t{0}, kNormalsTypeTiberianSun}) {
        SCOPED_TRACE(int(game));
        const std::vector<SectionNormalsChoice> choices = {{game != 0 ? game : a.normalsType, 3},
                                                           {game != 0 ? game : b.normalsType, 2}};
        VxlNormalsPatch patch;
        ASSERT_TRUE(patch.read(in));
        EXPECT_FALSE(patch.mayShareNormalBytes());
        EXPECT_TRUE(patch.readsInFileOrder());
        const std::vector<uint8_t> out = patchedBytes(in, choices, 2);
        ASSERT_EQ(out.size(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            const bool typeByte = i == tailers + 91 || i == tailers + 92 + 91;
            if (!normalPositions.contains(i) && !typeByte) {
                EXPECT_EQ(out[i], in[i]) << "byte " << i;
            }
        }
        EXPECT_EQ(out[tailers + 91], choices[0].NormalsType);
        EXPECT_EQ(out[tailers + 92 + 91], choices[1].NormalsType);

        const std::unique_ptr<VxlModel> expected = loadAndCompute(in, choices);
        VxlModel back;
        ASSERT_TRUE(back.loadFromBytes(out.data(), out.size(), "out.vxl"));
        for (std::size_t n = 0; n < 2; ++n)
            EXPECT_EQ(back.Sections[n]->Data, expected->Sections[n]->Data) << "section " << n;
    }
}

// Two columns whose entries point at the same span: each of its normal bytes
// serves two cells and gets the normal of the one estimated last (x = 1), on
// one thread whatever the count asked for.
TEST(VxlNormalsPatch, sharedSpanGetsTheLastCellsNormal) {
    RawSection section;
    section.sizeX = 2, section.sizeY = 1, section.sizeZ = 4;
    std::vector<std::size_t> normals;
    addColumns(section, {ColumnSpans().span(0, 4)}, normals);
    section.starts.push_back(section.starts[0]);
    section.ends.push_back(section.ends[0]);
    const std::vector<uint8_t> in = vxltest::buildVxl({section});
    const std::vector<SectionNormalsChoice> choices = {{kNormalsTypeRedAlert2, 3}};

    VxlNormalsPatch patch;
    ASSERT_TRUE(patch.read(in));
    EXPECT_TRUE(patch.mayShareNormalBytes());
    EXPECT_FALSE(patch.readsInFileOrder());
    const std::vector<uint8_t> out = patchedBytes(in, choices, 1);
    EXPECT_EQ(patchedBytes(in, choices, 8), out);
    const std::unique_ptr<VxlModel> expected = loadAndCompute(in, choices);
    const std::size_t data = 802 + 28 + 16;
    const VoxelSection& computed = *expected->Sections[0];
    ASSERT_NE(computed.getVoxel(0, 0, 1).Normal, computed.getVoxel(1, 0, 1).Normal);
    for (int z = 0; z < 4; ++z)
        EXPECT_EQ(out[data + normals[static_cast<std::size_t>(z)]],
                  computed.getVoxel(1, 0, z).Normal);
}

void expectSameResult(const std::vector<uint8_t>& bytes, std::size_t size,
                      const std::string& what) {
    VxlModel voxel;
    const VxlResult loaded = voxel.loadFromBytes(bytes.data(), size, "in.vxl");
    VxlNormalsPatch patch;
    const VxlResult read = patch.read(std::span(bytes.data(), size));
    EXPECT_EQ(read.ErrorCode, loaded.ErrorCode) << what;
    EXPECT_EQ(read.ErrorText, loaded.ErrorText) << what;
    EXPECT_EQ(read.DebugFailure, loaded.DebugFailure) << what;
    if (!loaded) {
        EXPECT_EQ(patch.sectionCount(), 0u) << what;
        return;
    }
    ASSERT_EQ(patch.sectionCount(), voxel.Sections.size()) << what;
    std::vector<SectionNormalsChoice> choices;
    for (std::size_t n = 0; n < patch.sectionCount(); ++n) {
        EXPECT_EQ(patch.sectionTailer(n).NormalsType, voxel.Sections[n]->Tailer.NormalsType);
        EXPECT_EQ(std::memcmp(patch.sectionHeader(n).Name, voxel.Sections[n]->Header.Name, 16), 0);
        choices.push_back({kNormalsTypeTiberianSun, 3});
    }
    const HugePageBytes out = patch.patched(choices, 1);
    EXPECT_EQ(out.size(), size) << what;
    std::vector<uint8_t> inPlace(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    VxlNormalsPatch again;
    ASSERT_TRUE(again.read(inPlace));
    again.patchInPlace(inPlace, choices, 1);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), inPlace.begin(), inPlace.end())) << what;
}

// Every truncation and every byte set to 0, 0xFF or flipped in its lowest
// bit, in a file of our writer and in one laid out by hand: the patch accepts
// and refuses exactly what the document reader does, with its code and text.
TEST(VxlNormalsPatch, badBytesFailAsTheReaderFails) {
    RawSection hand;
    hand.sizeX = 2, hand.sizeY = 2, hand.sizeZ = 6;
    std::vector<std::size_t> unused;
    addColumns(hand,
               {ColumnSpans().span(1, 2).span(0, 0), ColumnSpans(), ColumnSpans().span(0, 6),
                ColumnSpans().span(2, 1).span(1, 1)},
               unused);
    const std::vector<std::vector<uint8_t>> files = {
        ownWriterFile({{3, 4, 5, 4, blobs(8)}, {2, 2, 2, 2, everyCell}}),
        vxltest::buildVxl({hand})};
    for (const std::vector<uint8_t>& file : files) {
        for (std::size_t size = 0; size < file.size(); ++size)
            expectSameResult(file, size, "first " + std::to_string(size) + " bytes");
        for (std::size_t i = 0; i < file.size(); ++i) {
            for (const uint8_t value :
                 {uint8_t{0}, uint8_t{0xFF}, static_cast<uint8_t>(file[i] ^ 1)}) {
                std::vector<uint8_t> bad = file;
                bad[i] = value;
                expectSameResult(bad, bad.size(),
                                 "byte " + std::to_string(i) + " := " + std::to_string(value));
            }
        }
    }
}

// Sections that share one body add up against the file's grid budget as
// they do for the reader: the second full-size one is refused.
TEST(VxlNormalsPatch, sectionsSharingABodyRunOutOfBudgetAsInTheReader) {
    RawSection big;
    big.sizeX = 255, big.sizeY = 255, big.sizeZ = 255;
    big.starts.assign(255 * 255, -1);
    big.ends.assign(255 * 255, -1);
    std::vector<std::size_t> unused;
    RawSection column;
    addColumns(column, {ColumnSpans().span(0, 1)}, unused);
    big.starts[0] = 0;
    big.ends[0] = column.ends[0];
    big.spans = column.spans;
    std::vector<uint8_t> file = vxltest::buildVxl({big});
    // Two more section headers and two more copies of the tailer, all for
    // the same body.
    const std::vector<uint8_t> header(file.begin() + 802, file.begin() + 802 + 28);
    const std::vector<uint8_t> tailer(file.end() - 92, file.end());
    file.insert(file.begin() + 802, header.begin(), header.end());
    file.insert(file.begin() + 802, header.begin(), header.end());
    for (int n = 0; n < 2; ++n)
        file.insert(file.end(), tailer.begin(), tailer.end());
    file[20] = 3;

    expectSameResult(file, file.size(), "three sections on one body");
    VxlNormalsPatch patch;
    const VxlResult read = patch.read(file);
    EXPECT_EQ(read.ErrorCode, kVxlBadSpan);
    EXPECT_EQ(read.ErrorText, "Could not read Voxel Section Tailer[2]");
}

// Column y = 1 reads its skip and count from the first normal byte of
// column y = 0 and the colour after it, its closing count from another normal
// byte, and has its own normal byte in a colour of column 0. Patched in place
// in the estimate's order, column 0's normals would change column 1's spans
// before they are walked; the bytes must still come out as on a copy.
TEST(VxlNormalsPatch, columnsReadingRewrittenBytesArePatchedAsOnACopy) {
    RawSection section;
    section.sizeX = 1, section.sizeY = 2, section.sizeZ = 8;
    section.spans = {0, 4, 30, 0, 1, 5, 9, 1, 31, 6, 4};
    section.starts = {0, 3};
    section.ends = {10, 10};
    const std::vector<uint8_t> in = vxltest::buildVxl({section});
    VxlNormalsPatch patch;
    ASSERT_TRUE(patch.read(in));
    EXPECT_FALSE(patch.readsInFileOrder());
    const std::vector<SectionNormalsChoice> choices = {{kNormalsTypeRedAlert2, 3}};
    const std::vector<uint8_t> out = patchedBytes(in, choices, 2);
    const std::unique_ptr<VxlModel> expected = loadAndCompute(in, choices);
    const VoxelSection& computed = *expected->Sections[0];
    ASSERT_TRUE(computed.isUsed(0, 1, 0));
    EXPECT_NE(computed.getVoxel(0, 0, 0).Normal, 0) << "column 1 would be walked alike";
    const std::size_t data = 802 + 28 + 16;
    EXPECT_EQ(out[data + 3], computed.getVoxel(0, 0, 0).Normal);
    EXPECT_EQ(out[data + 5], computed.getVoxel(0, 0, 1).Normal);
    EXPECT_EQ(out[data + 6], computed.getVoxel(0, 1, 0).Normal); // after column 0's
    EXPECT_EQ(out[data + 7], computed.getVoxel(0, 0, 2).Normal);
    EXPECT_EQ(out[data + 9], computed.getVoxel(0, 0, 3).Normal);
}

TEST(VxlNormalsPatch, rejectsChoicesBeforeAnyWork) {
    std::vector<uint8_t> bytes = ownWriterFile({{4, 4, 4, 4, everyCell}});
    const std::vector<uint8_t> in = bytes;
    VxlNormalsPatch patch;
    ASSERT_TRUE(patch.read(bytes));
    const std::vector<std::vector<SectionNormalsChoice>> bad = {
        {}, {{4, 3}, {4, 3}}, {{1, 3}}, {{4, 1}}, {{2, 9}}};
    for (const auto& choices : bad) {
        EXPECT_THROW((void)patch.patched(choices), std::invalid_argument) << choices.size();
        EXPECT_THROW(patch.patchInPlace(bytes, choices), std::invalid_argument);
    }
    EXPECT_EQ(bytes, in);
    // Only the bytes it read: not a copy of them.
    std::vector<uint8_t> copy = in;
    EXPECT_THROW(patch.patchInPlace(copy, std::vector<SectionNormalsChoice>{{4, 3}}),
                 std::invalid_argument);
    EXPECT_EQ(copy, in);
}

} // namespace
