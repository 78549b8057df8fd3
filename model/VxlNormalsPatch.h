#pragma once

// Recomputing the normals of a VXL file within its own bytes.
//
// The sections are read as the document reader reads them, through the same
// span walk (VxlSectionSpans.h): the same checks, the same budget, the same
// result for the same bytes. No grid of cells is built: per section only the
// used masks the normal estimate needs come from the span data, one section
// at a time. The result is a copy of the file's bytes in which only the
// normal byte of each used cell (the second byte of its colour/normal pair)
// and each section's normals type are replaced (patchInPlace writes them
// over the file's bytes themselves); the layout, bytes no span
// covers and bytes after the last tailer stay as they were. For a file laid
// out as the program's own writer lays it out, these are the bytes that
// loading it, computeNormals on every section and writing it again give.

#include "HugePages.h"
#include "VoxelRecords.h"
#include "VxlResult.h"
#include "VxlSectionSpans.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The table (by normals type) and radius one section's normals are
// computed with.
struct SectionNormalsChoice {
    uint8_t NormalsType = 0;
    int Radius = 0;
};

class VxlNormalsPatch {
public:
    // Reads the file's records and walks every section's spans. Gives what
    // VxlModel::LoadFromBytes gives for the same bytes (ErrorCode, ErrorText,
    // DebugFailure); after a failure there are no sections. The bytes are
    // not copied: they must stay as they are while this object uses them.
    VxlResult read(std::span<const uint8_t> file);

    std::size_t sectionCount() const { return m_sections.size(); }
    const SectionHeader& sectionHeader(std::size_t n) const { return m_sections[n].header; }
    const SectionTailer& sectionTailer(std::size_t n) const { return m_sections[n].tailer; }

    // Whether the cells' normal bytes may overlap: some run's pairs do not
    // lie after every pair read before them, in file order of sections and
    // columns (y, then x). That is so for spans that share bytes, and for
    // columns or sections stored out of order. patched() then works on one
    // thread in a fixed order, so that a byte shared by several cells gets
    // the normal of the last of them the estimate hands over (x, then y;
    // sections in order).
    bool mayShareNormalBytes() const { return m_mayShare; }

    // The file's bytes with the normal byte of every used cell of section n
    // recomputed (estimateNormals over its used masks) with the table of
    // choices[n].NormalsType at choices[n].Radius, and the tailer's normals
    // type set to that type. threads as for computeNormals. Throws
    // std::invalid_argument, before any work, when the choices are not one
    // per section or one has a type without a table or a radius outside
    // kMinNormalRadius..kMaxNormalRadius; std::bad_alloc when memory for the
    // copy or the masks is not there.
    HugePageBytes patched(std::span<const SectionNormalsChoice> choices, int threads = 0) const;

    // The same bytes written over file, which must be the very bytes read()
    // was given (same place, same size, unchanged); throws
    // std::invalid_argument for other bytes and as patched(). When every
    // table and span byte the walks read comes after all read before it
    // (file order of sections, tables, then columns y, x), no walk can meet
    // a byte already rewritten and the bytes are patched where they are;
    // otherwise the result of patched() is copied over them.
    void patchInPlace(std::span<uint8_t> file, std::span<const SectionNormalsChoice> choices,
                      int threads = 0) const;
    bool readsInFileOrder() const { return m_inOrder; }

private:
    struct Section {
        SectionHeader header;
        SectionTailer tailer;
        int64_t tailerPos = 0;
        SectionSpans spans;
    };

    // One past the last pair byte, and the last table or span byte, read so far.
    struct ReadEnds {
        int64_t pairs = 0;
        int64_t read = 0;
    };
    // Walks the tables and every column of a located section, noting in
    // m_mayShare and m_inOrder how its bytes follow those read before;
    // kVxlOk or why a column's spans are refused.
    uint8_t followSection(const SectionSpans& spans, ReadEnds& ends);
    void checkChoices(std::span<const SectionNormalsChoice> choices) const;
    // Writes the normals and types into target, a copy of the file or the
    // file itself, while the walks read the file.
    void patchInto(uint8_t* target, std::span<const SectionNormalsChoice> choices,
                   int threads) const;

    std::span<const uint8_t> m_file;
    std::vector<Section> m_sections;
    bool m_mayShare = false;
    bool m_inOrder = true;
};
