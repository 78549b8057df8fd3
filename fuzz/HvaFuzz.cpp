// The motion file reader. Either it refuses the bytes with a sentence, or it
// reads at least one frame and one section, every section with a transform
// in every frame, and the writer gives back a file of the same length whose
// counts and transforms are the bytes read.

#include "HvaFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace {

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "fuzz_hva: %s\n", what);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string problem;
    const std::optional<HvaContents> read = readHva(std::span<const uint8_t>(data, size), problem);
    if (!read) {
        if (problem.empty())
            mismatch("a refused file without a reason");
        return 0;
    }
    if (read->frames() == 0 || read->Sections.size() != read->Motion.size())
        mismatch("a file read without frames or with a column missing");
    std::vector<std::array<char, kHvaNameSize>> names;
    for (const std::string& name : read->Sections) {
        std::array<char, kHvaNameSize> field{};
        std::copy(name.begin(), name.end(), field.begin());
        names.push_back(field);
    }
    const std::vector<uint8_t> written = writeHva(read->Name, names, read->Motion);
    if (written.size() != size)
        mismatch("the file written back has another length");
    const std::size_t transforms = kHvaHeaderSize + kHvaNameSize * names.size();
    if (!std::equal(written.begin() + 16, written.begin() + 24, data + 16) ||
        !std::equal(written.begin() + long(transforms), written.end(), data + transforms))
        mismatch("the counts or transforms written back differ from those read");
    return 0;
}
