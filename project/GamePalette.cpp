/*
 * Reads a game palette file into colours and copies palettes between their forms. Loading checks
 * the size, then every byte, and widens the values to the full 8-bit range only once all have
 * passed. Problems travel as a sentence fragment, which the file loader completes with the path
 * and throws as IoError.
 */
#include "GamePalette.h"

#include "ProjectStorage.h"

#include <Errors.h>
#include <TemplatePalette.h>

#include <QFileInfo>
#include <QString>

#include <algorithm>

// Repeats the top bits at the bottom so that the range ends meet: 63 gives 252 + 3 = 255, 32 gives
// 130 and 0 stays 0. Values above 63 would lose their high bits.
uint8_t widenGamePaletteValue(uint8_t value) {
    return static_cast<uint8_t>((value << 2) | (value >> 4));
}

// Returns the reason for a refusal, or nullopt on success; colours is untouched unless everything
// passed.
std::optional<std::string> readGamePalette(std::span<const uint8_t> bytes, GamePalette& colours) {
    if (bytes.size() != kGamePaletteFileSize)
        return "it is " + std::to_string(bytes.size()) + " bytes long, not " +
               std::to_string(kGamePaletteFileSize);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] > kGamePaletteMaxValue)
            return "byte " + std::to_string(i) + " holds " + std::to_string(bytes[i]) +
                   "; every value must be 0.." + std::to_string(kGamePaletteMaxValue);
    for (std::size_t n = 0; n < kGamePaletteColours; ++n)
        colours[n] =
            Rgb{widenGamePaletteValue(bytes[3 * n]), widenGamePaletteValue(bytes[3 * n + 1]),
                widenGamePaletteValue(bytes[3 * n + 2])};
    return std::nullopt;
}

GamePalette loadGamePaletteFile(const std::string& path) {
    const auto refuse = [&](const std::string& reason) {
        return IoError("Could not load the game palette \"" + path + "\": " + reason);
    };
    std::vector<uint8_t> bytes;
    try {
        // Asks for one byte more than a valid file has, which is enough to notice a longer one
        // without reading it whole.
        bytes = readFilePrefix(path, kGamePaletteFileSize + 1);
    } catch (const IoError& error) {
        throw refuse(error.what());
    }
    // Of a larger file only the first bytes are read; its size is the file's.
    if (bytes.size() > kGamePaletteFileSize)
        throw refuse("it is " + std::to_string(QFileInfo(QString::fromStdString(path)).size()) +
                     " bytes long, not " + std::to_string(kGamePaletteFileSize));
    GamePalette colours{};
    if (const std::optional<std::string> problem = readGamePalette(bytes, colours))
        throw refuse(*problem);
    return colours;
}

// Overwrites the leading entries, so palette must have at least as many as colours.
void applyGamePalette(const GamePalette& colours, ColourTable& palette) {
    std::copy(colours.begin(), colours.end(), palette.begin());
}

// The template's components are taken as they stand, without widening.
GamePalette templatePalette() {
    GamePalette colours{};
    for (std::size_t n = 0; n < colours.size(); ++n)
        colours[n] = Rgb{kTemplatePalette[n][0], kTemplatePalette[n][1], kTemplatePalette[n][2]};
    return colours;
}
