/*
 * Renders a project or a VXL file to a PNG as the games show the unit, at one facing or as a
 * sheet. The run goes in stages, each able to stop it: readOptions turns the words into
 * GameViewOptions, the palettes are loaded and remapped, openModel fills a GameModel, and the view
 * draws its sections. Usage errors are refused before the palettes and the model are read. VXL
 * input and projects meet in GameModel::Placed, so the drawing calls do not depend on the input's
 * kind.
 */
#include "GameViewRender.h"

#include "Cli.h"
#include "CliNumbers.h"
#include "GameOptions.h"
#include "PngOutput.h"

#include "FramePlacement.h"
#include "GameView.h"
#include "HvaFile.h"
#include "ProjectExport.h"
#include "ProjectStorage.h"
#include "VxlImport.h"

#include <Errors.h>
#include <VxlModel.h>

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

namespace {

// The defaults hold when an option is absent. Frame counts from 0 here, though the command line
// counts from 1, and an empty Normals means --normals was not given.
struct GameViewOptions {
    std::string Input;
    std::string Output;
    RenderPalettes Palettes;
    RemapColour Remap = RemapColour::Off;
    std::optional<Game> ChosenGame;
    std::optional<ExportNormals> Normals;
    int32_t Facing = 0;
    bool Sheet = false;
    uint32_t Frame = 0;
    bool Shadow = true;
    int32_t Magnification = 1;
};

// The suffix is passed without its dot and compared regardless of case, so "TANK.VXL" ends with
// "vxl".
bool endsWith(const std::string& path, const char* suffix) {
    return QFileInfo(QString::fromStdString(path)).suffix().compare(suffix, Qt::CaseInsensitive) ==
           0;
}

// Reads the options; the text of a usage error otherwise.
std::optional<std::string> readOptions(const CliArguments& arguments, GameViewOptions& options) {
    for (const std::string_view option : kPreviewOnlyOptions)
        if (arguments.has(option))
            return std::string(option) + " does not go with --game-view";
    options.Input = arguments.file(0);
    options.Output = arguments.file(1);
    const bool vxl = endsWith(options.Input, "vxl");
    GameOptions game;
    if (const auto problem = readGameOptions(arguments, game))
        return problem;
    options.ChosenGame = game.game;
    if (const auto choice = arguments.value("--normals")) {
        if (*choice != "computed" && *choice != "zero" && *choice != "imported")
            return "unknown normals \"" + *choice + "\" (computed, zero or imported)";
        if (vxl)
            return "--normals chooses a project's normals; a VXL file is lit by its own";
        options.Normals.emplace();
        options.Normals->Computed = *choice == "computed";
        options.Normals->Imported = *choice == "imported";
    }
    if (arguments.has("--facing") && arguments.has("--sheet"))
        return "--facing and --sheet do not go together (the sheet holds every facing)";
    if (const auto facing = arguments.value("--facing")) {
        const auto number = parseWhole(*facing, 0, kGameFacings - 1);
        if (!number)
            return "--facing needs a facing from 0 to 31";
        options.Facing = int32_t(*number);
    }
    options.Sheet = arguments.has("--sheet");
    if (const auto frame = arguments.value("--frame")) {
        // Counted from 1, as the editor's frame list and fields count.
        const auto number = parseWhole(*frame, 1, UINT32_MAX);
        if (!number)
            return "--frame needs a frame number (1 for the first)";
        // parseWhole has kept the number at 1 or more, so the subtraction cannot wrap: --frame 1
        // gives 0.
        options.Frame = uint32_t(*number - 1);
    }
    if (const auto shadow = arguments.value("--shadow")) {
        if (*shadow != "on" && *shadow != "off")
            return "--shadow needs on or off";
        options.Shadow = *shadow == "on";
    }
    if (const auto magnify = arguments.value("--magnify")) {
        const auto m = parseWhole(*magnify, 1, kMaxGameMagnification);
        if (!m)
            return "--magnify needs 1 to " + std::to_string(kMaxGameMagnification) +
                   " with --game-view";
        options.Magnification = int32_t(*m);
    }
    if (const auto problem = readRemap(arguments, options.Remap))
        return problem;
    // A .pal file goes in as the game palette, anything else as the editor's. --pal is read
    // afterwards and so wins over a .pal given here, while a .vpal here and --pal combine.
    if (const auto palette = arguments.value("--palette")) {
        if (endsWith(*palette, "pal"))
            options.Palettes.Game = palette;
        else
            options.Palettes.Editor = palette;
    }
    if (const auto pal = arguments.value("--pal"))
        options.Palettes.Game = pal;
    return std::nullopt;
}

// A VXL file's sections with the motion file beside it, read as a project's.
struct VxlWithMotion {
    // One object plays both the sections and the motion argument of placeProjectFrame, for which a
    // project passes two. Document must be set before sectionCount or gridOf is called; without
    // Motion, frameCount is 0 and motionOf gives an empty span.
    std::unique_ptr<VxlModel> Document;
    std::optional<HvaContents> Motion;

    int32_t sectionCount() const { return int32_t(Document->Sections.size()); }
    const VoxelSection& gridOf(int32_t index) const {
        return *Document->Sections[std::size_t(index)];
    }
    uint32_t frameCount() const { return Motion ? Motion->frames() : 0; }
    std::span<const HvaMatrix> motionOf(int32_t index) const {
        if (!Motion || std::size_t(index) >= Motion->Motion.size())
            return {};
        return Motion->Motion[std::size_t(index)];
    }
};

// The motion file beside the VXL file, when there is one that fits it: a
// file that cannot be read, or holds another number of sections, is left
// out with a warning.
std::optional<HvaContents> motionBeside(const std::string& input, std::size_t sections) {
    const std::string path = motionFileBeside(input);
    if (path.empty())
        return std::nullopt;
    std::string problem;
    try {
        const HugePageBytes bytes = readVxlFileBytes(path);
        if (std::optional<HvaContents> motion =
                readHva(std::span<const uint8_t>(bytes.data(), bytes.size()), problem)) {
            // motionOf pairs sections and motion by index, so the counts have to agree: a file for
            // 3 sections beside a model of 2 is left out.
            if (motion->Motion.size() == sections)
                return motion;
            problem = "it moves " + std::to_string(motion->Motion.size()) +
                      " sections, the model has " + std::to_string(sections) + ".";
        }
    } catch (const IoError& error) {
        problem = error.what();
    }
    std::fprintf(stderr, "kvadrel-cli: %s: %s The model is drawn without it.\n", path.c_str(),
                 problem.c_str());
    return std::nullopt;
}

// What is drawn: the sections placed in the frame, with their normals.
struct GameModel {
    // Either Project or Vxl is filled, depending on the input. Sections points into the byte
    // vectors of Normals, so Normals must stay alive and unchanged for as long as Sections is
    // drawn.
    std::optional<VoxelProject> Project;
    VxlWithMotion Vxl;
    Game DrawnGame = Game::RedAlert2;
    std::vector<PlacedSection> Placed;
    std::vector<std::vector<uint8_t>> Normals;
    std::vector<GameSection> Sections;
};

// The frames the model's motion file holds (one without motion frames).
template <class Motion> uint32_t framesOf(const Motion& motion) {
    // Counting at least one lets a model without motion be drawn at frame 1, its only one.
    return std::max<uint32_t>(motion.frameCount(), 1);
}

// Opens the input and places its sections; the line reporting the failure
// otherwise.
std::optional<std::string> openModel(const GameViewOptions& options, GameModel& model) {
    const bool vxl = endsWith(options.Input, "vxl");
    uint32_t frames = 1;
    try {
        if (vxl) {
            model.Vxl.Document = readVxlForImport(options.Input);
            model.Vxl.Motion = motionBeside(options.Input, model.Vxl.Document->Sections.size());
            const uint8_t type = model.Vxl.Document->Sections.front()->Tailer.NormalsType;
            // Without --game, the normals type of a VXL file's first section decides the game; a
            // project falls back to Red Alert 2 below.
            model.DrawnGame = options.ChosenGame.value_or(
                type == kNormalsTypeTiberianSun ? Game::TiberianSun : Game::RedAlert2);
            frames = framesOf(model.Vxl);
            // A frame past the end skips the placing here and is reported after the try block,
            // where both kinds of input share the message.
            if (options.Frame < frames)
                placeProjectFrame(model.Vxl, model.Vxl, options.Frame, model.Placed);
        } else {
            model.Project.emplace(openProjectFile(options.Input));
            const VoxelProject& project = *model.Project;
            model.DrawnGame = options.ChosenGame.value_or(Game::RedAlert2);
            frames = framesOf(project.motion());
            if (options.Frame < frames)
                placeProjectFrame(project.sections(), project.motion(), options.Frame,
                                  model.Placed);
            // Without --normals an imported project keeps its imported normals and any other gets
            // none. A given --normals replaces these defaults whole.
            ExportNormals normals{false, 0, project.sections().isImported()};
            if (options.Normals)
                normals = *options.Normals;
            // With zero chosen, or by default for a project that was not imported, model.Normals
            // stays empty and the sections keep GameSection's own default.
            if (normals.Computed || normals.Imported)
                for (int32_t index = 0; index < project.sections().sectionCount(); ++index)
                    model.Normals.push_back(
                        exportNormalBytes(project, index, model.DrawnGame, normals));
        }
    } catch (const IoError& error) {
        return error.what();
    } catch (const VxlFailure& error) {
        return options.Input + ": " + error.what();
    } catch (const std::exception& error) {
        return failureReport(error);
    }
    // With --frame 5 and a motion of 3 frames, options.Frame is 4 and the text ends "(1 to 3);
    // there is no frame 5". The sum is taken in 64 bits so that adding 1 cannot wrap.
    if (options.Frame >= frames)
        return options.Input + ": the motion has " + std::to_string(frames) +
               (frames == 1 ? " frame" : " frames") + " (1 to " + std::to_string(frames) +
               "); there is no frame " + std::to_string(uint64_t(options.Frame) + 1);
    // Runs once model.Normals is complete, since the sections take the addresses of its bytes.
    for (std::size_t index = 0; index < model.Placed.size(); ++index) {
        GameSection section;
        section.Placed = model.Placed[index];
        if (index < model.Normals.size())
            section.Normals = model.Normals[index].data();
        model.Sections.push_back(section);
    }
    return std::nullopt;
}

} // namespace

// render --game-view [--game ts|ra2] [--normals computed|zero|imported]
// [--facing N | --sheet] [--frame N] [--shadow on|off] [--remap COLOUR]
// [--palette FILE.pal] [--magnify N] IN.svxl|IN.vxl OUT.png: every section of
// the unit in motion frame N as the games draw it, on a transparent
// background, at one facing or as the sheet of all 32 left to right.
int runGameViewRender(const CliArguments& arguments) {
    GameViewOptions options;
    if (const auto problem = readOptions(arguments, options))
        return arguments.refuse(*problem);
    ColourTable palette{};
    if (const int status = loadRenderPalette(options.Palettes, palette); status != kExitOk)
        return status;
    // Remapping changes the loaded table, so it has to follow the loading, which would otherwise
    // overwrite it.
    applyRemap(options.Remap, palette);

    GameModel model;
    if (const auto problem = openModel(options, model))
        return reportFailure(*problem);
    if (std::none_of(model.Sections.begin(), model.Sections.end(),
                     [](const GameSection& s) { return drawableSection(s.Placed); }))
        return reportFailure(options.Input, "there is no section to draw");

    GameLook look;
    // The type follows the game settled in openModel, so a given --game takes precedence over the
    // normals type stored in a VXL file.
    look.NormalsType = normalsTypeFor(model.DrawnGame);
    look.Facing = options.Facing;
    look.Magnification = options.Magnification;
    look.Shadow = options.Shadow;
    GameView view;
    PreviewImage picture;
    if (options.Sheet)
        picture = gameSheet(view, model.Sections, palette, look);
    else
        view.render(picture, model.Sections, palette, look);
    return writePng(picture, options.Output, PngAlpha::Kept);
}
