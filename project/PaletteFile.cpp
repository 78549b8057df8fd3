/*
 * Reads and writes the colour table as a keyed file of fixed layout; both directions compute an
 * entry's place the same way, so they must change together.
 */
#include "PaletteFile.h"

#include <cstring>

PaletteReadStatus readPaletteFile(const uint8_t* data, std::size_t size, ColourTable& palette) {
    if (size < kPaletteKeyFieldSize)
        return PaletteReadStatus::Truncated;
    if (data[0] != kPaletteKeyLength || std::memcmp(data + 1, kPaletteKey, kPaletteKeyLength) != 0)
        return PaletteReadStatus::InvalidKey;
    for (std::size_t entry = 0; entry < palette.size(); ++entry) {
        const std::size_t offset = kPaletteEntriesOffset + 3 * entry;
        // Checked per entry so that whole entries before the end are kept: of 260 bytes, entries 0
        // and 1 are stored and entry 2, at 259, stops the read.
        if (offset + 3 > size)
            return PaletteReadStatus::Truncated;
        palette[entry] = Rgb{data[offset], data[offset + 1], data[offset + 2]};
    }
    return PaletteReadStatus::Ok;
}

std::vector<uint8_t> writePaletteFile(const ColourTable& palette) {
    // The zero fill also covers the rest of the key field and the skipped bytes.
    std::vector<uint8_t> bytes(kPaletteFileSize, 0);
    bytes[0] = static_cast<uint8_t>(kPaletteKeyLength);
    std::memcpy(bytes.data() + 1, kPaletteKey, kPaletteKeyLength);
    for (std::size_t entry = 0; entry < palette.size(); ++entry) {
        const std::size_t offset = kPaletteEntriesOffset + 3 * entry;
        bytes[offset] = palette[entry].R;
        bytes[offset + 1] = palette[entry].G;
        bytes[offset + 2] = palette[entry].B;
    }
    return bytes;
}
