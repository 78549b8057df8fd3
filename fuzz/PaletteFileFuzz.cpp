// The palette file reader on arbitrary bytes: a bad key leaves the palette
// alone, a good key stores exactly the complete entries the bytes hold.

#include "PaletteFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "fuzz_palette: %s\n", what);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ColourTable before;
    // Gives each entry a value that depends on its index, so an entry that was overwritten or
    // moved shows up in the comparisons below.
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = Rgb{uint8_t(i), uint8_t(i >> 8), 0x5A};
    ColourTable palette = before;
    const PaletteReadStatus status = readPaletteFile(data, size, palette);

    // The size test comes first and keeps data[0] and the key comparison from reading past a short
    // input.
    const bool keyOk = size >= kPaletteKeyFieldSize && data[0] == kPaletteKeyLength &&
                       std::memcmp(data + 1, kPaletteKey, kPaletteKeyLength) == 0;
    if (size >= kPaletteKeyFieldSize && !keyOk) {
        if (status != PaletteReadStatus::InvalidKey || palette != before)
            mismatch("a bad key changed the palette or was not reported");
        return 0;
    }
    if (!keyOk) {
        if (status != PaletteReadStatus::Truncated || palette != before)
            mismatch("a file shorter than its key was not reported as short");
        return 0;
    }
    // The guard keeps the unsigned subtraction from wrapping, and the division drops a partial
    // entry: 7 bytes after the offset make 2 entries.
    const std::size_t complete =
        size >= kPaletteEntriesOffset ? (size - kPaletteEntriesOffset) / 3 : 0;
    // Bytes beyond the full size still count as whole; a shorter file must report something other
    // than Ok.
    const bool whole = size >= kPaletteFileSize;
    if ((status == PaletteReadStatus::Ok) != whole)
        mismatch("the status does not follow the file's length");
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t at = kPaletteEntriesOffset + 3 * i;
        // Even a file cut short must have stored its complete entries, while the rest keep their
        // earlier values.
        const Rgb expected = i < complete ? Rgb{data[at], data[at + 1], data[at + 2]} : before[i];
        if (!(palette[i] == expected))
            mismatch("an entry differs from the file's bytes");
    }
    return 0;
}
