/*
 * Accepts a VXL file only if its sections hold no voxels at all, and returns its headers and
 * tailers. The counts and sizes in the header are checked against the file's length before
 * anything is read through them. Each section's body must then be two span tables filled with -1,
 * packed one after another without gaps. Any deviation gives nullopt.
 */
#include "EmptyVxlModel.h"

#include "LittleEndian.h"

namespace {

bool allEntriesUnused(const uint8_t* table, std::size_t entries) {
    for (std::size_t i = 0; i < entries; ++i) {
        if (readInt32LE(table + 4 * i) != -1) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<EmptyVxlModel> readEmptyVxlModel(std::span<const uint8_t> file) {
    if (file.size() < kVoxelHeaderSize) {
        return std::nullopt;
    }
    EmptyVxlModel model;
    readVoxelHeader(file.data(), model.Header);
    const int64_t count = model.Header.NumSections;
    const int64_t size = static_cast<int64_t>(file.size());
    const auto records = static_cast<int64_t>(kSectionHeaderSize + kSectionTailerSize);
    // Dividing the space left by the record size bounds count by the file's real length, before it
    // sizes the vectors below.
    if (count < 1 || count > (size - static_cast<int64_t>(kVoxelHeaderSize)) / records ||
        model.Header.BodySize < 0) {
        return std::nullopt;
    }
    const int64_t bodyStart =
        static_cast<int64_t>(kVoxelHeaderSize) + static_cast<int64_t>(kSectionHeaderSize) * count;
    const int64_t tailerStart = bodyStart + model.Header.BodySize;
    if (tailerStart + static_cast<int64_t>(kSectionTailerSize) * count != size) {
        return std::nullopt;
    }

    model.SectionHeaders.resize(static_cast<std::size_t>(count));
    model.Tailers.resize(static_cast<std::size_t>(count));
    int64_t body = 0; // where the next section's body starts, from the body start
    for (int64_t n = 0; n < count; ++n) {
        const auto index = static_cast<std::size_t>(n);
        readSectionHeader(file.data() + kVoxelHeaderSize + kSectionHeaderSize * index,
                          model.SectionHeaders[index]);
        SectionTailer& tailer = model.Tailers[index];
        readSectionTailer(file.data() + tailerStart + kSectionTailerSize * n, tailer);
        if (tailer.XSize < 1 || tailer.YSize < 1 || tailer.ZSize < 1) {
            return std::nullopt;
        }
        const int64_t tableBytes = 4 * int64_t{tailer.XSize} * int64_t{tailer.YSize};
        // A 2 by 3 section has tables of 24 bytes: from body 0 the offsets must be 0, 24 and 48,
        // and the next section starts at 48. The last test keeps the table scan below inside the
        // body.
        if (tailer.SpanStartOfs != body || tailer.SpanEndOfs != body + tableBytes ||
            tailer.SpanDataOfs != body + 2 * tableBytes ||
            body + 2 * tableBytes > model.Header.BodySize) {
            return std::nullopt;
        }
        const uint8_t* tables = file.data() + bodyStart + body;
        if (!allEntriesUnused(tables, static_cast<std::size_t>(2 * tableBytes / 4))) {
            return std::nullopt;
        }
        body += 2 * tableBytes;
    }
    // Bytes left after the last section's tables would be content the returned model cannot
    // represent.
    if (body != model.Header.BodySize) {
        return std::nullopt;
    }
    return model;
}
