/*
 * Replaces the normals of a voxel file directly in its bytes, without decoding the cells into a
 * grid. Reading locates and checks every section's spans and notes two facts about the layout:
 * whether pairs may overlap, and whether everything was read in rising file order. Patching walks
 * the same spans twice per section, first to mark the used cells, then to store the normals
 * estimated from those marks. The first fact limits the threads, the second decides whether the
 * file can be patched where it stands. A successful read must come first, and its bytes must
 * outlive the patching.
 */
#include "VxlNormalsPatch.h"

#include "ColumnMask.h"
#include "HugePages.h"
#include "NormalEstimator.h"
#include "NormalTables.h"
#include "VxlFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

// All state is reset first, so an object can be used for one file after another. A failure in any
// section drops those already kept, leaving no half-read file to patch.
VxlResult VxlNormalsPatch::read(std::span<const uint8_t> file) {
    m_file = file;
    m_sections.clear();
    m_mayShare = false;
    m_inOrder = true;
    if (file.size() < kVoxelHeaderSize) {
        // As the document reader: a short file header fails quietly.
        return VxlResult{kVxlShortRead, {}, false};
    }
    VxlHeader header;
    readVoxelHeader(file.data(), header);

    // Sections are kept one by one as they pass, so a count the file cannot
    // hold allocates nothing up front: each needs its records in the file.
    const int64_t count = claimedSectionCount(header);
    // The budget and the read ends run through all sections, so the grid bound holds for the file
    // as a whole and an overlap between two sections is noticed too.
    GridBudget budget = GridBudget::forFileSize(file.size());
    ReadEnds ends;
    for (int64_t n = 1; n <= count; ++n) {
        Section section;
        const SectionPlace place = sectionPlace(header, n - 1);
        section.tailerPos = place.tailerPos;
        uint8_t code = locateSectionSpans(file, place.headerPos, place.bodyStart, place.tailerPos,
                                          budget, section.header, section.tailer, section.spans);
        if (code == kVxlOk)
            code = followSection(section.spans, ends);
        if (code != kVxlOk) {
            // followSection may have changed both flags before it met the bad column, so they go
            // back to their starting values along with the sections.
            m_sections.clear();
            m_mayShare = false;
            m_inOrder = true;
            return sectionLoadFailure(code, n);
        }
        m_sections.push_back(section);
    }
    return {};
}

// Compares each range with the furthest end reached so far, which finds overlaps and backward
// steps without keeping a list of ranges. Both flags are sticky: once one has changed, later
// ranges cannot change it back.
uint8_t VxlNormalsPatch::followSection(const SectionSpans& spans, ReadEnds& ends) {
    // Whether the bytes from begin to end come after all read before.
    const auto follows = [&](int64_t begin, int64_t end) {
        m_inOrder = m_inOrder && begin >= ends.read;
        ends.read = std::max(ends.read, end);
    };
    const auto follow = [&](int32_t, int32_t cells, int64_t pairsAt) {
        // A run without cells has no pairs, so its position says nothing about sharing.
        if (cells == 0) {
            return;
        }
        const int64_t first = spans.spanPos + pairsAt;
        // Three cells with pairs at 100 move the end to 106. A next run at 106 is clear of them;
        // one at 104 would share the last pair and sets the flag.
        m_mayShare = m_mayShare || first < ends.pairs;
        ends.pairs = std::max(ends.pairs, first + 2 * static_cast<int64_t>(cells));
    };
    const int64_t tableBytes = 4 * static_cast<int64_t>(spans.sizeX) * spans.sizeY;
    // Tables count as bytes read, because patching in place reads them again: a pair lying in a
    // later table would alter the offsets found there.
    follows(spans.startTable - m_file.data(), spans.startTable - m_file.data() + tableBytes);
    follows(spans.endTable - m_file.data(), spans.endTable - m_file.data() + tableBytes);
    for (int32_t y = 0; y < spans.sizeY; ++y) {
        for (int32_t x = 0; x < spans.sizeX; ++x) {
            const std::size_t column =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(spans.sizeX) +
                static_cast<std::size_t>(x);
            const int64_t start = readInt32LE(spans.startTable + 4 * column);
            int64_t stop = 0;
            if (const uint8_t code = walkColumnSpans(spans, x, y, follow, stop); code != kVxlOk)
                return code;
            if (stop > start) {
                follows(spans.spanPos + start, spans.spanPos + stop);
            }
        }
    }
    return kVxlOk;
}

namespace {

// Sets the normal byte (the second) of count colour/normal pairs.
void storeNormals(uint8_t* pairs, const uint8_t* normals, int32_t count) {
    int32_t k = 0;
    // The word steps rely on the lowest byte standing first in memory; elsewhere the byte loop
    // does all the work.
    if constexpr (std::endian::native == std::endian::little) {
        // Four pairs at a time: the normals spread to the odd bytes of a word.
        constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
        for (; k + 4 <= count; k += 4) {
            uint64_t word = 0;
            uint32_t four = 0;
            std::memcpy(&word, pairs + 2 * k, sizeof word);
            std::memcpy(&four, normals + k, sizeof four);
            uint64_t spread = four;
            // Normals 11, 22, 33, 44 (hex) load as 0x44332211. This step gives 0x0000443300002211,
            // the next 0x0044003300220011, and the final shift by 8 moves them onto the odd bytes.
            spread = (spread | spread << 16) & 0x0000FFFF0000FFFFull;
            spread = (spread | spread << 8) & kEvenBytes;
            word = (word & kEvenBytes) | spread << 8;
            std::memcpy(pairs + 2 * k, &word, sizeof word);
        }
    }
    for (; k < count; ++k) {
        pairs[2 * k + 1] = normals[k];
    }
}

} // namespace

// Runs before any byte is written, so a bad choice leaves the target untouched. The count is
// compared first because patchInto indexes the choices by section.
void VxlNormalsPatch::checkChoices(std::span<const SectionNormalsChoice> choices) const {
    if (choices.size() != m_sections.size()) {
        throw std::invalid_argument("One normals choice per section is needed");
    }
    for (const SectionNormalsChoice& choice : choices) {
        if (normalTableFor(choice.NormalsType).empty()) {
            throw std::invalid_argument("Normals type " + std::to_string(choice.NormalsType) +
                                        " has no normal table");
        }
        if (choice.Radius < kMinNormalRadius || choice.Radius > kMaxNormalRadius) {
            throw std::invalid_argument("The normal radius must be " +
                                        std::to_string(kMinNormalRadius) + " to " +
                                        std::to_string(kMaxNormalRadius));
        }
    }
}

HugePageBytes VxlNormalsPatch::patched(std::span<const SectionNormalsChoice> choices,
                                       int threads) const {
    checkChoices(choices);
    HugePageBytes out(m_file.size());
    if (!m_file.empty()) {
        std::memcpy(out.data(), m_file.data(), m_file.size());
    }
    patchInto(out.data(), choices, threads);
    return out;
}

// Only place and size are compared; that the content is unchanged since read() is up to the
// caller.
void VxlNormalsPatch::patchInPlace(std::span<uint8_t> file,
                                   std::span<const SectionNormalsChoice> choices,
                                   int threads) const {
    if (file.data() != m_file.data() || file.size() != m_file.size()) {
        throw std::invalid_argument("The normals patch works on the bytes it read");
    }
    checkChoices(choices);
    if (!m_inOrder) {
        // The walks must see the bytes as read: they work on a copy.
        const HugePageBytes out = patched(choices, threads);
        std::memcpy(file.data(), out.data(), out.size());
        return;
    }
    patchInto(file.data(), choices, threads);
}

void VxlNormalsPatch::patchInto(uint8_t* target, std::span<const SectionNormalsChoice> choices,
                                int threads) const {
    std::size_t mostColumns = 0;
    for (const Section& section : m_sections) {
        mostColumns = std::max(mostColumns, static_cast<std::size_t>(section.spans.sizeX) *
                                                static_cast<std::size_t>(section.spans.sizeY));
    }
    // One buffer, sized for the section with the most columns, serves them all: sections of 10 x 8
    // and 4 x 5 share 80 masks, and the second uses the first 20.
    const HugePageArray<ColumnMask> masks = allocateHugePageArray<ColumnMask>(mostColumns);
    for (std::size_t n = 0; n < m_sections.size(); ++n) {
        const SectionSpans& spans = m_sections[n].spans;
        const auto sizeY = static_cast<std::size_t>(spans.sizeY);
        const std::span<ColumnMask> sectionMasks(masks.get(),
                                                 static_cast<std::size_t>(spans.sizeX) * sizeY);
        // Marks left by the section before would otherwise count as used cells here.
        std::fill(sectionMasks.begin(), sectionMasks.end(), ColumnMask{});
        // The walks below only repeat what read() checked: every span is good.
        for (int32_t y = 0; y < spans.sizeY; ++y) {
            for (int32_t x = 0; x < spans.sizeX; ++x) {
                // Masks are laid out with x outer, unlike the file's tables with y outer. In a
                // section of 4 x 3, column (2, 1) is mask 2 * 3 + 1 = 7 but table entry 1 * 4 + 2
                // = 6.
                ColumnMask& mask =
                    masks[static_cast<std::size_t>(x) * sizeY + static_cast<std::size_t>(y)];
                (void)walkColumnSpans(spans, x, y, [&mask](int32_t z, int32_t cells, int64_t) {
                    setBits(mask, z, cells);
                });
            }
        }
        // Each column's normals go to the second byte of each of its pairs.
        uint8_t* const spanOut = target + spans.spanPos;
        // The normals are indexed by height, not by used cell: a run of 3 cells from z 5 takes
        // normals[5] to normals[7]. The walk reads the file as given to read(), while the writes
        // go to target.
        const ColumnNormalsSink store = [&](int x, int y, const uint8_t* normals) {
            (void)walkColumnSpans(spans, x, y, [&](int32_t z, int32_t cells, int64_t pairsAt) {
                storeNormals(spanOut + pairsAt, normals + z, cells);
            });
        };
        const SectionNormalsChoice& choice = choices[n];
        // Pairs that may overlap force a single thread, since otherwise the thread that came last
        // would decide a shared byte.
        estimateNormals(sectionMasks, spans.sizeX, spans.sizeY, spans.sizeZ,
                        normalTableFor(choice.NormalsType), choice.Radius, store,
                        m_mayShare ? 1 : threads);
    }
    // The types last: no walk reads a tailer.
    for (std::size_t n = 0; n < m_sections.size(); ++n) {
        // Only this byte of the tailer changes in the target; the tailer kept in m_sections, and
        // so sectionTailer(), still gives the type that was read.
        target[static_cast<std::size_t>(m_sections[n].tailerPos) + kNormalsTypeOffset] =
            choices[n].NormalsType;
    }
}
