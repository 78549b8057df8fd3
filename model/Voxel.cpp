/*
 * Loads a VXL model into TVoxel from disk or from memory. LoadFromFile reads the whole file into a
 * buffer and hands it to LoadFromBytes, which decodes the file header, makes one object per
 * declared section and has LoadBody fill them in order. A file that cannot be opened or read
 * raises IoError, while bad contents come back as a VxlResult. Loaded turns true only once the
 * last section has succeeded.
 */
#include "Voxel.h"

#include "Errors.h"
#include "VxlFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Files larger than this are refused rather than read into memory; no VXL
// file comes near it.
constexpr std::size_t kMaxFileSize = std::size_t{1} << 30;

// unique_ptr skips its deleter for a null pointer, so fclose gets only open files, also when a
// read error throws.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string systemReason(int error) {
    return std::strerror(error);
}

std::vector<uint8_t> readWholeFile(const std::string& fileName) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        throw IoError("Cannot open file \"" + fileName + "\". " + systemReason(errno));
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[64 * 1024];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (got > 0) {
            if (bytes.size() + got > kMaxFileSize) {
                throw IoError("Cannot read file \"" + fileName + "\". The file is too large.");
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        // A short read means end of file or an error, and only ferror tells them apart. A file of
        // exactly 64 KiB fills the first chunk and ends on a second read of 0 bytes.
        if (got < sizeof chunk) {
            if (std::ferror(file.get())) {
                throw IoError("Cannot read file \"" + fileName + "\". " + systemReason(errno));
            }
            break;
        }
    }
    return bytes;
}

std::string sectionTailerMessage(int64_t number) {
    return "Could not read Voxel Section Tailer[" + std::to_string(number) + "]";
}

} // namespace

TVoxel::TVoxel() = default;
TVoxel::~TVoxel() = default;

VxlResult TVoxel::LoadFromFile(const std::string& fileName) {
    // Cleared before the read, so an IoError leaves the model marked as not loaded, though Header
    // and Sections still hold the earlier model.
    Loaded = false;
    FileName = fileName;
    const std::vector<uint8_t> bytes = readWholeFile(fileName);
    return LoadFromBytes(bytes.data(), bytes.size(), fileName);
}

VxlResult TVoxel::LoadFromBytes(const uint8_t* data, std::size_t size,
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
    const int64_t count = Header.NumSections > 0 ? Header.NumSections : 0;
    const auto recordBytes = static_cast<int64_t>(kSectionHeaderSize + kSectionTailerSize);
    // A loose upper bound: 1042 bytes have room for the records of 2 sections (802 + 2 * 120), yet
    // 1042 / 120 = 8 lets counts up to 8 through.
    const bool fits = count <= static_cast<int64_t>(size) / recordBytes;
    Sections.clear();
    if (fits) {
        Sections.reserve(static_cast<std::size_t>(count));
        for (int64_t n = 0; n < count; ++n) {
            Sections.push_back(std::make_unique<TVoxelSection>());
        }
    }

    int64_t headerPos = kVoxelHeaderSize;
    // Worked out in 64 bits, because 28 times a large 32-bit count overflows int32_t.
    const int64_t bodyStart =
        static_cast<int64_t>(kVoxelHeaderSize) + static_cast<int64_t>(kSectionHeaderSize) * count;
    int64_t tailerPos = bodyStart + Header.BodySize;
    GridBudget budget = GridBudget::forFileSize(size);
    for (int64_t n = 1; n <= count; ++n) {
        if (!fits) {
            Sections.push_back(std::make_unique<TVoxelSection>());
        }
        TVoxelSection& section = *Sections[static_cast<std::size_t>(n - 1)];
        const uint8_t result = LoadBody(section, file, headerPos, bodyStart, tailerPos, budget);
        if (result == kVxlSpanPastTop) {
            return VxlResult::debugFailure(kVxlBadSpan, "Err");
        }
        if (result != kVxlOk) {
            return VxlResult::debugFailure(result, sectionTailerMessage(n));
        }
        // Headers and tailers lie in two separate tables, so both positions advance together to
        // stay on the same section.
        headerPos += static_cast<int64_t>(kSectionHeaderSize);
        tailerPos += static_cast<int64_t>(kSectionTailerSize);
    }
    Loaded = true;
    return {};
}
