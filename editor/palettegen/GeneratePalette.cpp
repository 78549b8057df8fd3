// Writes the editor's palette file "morkaii.vpal" from the template palette:
// entries 0..255 the template's colours, 256 a dark neutral background,
// 257..549 black. Run by the build; takes the output path.

#include "PaletteFile.h"

#include <TemplatePalette.h>

#include <cstdio>

namespace {
// Background of empty cells, panels and the preview.
constexpr Rgb kBackground{32, 32, 32};
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 1;
    }
    ColourTable palette{};
    for (int i = 0; i < 256; ++i)
        palette[static_cast<std::size_t>(i)] =
            Rgb{kTemplatePalette[i][0], kTemplatePalette[i][1], kTemplatePalette[i][2]};
    palette[kBackgroundEntry] = kBackground;
    const std::vector<uint8_t> bytes = writePaletteFile(palette);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
