/*
 * Draws a project or one section of a VXL file as the 3-D preview would and writes it as a PNG.
 * runRender passes --game-view to runGameViewRender; otherwise it parses the options, loads the
 * palette, opens the input, has a PreviewController draw through RenderHost, and calls writePng.
 * Each step stops the command on failure, so the output is not written before a picture exists.
 * RenderHost only borrows the section, project and palette, so these must outlive the drawing.
 * readRemap and loadRenderPalette sit outside the unnamed namespace so that other source files can
 * call them.
 */
#include "Cli.h"
#include "CliArguments.h"
#include "CliNumbers.h"
#include "Commands.h"
#include "GameOptions.h"
#include "GameViewRender.h"
#include "PngOutput.h"

#include "FramePlacement.h"
#include "GamePalette.h"
#include "PaletteFile.h"
#include "PaletteLocation.h"
#include "PreviewController.h"
#include "ProjectErrors.h"
#include "ProjectExport.h"
#include "ProjectStorage.h"
#include "RemapColour.h"
#include "VxlImport.h"

#include <Errors.h>
#include <VxlModel.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>

namespace {

// Largest picture side the command accepts, to keep the image in memory.
constexpr int32_t kMaxImageSide = 16384;

// The initial values are the command's defaults. The option texts in kRenderCommand repeat them by
// hand (400x400, 180,90,0 and 2), so change both together.
struct RenderOptions {
    std::string input;
    std::string output;
    int32_t width = 400;
    int32_t height = 400;
    int32_t angles[3] = {180, 90, 0};
    int32_t magnification = 2;
    bool holeFix = true;
    std::optional<std::string> palette;
    PreviewLighting lighting = PreviewLighting::Off;
    std::optional<std::string> gamePalette;
    RemapColour remap = RemapColour::Off;
    std::optional<int> section; // of a VXL file
    bool allSections = false;   // of a project
};

// A VXL file is told from a project by its name.
bool isVxlFile(const std::string& path) {
    // suffix() is the text after the last dot, so "tank.old.VXL" is a VXL file. Any other name is
    // opened as a project.
    return QFileInfo(QString::fromStdString(path)).suffix().compare("vxl", Qt::CaseInsensitive) ==
           0;
}

// "WxH", each 1..kMaxImageSide; false when text is not that.
bool readSize(const std::string& text, RenderOptions& options) {
    // The first x splits the text: "400x300" has it at index 3, which gives "400" and "300".
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    const auto w = parseWhole(std::string_view(text).substr(0, x), 1, kMaxImageSide);
    const auto h = parseWhole(std::string_view(text).substr(x + 1), 1, kMaxImageSide);
    // Both sides are checked before either is stored, so a bad height does not leave a new width
    // behind.
    if (!w || !h)
        return false;
    options.width = int32_t(*w);
    options.height = int32_t(*h);
    return true;
}

// "AX,AY,AZ", three whole numbers; false when text is not that.
bool readAngles(const std::string& text, RenderOptions& options) {
    std::string_view rest = text;
    for (int axis = 0; axis < 3; ++axis) {
        // The third number has no comma after it, so its end is the end of the text. For
        // "180,90,0" the ends are 3, 2 and 1, with the rest shrinking to "90,0" and then "0".
        const std::size_t comma = axis < 2 ? rest.find(',') : rest.size();
        if (comma == std::string_view::npos)
            return false;
        const auto angle = parseWhole(rest.substr(0, comma), INT32_MIN, INT32_MAX);
        if (!angle)
            return false;
        // Stored as it is read, so a bad later number leaves the earlier ones changed. That does
        // no harm here because parseOptions then returns an error and the options are not used.
        options.angles[axis] = int32_t(*angle);
        // On the last axis comma equals rest.size(), and substr(comma + 1) would throw, hence the
        // empty view.
        rest = comma < rest.size() ? rest.substr(comma + 1) : std::string_view();
    }
    return true;
}

// Reads the options; the text of a usage error otherwise.
std::optional<std::string> parseOptions(const CliArguments& arguments, RenderOptions& options) {
    // The input name is set first because the --section and --all-sections checks below look at
    // it. Checking stops at the first problem, so one message is returned even when several
    // options are wrong.
    options.input = arguments.file(0);
    options.output = arguments.file(1);
    if (const auto size = arguments.value("--size"); size && !readSize(*size, options))
        return "--size needs WIDTHxHEIGHT, each 1.." + std::to_string(kMaxImageSide);
    if (const auto angles = arguments.value("--angles"); angles && !readAngles(*angles, options))
        return "--angles needs three whole numbers AX,AY,AZ";
    if (const auto magnify = arguments.value("--magnify")) {
        const auto m = parseWhole(*magnify, 1, 4);
        if (!m)
            return "--magnify needs 1, 2, 3 or 4";
        options.magnification = int32_t(*m);
    }
    // The option is negative and the field positive: without --no-holefix the hole fix is on.
    options.holeFix = !arguments.has("--no-holefix");
    options.palette = arguments.value("--palette");
    if (const auto lighting = arguments.value("--lighting")) {
        if (*lighting == "ts")
            options.lighting = PreviewLighting::TiberianSun;
        else if (*lighting == "ra2")
            options.lighting = PreviewLighting::RedAlert2;
        else
            return "--lighting needs ts or ra2";
    }
    options.gamePalette = arguments.value("--pal");
    // Without --remap this leaves options.remap at its default, Off.
    if (const auto problem = readRemap(arguments, options.remap))
        return problem;
    if (const auto section = arguments.value("--section")) {
        // Only the number's form and range are checked here; whether the file has such a section
        // is known once openSource has read it.
        const auto number = parseWhole(*section, 0, 65535);
        if (!number)
            return "--section needs a section number (0 for the first)";
        if (!isVxlFile(options.input))
            return "--section picks a section of a VXL file (IN.vxl)";
        options.section = int(*number);
    }
    options.allSections = arguments.has("--all-sections");
    if (options.allSections && isVxlFile(options.input))
        return "--all-sections draws the sections of a project (IN.svxl)";
    return std::nullopt;
}

// What the preview reads: one section, or a project's sections placed,
// shown once the settings are made (so that they do not each draw a
// picture).
class RenderHost : public IPreviewHost {
public:
    // Nothing is copied or owned: the section, project and palette must stay alive as long as the
    // host. project is null for a VXL file.
    RenderHost(VoxelSection* section, const VoxelProject* project, const ColourTable& palette)
        : m_section(section), m_project(project), m_palette(palette) {}
    // False until previewPicture sets shown, after the last setting and before the repaint.
    bool isEditable() const override { return shown; }
    VoxelSection* selectLastSection() override { return m_section; }
    const ColourTable& Palette() const override { return m_palette; }
    // Returns false and leaves both outputs alone when the source is a VXL file or the project is
    // not loaded. Otherwise it fills the placed sections and the index of the current one.
    bool placeSections(std::vector<PlacedSection>& Sections, int32_t& Current) override {
        if (m_project == nullptr || !m_project->loaded())
            return false;
        placeProjectSections(*m_project, Sections);
        Current = m_project->sections().currentSection();
        return true;
    }

    // Public so that previewPicture can turn it on between the settings and the repaint.
    bool shown = false;

private:
    VoxelSection* m_section;
    const VoxelProject* m_project;
    const ColourTable& m_palette;
};

// The section a render shows: the opened project's last one, or the chosen
// section of a VXL file.
struct RenderSource {
    // After a successful openSource one of project and document is filled, and section points into
    // that one. The pointer is therefore valid only while this source keeps it.
    std::optional<VoxelProject> project;
    std::unique_ptr<VxlModel> document;
    VoxelSection* section = nullptr;
};

// Opens the input; the line reporting the failure otherwise.
std::optional<std::string> openSource(const RenderOptions& options, RenderSource& source) {
    try {
        if (!isVxlFile(options.input)) {
            source.project.emplace(openProjectFile(options.input));
            VxlModel& document = source.project->document();
            // A project without sections is not a failure here: section stays null, and the
            // missing picture is noticed in previewPicture.
            source.section = document.Sections.empty() ? nullptr : document.Sections.back().get();
            return std::nullopt;
        }
        source.document = readVxlForImport(options.input);
        const int count = static_cast<int>(source.document->Sections.size());
        // Section 0 is the default, so a file with no sections is refused by the next check as
        // well. With 3 sections, 0 to 2 pass and --section 3 gives "the file has 3 sections; there
        // is no section 3".
        const int index = options.section.value_or(0);
        if (index >= count)
            return options.input + ": the file has " + std::to_string(count) +
                   (count == 1 ? " section" : " sections") + "; there is no section " +
                   std::to_string(index);
        source.section = source.document->Sections[std::size_t(index)].get();
    } catch (const IoError& error) {
        // Handlers are tried in order, so the specific types come before std::exception. An
        // IoError's text is passed on as it is, while a VxlFailure gets the input's name put in
        // front.
        return error.what();
    } catch (const VxlFailure& error) {
        return options.input + ": " + error.what();
    } catch (const std::exception& error) {
        return failureReport(error);
    }
    return std::nullopt;
}

// The palette file as the editor reads it at start-up; the text of the
// failure otherwise.
std::optional<std::string> readPalette(const std::string& path, ColourTable& palette) {
    // The number of bytes read is handed to readPaletteFile along with them, so that a file that
    // is too short is answered with Truncated. A failed read throws IoError, which
    // loadRenderPalette catches.
    const std::vector<uint8_t> bytes = readFilePrefix(path, kPaletteFileSize);
    switch (readPaletteFile(bytes.data(), bytes.size(), palette)) {
    case PaletteReadStatus::Ok:
        return std::nullopt;
    case PaletteReadStatus::InvalidKey:
        return "Error: Invalid Palette Key";
    case PaletteReadStatus::Truncated:
        // Leaves the switch for the message below. There is no default, so a status added later
        // without its own case would end up with that message too.
        break;
    }
    return "The palette file \"" + path + "\" ends before its " + std::to_string(kPaletteEntries) +
           " colours.";
}

// The preview's picture of the source's section, set as the window's
// commands set it; nothing when there is no section to draw.
std::optional<PreviewImage> previewPicture(const RenderSource& source, const ColourTable& palette,
                                           const RenderOptions& options) {
    // The host is declared before the controller that refers to it, so it is destroyed after it.
    RenderHost host(source.section, source.project ? &*source.project : nullptr, palette);
    PreviewController preview(host);
    preview.setAngles(options.angles[0], options.angles[1], options.angles[2]);
    preview.setMagnification(options.magnification);
    // The hole fix can only be toggled here, so the current state is compared first; an
    // unconditional toggle could turn it the wrong way.
    if (preview.holeFix() != options.holeFix)
        preview.toggleHoleFix();
    preview.setLighting(options.lighting);
    preview.setRemapColour(options.remap);
    // document is filled for VXL files only, so a project is drawn without this setting.
    preview.setOwnNormals(source.document != nullptr);
    // Toggled without a comparison, which relies on a new controller starting with this view off.
    if (options.allSections)
        preview.toggleShowAllSections();
    preview.setViewSize(options.width, options.height);
    // Has to come before repaint, because the controller sees the host as not editable until then.
    host.shown = true;
    preview.repaint();
    const PreviewImage& image = preview.image();
    // No repaint, or a picture of another size than the one asked for, means that this request was
    // not drawn.
    if (preview.repaintCount() == 0 || image.Width != options.width ||
        image.Height != options.height)
        return std::nullopt;
    // image refers to the controller's own picture, which ends with this function, so the result
    // is a copy.
    return image;
}

// render [options] IN.svxl OUT.png: the picture the 3-D preview shows after
// the project is opened (without the magnification caption), as a PNG file.
// render [options] IN.vxl OUT.png: the same of section --section N (0 by
// default) of a VXL file, lit by the file's own normals under --lighting.
// --lighting ts|ra2 shades it as the preview's "Lighting" does; --pal FILE.pal
// puts a game palette's colours into entries 0..255, as "Load Game Palette...";
// --remap COLOUR paints the remap range in a house colour, as "Remap Colour";
// --all-sections draws every section of a project placed, as "Show All
// Sections".
int runRender(const CliArguments& arguments) {
    // Tested before anything else because the game view reads its own set of options; parseOptions
    // never sees them.
    if (arguments.has("--game-view"))
        return runGameViewRender(arguments);
    // Without --game-view these options would have no effect, so they are refused by name instead
    // of being ignored.
    for (const std::string_view option : kGameViewOnlyOptions)
        if (arguments.has(option))
            return arguments.refuse(std::string(option) + " needs --game-view");
    RenderOptions options;
    if (const auto problem = parseOptions(arguments, options))
        return arguments.refuse(*problem);

    // The braces zero the table, so no entry is undefined before the palette file is read.
    ColourTable palette{};
    if (const int status = loadRenderPalette({options.palette, options.gamePalette}, palette);
        status != kExitOk)
        return status;

    // Lives to the end of the function because previewPicture works on pointers into it.
    RenderSource source;
    if (const auto problem = openSource(options, source))
        return reportFailure(*problem);

    const std::optional<PreviewImage> image = previewPicture(source, palette, options);
    if (!image)
        return reportFailure(options.input, "there is no section to draw");
    // The picture is written opaque, so the alpha bytes of the preview's pixels do not matter.
    return writePng(*image, options.output, PngAlpha::Opaque);
}

} // namespace

// Returns the text of a usage error for an unknown word. Without --remap, colour is left
// untouched, so the caller's initial value serves as the default.
std::optional<std::string> readRemap(const CliArguments& arguments, RemapColour& colour) {
    if (const auto remap = arguments.value("--remap")) {
        const std::optional<RemapColour> read = remapColourFromWord(*remap);
        if (!read)
            return "--remap needs off, red, blue, green, yellow, orange, purple, teal or grey";
        colour = *read;
    }
    return std::nullopt;
}

// Fills palette in two layers, the editor's palette file first and the optional game palette over
// it. Failures are reported here and the exit status returned; palette may be partly changed by
// then, so callers must use it only after kExitOk.
int loadRenderPalette(const RenderPalettes& palettes, ColourTable& palette) {
    // Without an editor's palette file, the one beside the program, then in
    // the installed data folder.
    std::optional<std::string> editorPalette = palettes.Editor;
    if (!editorPalette)
        editorPalette = findPaletteFile(runningProgramDirectory());
    if (!editorPalette) {
        // The message names the first and last candidate places, which needs a list that is not
        // empty.
        const std::vector<std::string> places = paletteFileCandidates(runningProgramDirectory());
        return reportFailure(places.front(), "palette file not found (nor " + places.back() + ")");
    }
    const std::string palettePath = *editorPalette;
    // Checked before reading so that a missing file, or a directory of that name, gets a plain
    // "not found" message.
    if (!QFileInfo(QString::fromStdString(palettePath)).isFile())
        return reportFailure(palettePath, "palette file not found");
    try {
        // Bad content comes back as text and a failed read as an IoError; both are reported with
        // the palette's path.
        if (const auto problem = readPalette(palettePath, palette))
            return reportFailure(palettePath, *problem);
    } catch (const IoError& error) {
        return reportFailure(palettePath, failureReport(error));
    }
    if (palettes.Game) {
        try {
            // Must follow readPalette: in the opposite order the editor's file would overwrite the
            // game's colours.
            applyGamePalette(loadGamePaletteFile(*palettes.Game), palette);
        } catch (const std::exception& error) {
            return reportFailure(failureReport(error));
        }
    }
    return kExitOk;
}

// The input is file(0) and the output file(1), hence a fileCount of 2. Limits and defaults in the
// texts are written by hand: 16384 is kMaxImageSide, and the --magnify range of 1 to 4 is the one
// parseOptions checks.
const CliCommand kRenderCommand{
    .name = "render",
    .files = "IN.svxl OUT.png",
    .fileCount = 2,
    .summary = "write the 3-D preview of a project or of a VXL file's section as a PNG picture",
    .description = "Opens the project IN.svxl and writes the picture the editor's 3-D preview "
                   "shows of it (without the magnification caption) to OUT.png. Given a VXL "
                   "file in place of IN.svxl (told by its name ending in .vxl), it draws one of "
                   "its sections the same way, lit under --lighting by the normals the file "
                   "holds, as the game lights it. With --game-view it draws the whole unit as "
                   "the games draw it instead: every section placed in a frame of the motion "
                   "file (for a VXL file the .hva beside it), seen from 30 degrees above the "
                   "ground at one of 32 facings, under the games' light fixed in the world, "
                   "with its shadow, on a transparent background (an RGBA picture in which "
                   "the turning axis runs through the centre).",
    .options =
        {
            {"--size", "WxH", "the picture's width and height, each 1 to 16384 (400x400)"},
            {"--angles", "AX,AY,AZ", "the preview's turn about X, Y and Z in degrees (180,90,0)"},
            {"--magnify", "N",
             "the preview's magnification, 1 to 4 (2); with --game-view the multiple of "
             "the game's size, 12 x the section's scale pixels a cell, 1 to 16 (1)"},
            {"--no-holefix", "", "draw without the preview's \"Hole fix\""},
            {"--palette", "FILE.vpal",
             "the editor's palette file (morkaii.vpal beside the program, else in its data "
             "folder); with --game-view a file whose name ends in .pal is taken as --pal"},
            {"--lighting", "ts|ra2",
             "shade as the preview's \"Lighting\" does for that game (off)"},
            {"--pal", "FILE.pal", "a game palette for colours 0..255, as \"Load Game Palette...\""},
            {"--remap", "COLOUR",
             "paint colours 16..31 in a house colour's ramp, as the preview's \"Remap Colour\": "
             "off, red, blue, green, yellow, orange, purple, teal or grey (off)"},
            {"--section", "N", "the section of a VXL file to draw, counted from 0 (0)"},
            {"--all-sections", "",
             "draw every section of the project placed as the games place them, the current "
             "one in its colours and the others dimmed, as the preview's \"Show All Sections\""},
            {"--game-view", "",
             "draw every section as the games draw it (the preview's \"Game View\"); it takes "
             "the options below and not --size, --angles, --no-holefix, --lighting, --section "
             "or --all-sections"},
            gameOption("with --game-view: the game whose normal table lights the cells: ts or "
                       "ra2 (ra2; for a VXL file the game its first section's normals are for)"),
            {"--normals", "computed|zero|imported",
             "with --game-view: the normals a project is lit by, those export writes with the "
             "same choice and the same default; a VXL file is lit by its own"},
            {"--facing", "N",
             "with --game-view: the facing, 0 to 31, in steps of 11.25 degrees "
             "counter-clockwise from the front pointing north (0)"},
            {"--sheet", "",
             "with --game-view: the 32 facings left to right as equal frames, frame k the "
             "picture of --facing k"},
            {"--frame", "N",
             "with --game-view: the frame of the motion file to draw, counted from 1 (1)"},
            {"--shadow", "on|off", "with --game-view: the shadow on the ground (on)"},
        },
    .run = runRender,
};
