#include "VxlModel.h"

#include "Errors.h"
#include "HugePages.h"
#include "Utf8Path.h"
#include "VxlFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Files larger than this are refused rather than read into memory; no VXL
// file comes near it.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 30;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string systemReason(int error) {
    return std::strerror(error);
}

std::string sectionTailerMessage(int64_t number) {
    return "Could not read Voxel Section Tailer[" + std::to_string(number) + "]";
}

} // namespace

HugePageBytes readVxlFileBytes(const std::string& fileName) {
    std::unique_ptr<std::FILE, FileCloser> file(openUtf8File(fileName, "rb"));
    if (!file) {
        throw IoError("Cannot open file \"" + fileName + "\". " + systemReason(errno));
    }
    const auto tooLarge = [&fileName] {
        return IoError("Cannot read file \"" + fileName + "\". The file is too large.");
    };
    // The size the file has now, when it can be told, is read in one piece;
    // whatever comes after it (or all of a file of unknown size, or of a size
    // past the limit, which the reads then tell) in blocks of growing size.
    std::size_t expected = 0;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0 && static_cast<unsigned long>(size) <= kMaxFileSize) {
            expected = static_cast<std::size_t>(size);
        }
    }
    std::rewind(file.get());
    HugePageBytes bytes(expected + 1); // one more, to see the end at once
    std::size_t filled = 0;
    for (;;) {
        const std::size_t wanted = bytes.size() - filled;
        const std::size_t got = std::fread(bytes.data() + filled, 1, wanted, file.get());
        filled += got;
        if (filled > kMaxFileSize) {
            throw tooLarge();
        }
        if (got < wanted) {
            if (std::ferror(file.get())) {
                throw IoError("Cannot read file \"" + fileName + "\". " + systemReason(errno));
            }
            break;
        }
        const std::size_t grown = std::max(2 * bytes.size(), std::size_t{64 * 1024});
        bytes.resize(std::min(grown, kMaxFileSize + 1));
    }
    bytes.resize(filled);
    return bytes;
}

int64_t claimedSectionCount(const VxlHeader& header) {
    return header.NumSections > 0 ? header.NumSections : 0;
}

SectionPlace sectionPlace(const VxlHeader& header, int64_t n) {
    const int64_t count = claimedSectionCount(header);
    const int64_t bodyStart =
        static_cast<int64_t>(kVoxelHeaderSize) + static_cast<int64_t>(kSectionHeaderSize) * count;
    return SectionPlace{
        static_cast<int64_t>(kVoxelHeaderSize) + static_cast<int64_t>(kSectionHeaderSize) * n,
        bodyStart, bodyStart + header.BodySize + static_cast<int64_t>(kSectionTailerSize) * n};
}

VxlResult sectionLoadFailure(uint8_t code, int64_t number) {
    if (code == kVxlSpanPastTop) {
        return VxlResult::debugFailure(kVxlBadSpan, "Err");
    }
    return VxlResult::debugFailure(code, sectionTailerMessage(number));
}

VxlModel::VxlModel() = default;
VxlModel::~VxlModel() = default;

VxlResult VxlModel::loadFromFile(const std::string& fileName) {
    Loaded = false;
    FileName = fileName;
    const HugePageBytes bytes = readVxlFileBytes(fileName);
    return loadFromBytes(bytes.data(), bytes.size(), fileName);
}

VxlResult VxlModel::loadFromBytes(const uint8_t* data, std::size_t size,
                                  const std::string& fileName) {
    Loaded = false;
    FileName = fileName;
    const std::span<const uint8_t> file(data, size);

    if (size < kVoxelHeaderSize) {
        // A short file header is answered quietly: no message, sections kept.
        return VxlResult{kVxlShortRead, {}, false};
    }
    readVoxelHeader(data, Header);

    // Each section needs its header and tailer in the file, so a count the
    // file cannot hold is not allocated up front: sections are then added one
    // by one until the first one whose records are missing.
    const int64_t count = claimedSectionCount(Header);
    const auto recordBytes = static_cast<int64_t>(kSectionHeaderSize + kSectionTailerSize);
    const bool fits = count <= static_cast<int64_t>(size) / recordBytes;
    Sections.clear();
    if (fits) {
        Sections.reserve(static_cast<std::size_t>(count));
        for (int64_t n = 0; n < count; ++n) {
            Sections.push_back(std::make_unique<VoxelSection>());
        }
    }

    GridBudget budget = GridBudget::forFileSize(size);
    for (int64_t n = 1; n <= count; ++n) {
        if (!fits) {
            Sections.push_back(std::make_unique<VoxelSection>());
        }
        VoxelSection& section = *Sections[static_cast<std::size_t>(n - 1)];
        const SectionPlace place = sectionPlace(Header, n - 1);
        const uint8_t result =
            loadBody(section, file, place.headerPos, place.bodyStart, place.tailerPos, budget);
        if (result != kVxlOk) {
            return sectionLoadFailure(result, n);
        }
    }
    Loaded = true;
    return {};
}
