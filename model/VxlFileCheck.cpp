#include "VxlFileCheck.h"

#include "VoxelRecords.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[16] = "Voxel Animation"; // 15 characters and the zero byte

bool startsWithMagic(std::span<const uint8_t> bytes) {
    return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

// Each section's two column tables, placed by its tailer, must lie in the
// file: a table before the file's start names no model, one past the end
// is as much past the end as a short file.
VxlFileFault sectionTablesFault(std::span<const uint8_t> bytes, const VxlHeader& header,
                                VxlFileFault pastTheEnd) {
    const int64_t size = static_cast<int64_t>(bytes.size());
    const int64_t bodyStart = static_cast<int64_t>(kVoxelHeaderSize) +
                              static_cast<int64_t>(kSectionHeaderSize) * header.NumSections;
    const int64_t tailers = bodyStart + header.BodySize;
    SectionTailer tailer;
    for (int64_t n = 0; n < header.NumSections; ++n) {
        readSectionTailer(bytes.data() + tailers + static_cast<int64_t>(kSectionTailerSize) * n,
                          tailer);
        const int64_t tableBytes = 4 * int64_t(tailer.XSize) * int64_t(tailer.YSize);
        for (const int32_t offset : {tailer.SpanStartOfs, tailer.SpanEndOfs}) {
            if (bodyStart + offset < 0)
                return VxlFileFault::NotAModel;
            if (bodyStart + offset + tableBytes > size)
                return pastTheEnd;
        }
    }
    return VxlFileFault::None;
}

} // namespace

VxlFileFault checkVxlFile(std::span<const uint8_t> bytes) {
    const VxlFileFault pastTheEnd =
        startsWithMagic(bytes) ? VxlFileFault::CutShort : VxlFileFault::NotAModel;
    if (bytes.size() < kVoxelHeaderSize)
        return pastTheEnd;
    VxlHeader header;
    readVoxelHeader(bytes.data(), header);
    if (header.NumSections < 0 || header.BodySize < 0)
        return VxlFileFault::NotAModel;
    // Both counts are below 2^31, so the sum stays far inside 64 bits.
    const auto perSection = static_cast<int64_t>(kSectionHeaderSize + kSectionTailerSize);
    const int64_t needed =
        static_cast<int64_t>(kVoxelHeaderSize) + perSection * header.NumSections + header.BodySize;
    if (needed > static_cast<int64_t>(bytes.size()))
        return pastTheEnd;
    return sectionTablesFault(bytes, header, pastTheEnd);
}

std::string vxlFileRefusal(const std::string& file, VxlFileFault fault) {
    switch (fault) {
    case VxlFileFault::NotAModel:
        return file + " is not a Tiberian Sun or Red Alert 2 voxel model";
    case VxlFileFault::CutShort:
        return file + " is cut short";
    case VxlFileFault::None:
        break;
    }
    return {};
}

void requireVxlFile(std::span<const uint8_t> bytes, const std::string& file) {
    if (const VxlFileFault fault = checkVxlFile(bytes); fault != VxlFileFault::None)
        throw VxlFileRefused(vxlFileRefusal(file, fault));
}
