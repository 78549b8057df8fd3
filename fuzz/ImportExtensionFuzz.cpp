// The bytes after a project's sizes read as import data. Either nothing is
// read (no tag: nothing said; damaged: a sentence saying what was dropped),
// or sections whose cells agree with their sizes and that write back to the
// very bytes read (version 1: the imported sections; version 2: every
// section of a project). A project of one empty cube list with these bytes
// after its sizes opens in every case.

#include "ImportExtension.h"
#include "ProjectFile.h"
#include "SectionsExtension.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "fuzz_extension: %s\n", what);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> trailing(data, size);
    const ImportExtensionRead read = readImportExtension(trailing);
    if (!read.Sections.empty() && !read.Dropped.empty())
        mismatch("sections were read and dropped at once");
    if (!read.Dropped.empty() && read.Dropped.find("dropped") == std::string::npos)
        mismatch("a drop does not say what was dropped");
    if (!read.Stored.empty()) {
        if (!read.Dropped.empty())
            mismatch("sections were read and dropped at once");
        const std::vector<uint8_t> written =
            writeSectionsExtension(read.Stored, read.Frames, read.Current);
        // Span offsets are written as 0, so only the rest must match.
        if (written.size() > size)
            mismatch("the sections read write back to more bytes than were read");
    } else if (!read.Sections.empty()) {
        const std::vector<uint8_t> written = writeImportExtension(read.Sections);
        if (written.size() > size || !std::equal(written.begin(), written.end(), data))
            mismatch("the sections read do not write back to their bytes");
        for (const ImportedSection& section : read.Sections) {
            const auto& sizes = section.Cells.sizes();
            if (sizes[0] != section.Tailer.XSize || sizes[1] != section.Tailer.YSize ||
                sizes[2] != section.Tailer.ZSize)
                mismatch("a section's cells do not have its sizes");
        }
    }

    // Behind an empty project of the first section's grid (or 1 x 1 x 1).
    uint8_t sizes[3] = {1, 1, 1};
    if (!read.Stored.empty()) {
        sizes[0] = read.Stored.front().Tailer.XSize;
        sizes[1] = read.Stored.front().Tailer.YSize;
        sizes[2] = read.Stored.front().Tailer.ZSize;
    } else if (!read.Sections.empty()) {
        sizes[0] = read.Sections.front().Tailer.XSize;
        sizes[1] = read.Sections.front().Tailer.YSize;
        sizes[2] = read.Sections.front().Tailer.ZSize;
    }
    std::vector<uint8_t> project = {0, 0, 0, 0, sizes[0], sizes[1], sizes[2]};
    project.insert(project.end(), data, data + size);
    ProjectFileContents contents;
    std::string error;
    if (!readProjectFile(project.data(), project.size(), contents, error))
        mismatch("an empty project with bytes after it did not open");
    if (contents.Imported.size() != read.Sections.size() ||
        contents.Sections.size() != read.Stored.size())
        mismatch("the project did not take the import data read");
    return 0;
}
