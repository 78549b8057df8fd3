#pragma once

// kvadrel-cli render --game-view: the whole unit as the games draw it
// (GameView.h), one facing or the sheet of all 32, as an RGBA PNG file.

#include "CliArguments.h"

#include "PaletteColours.h"
#include "RemapColour.h"

#include <optional>
#include <string>

// The palettes a render starts from: the editor's palette file (a .vpal;
// nothing: the one beside the program) and a game palette (.pal) over
// colours 0..255.
struct RenderPalettes {
    std::optional<std::string> Editor;
    std::optional<std::string> Game;
};

// --remap COLOUR into colour; the text of the usage error otherwise.
std::optional<std::string> readRemap(const CliArguments& arguments, RemapColour& colour);

// The options of the game view that the plain preview picture does not take,
// and those of the preview picture the game view does not take.
inline constexpr std::string_view kGameViewOnlyOptions[] = {"--game",  "--normals", "--facing",
                                                            "--sheet", "--frame",   "--shadow"};
inline constexpr std::string_view kPreviewOnlyOptions[] = {
    "--size", "--angles", "--no-holefix", "--lighting", "--section", "--all-sections"};

// The editor's palette with the game palette over colours 0..255, as render
// reads them (RenderCommand.cpp). Returns kExitOk, or reports the failure
// and returns kExitFailure.
int loadRenderPalette(const RenderPalettes& palettes, ColourTable& palette);

// Runs render --game-view after the front has read the words: reads the
// options (a usage error refuses the line), the palettes and the input, and
// writes the picture. Returns the exit status.
int runGameViewRender(const CliArguments& arguments);
