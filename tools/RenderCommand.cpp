#include "Cli.h"
#include "Commands.h"

#include "GamePalette.h"
#include "PaletteFile.h"
#include "PaletteLocation.h"
#include "PreviewControls.h"
#include "ProjectErrors.h"
#include "ProjectExport.h"
#include "ProjectStorage.h"
#include "SafeSave.h"
#include "VxlImport.h"

#include <Errors.h>
#include <Voxel.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace {

// Largest picture side the command accepts, to keep the image in memory.
constexpr int32_t kMaxImageSide = 16384;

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
    std::optional<int> section; // of a VXL file
};

// A VXL file is told from a project by its name.
bool isVxlFile(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).suffix().compare("vxl", Qt::CaseInsensitive) ==
           0;
}

// Reads the arguments; the text of a usage error otherwise.
std::optional<std::string> parseOptions(const std::vector<std::string>& arguments,
                                        RenderOptions& options) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        if (argument == "--size") {
            const auto text = value();
            const std::size_t x = text ? text->find('x') : std::string::npos;
            const auto w = x == std::string::npos
                               ? std::nullopt
                               : parseWhole(std::string_view(*text).substr(0, x), 1, kMaxImageSide);
            const auto h =
                x == std::string::npos
                    ? std::nullopt
                    : parseWhole(std::string_view(*text).substr(x + 1), 1, kMaxImageSide);
            if (!w || !h)
                return "render: --size needs WIDTHxHEIGHT, each 1.." +
                       std::to_string(kMaxImageSide);
            options.width = int32_t(*w);
            options.height = int32_t(*h);
        } else if (argument == "--angles") {
            const auto text = value();
            std::string_view rest = text ? std::string_view(*text) : std::string_view();
            bool good = text.has_value();
            for (int axis = 0; axis < 3 && good; ++axis) {
                const std::size_t comma = axis < 2 ? rest.find(',') : rest.size();
                const auto angle = comma == std::string_view::npos
                                       ? std::nullopt
                                       : parseWhole(rest.substr(0, comma), INT32_MIN, INT32_MAX);
                good = angle.has_value();
                if (good) {
                    options.angles[axis] = int32_t(*angle);
                    rest = comma < rest.size() ? rest.substr(comma + 1) : std::string_view();
                }
            }
            if (!good)
                return "render: --angles needs three whole numbers AX,AY,AZ";
        } else if (argument == "--magnify") {
            const auto text = value();
            const auto m = text ? parseWhole(*text, 1, 4) : std::nullopt;
            if (!m)
                return "render: --magnify needs 1, 2, 3 or 4";
            options.magnification = int32_t(*m);
        } else if (argument == "--no-holefix") {
            options.holeFix = false;
        } else if (argument == "--palette") {
            options.palette = value();
            if (!options.palette)
                return "render: --palette needs a palette file";
        } else if (argument == "--lighting") {
            const auto text = value();
            if (text == "ts")
                options.lighting = PreviewLighting::TiberianSun;
            else if (text == "ra2")
                options.lighting = PreviewLighting::RedAlert2;
            else
                return "render: --lighting needs ts or ra2";
        } else if (argument == "--pal") {
            options.gamePalette = value();
            if (!options.gamePalette)
                return "render: --pal needs a game palette file (*.pal)";
        } else if (argument == "--section") {
            const auto text = value();
            options.section = text ? parseWhole(*text, 0, 65535) : std::nullopt;
            if (!options.section)
                return "render: --section needs a section number (0 for the first)";
        } else if (argument.size() > 1 && argument[0] == '-') {
            return "render: unknown option \"" + argument + "\"";
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 2)
        return "render: needs IN.svxl OUT.png or IN.vxl OUT.png";
    options.input = files[0];
    options.output = files[1];
    if (options.section && !isVxlFile(options.input))
        return "render: --section picks a section of a VXL file (IN.vxl)";
    return std::nullopt;
}

// What the preview reads: one section, always shown.
class RenderHost : public IPreviewHost {
public:
    RenderHost(TVoxelSection* section, const TPalette& palette)
        : m_section(section), m_palette(palette) {}
    bool IsEditable() const override { return true; }
    TVoxelSection* SelectLastSection() override { return m_section; }
    const TPalette& Palette() const override { return m_palette; }

private:
    TVoxelSection* m_section;
    const TPalette& m_palette;
};

// The section a render shows: the opened project's last one, or the chosen
// section of a VXL file. The text of the failure otherwise (for a refusal
// of the reader, with the file's name in front).
struct RenderSource {
    std::optional<VoxelProject> project;
    std::unique_ptr<TVoxel> document;
    TVoxelSection* section = nullptr;
};

std::optional<std::string> openSource(const RenderOptions& options, RenderSource& source) {
    try {
        if (!isVxlFile(options.input)) {
            source.project.emplace(openProjectFile(options.input));
            TVoxel& document = source.project->document();
            source.section = document.Sections.empty() ? nullptr : document.Sections.back().get();
            return std::nullopt;
        }
        source.document = readVxlForImport(options.input);
        const int count = static_cast<int>(source.document->Sections.size());
        const int index = options.section.value_or(0);
        if (index >= count)
            return options.input + ": the file has " + std::to_string(count) +
                   (count == 1 ? " section" : " sections") + "; there is no section " +
                   std::to_string(index);
        source.section = source.document->Sections[std::size_t(index)].get();
    } catch (const IoError& error) {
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
std::optional<std::string> readPalette(const std::string& path, TPalette& palette) {
    const std::vector<uint8_t> bytes = readFilePrefix(path, kPaletteFileSize);
    switch (readPaletteFile(bytes.data(), bytes.size(), palette)) {
    case PaletteReadStatus::Ok:
        return std::nullopt;
    case PaletteReadStatus::InvalidKey:
        return "Error: Invalid Palette Key";
    case PaletteReadStatus::Truncated:
        break;
    }
    return "The palette file \"" + path + "\" ends before its " + std::to_string(kPaletteEntries) +
           " colours.";
}

} // namespace

// render [options] IN.svxl OUT.png: the picture the 3-D preview shows after
// the project is opened (without the magnification caption), as a PNG file.
// render [options] IN.vxl OUT.png: the same of section --section N (0 by
// default) of a VXL file, lit by the file's own normals under --lighting.
// --lighting ts|ra2 shades it as the preview's "Lighting" does; --pal FILE.pal
// puts a game palette's colours into entries 0..255, as "Load Game Palette...".
int runRender(const std::vector<std::string>& arguments) {
    RenderOptions options;
    if (const auto problem = parseOptions(arguments, options))
        return usageError(*problem);

    // Without --palette, the editor's palette: beside the program, then in
    // the installed data folder.
    if (!options.palette)
        options.palette = findPaletteFile(runningProgramDirectory());
    if (!options.palette) {
        const std::vector<std::string> places = paletteFileCandidates(runningProgramDirectory());
        return reportFailure(places.front(), "palette file not found (nor " + places.back() + ")");
    }
    const std::string palettePath = *options.palette;
    if (!QFileInfo(QString::fromStdString(palettePath)).isFile())
        return reportFailure(palettePath, "palette file not found");
    TPalette palette{};
    try {
        if (const auto problem = readPalette(palettePath, palette))
            return reportFailure(palettePath, *problem);
    } catch (const IoError& error) {
        return reportFailure(palettePath, failureReport(error));
    }

    if (options.gamePalette) {
        try {
            applyGamePalette(loadGamePaletteFile(*options.gamePalette), palette);
        } catch (const std::exception& error) {
            return reportFailure(failureReport(error));
        }
    }

    RenderSource source;
    if (const auto problem = openSource(options, source))
        return reportFailure(*problem);

    RenderHost host(source.section, palette);
    TPreviewControls preview(host);
    preview.Enabled = true;
    preview.AngleX = options.angles[0];
    preview.AngleY = options.angles[1];
    preview.AngleZ = options.angles[2];
    preview.Voxel3DView.Magnification = options.magnification;
    preview.Holefix1Checked = options.holeFix;
    preview.Voxel3DView.Lighting = options.lighting;
    preview.Voxel3DView.OwnNormals = source.document != nullptr;
    preview.SetViewSize(options.width, options.height);
    const uint64_t before = preview.RepaintCount();
    preview.repaint();
    const PreviewImage& image = preview.Image();
    if (preview.RepaintCount() == before || image.Width != options.width ||
        image.Height != options.height)
        return reportFailure(options.input, "there is no section to draw");

    QImage picture(image.Width, image.Height, QImage::Format_RGB32);
    for (int32_t y = 0; y < image.Height; ++y)
        std::memcpy(picture.scanLine(y), image.Pixels.data() + std::size_t(y) * image.Width,
                    std::size_t(image.Width) * sizeof(uint32_t));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return reportFailure(options.output, "could not encode the PNG image");
    safeSave(QString::fromStdString(options.output),
             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.constData()),
                                      std::size_t(png.size())));
    return kExitOk;
}
