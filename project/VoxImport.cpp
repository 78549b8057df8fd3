/*
 * Turns a .vox file into the sections of a new project. readVoxForImport and decodeVoxForImport
 * give the contents; importVox then maps the colours once, takes header and tailer from the
 * template, and builds either one section per placement or a single flattened one. Both ways end
 * in placedSection, which gives a section its name, place and cubes. Refusals are thrown, so a
 * caller gets a complete result or none. The remaining functions word the report and convert the
 * palette.
 */
#include "VoxImport.h"

#include "ProjectErrors.h"
#include "ProjectSection.h"
#include "VoxelProject.h"
#include "VoxFlatten.h"
#include "VxlImport.h"

#include <ColourMatch.h>
#include <Errors.h>
#include <VoxFile.h>
#include <VoxelSection.h>
#include <VxlModel.h>

#include <QFileInfo>
#include <QString>

#include <cmath>
#include <cstdio>
#include <set>

namespace {

// The project index of every colour index the voxels use (0 for those
// unused), and the report.
std::array<uint8_t, 256> colourIndices(const VoxContents& file, const GamePalette& palette,
                                       VoxColours colours, VoxColourReport& report) {
    // Marks the indices first, so that each colour is matched and reported once, however many
    // voxels use it.
    std::array<bool, 256> used{};
    for (const VoxModel& model : file.Models)
        for (const VoxVoxel& voxel : model.Voxels)
            used[voxel.Colour] = true;
    const VoxPalette& voxPalette = file.Palette ? *file.Palette : voxDefaultPalette();
    const ColourMatcher matcher(palette);
    std::array<uint8_t, 256> indices{};
    // Index 0 is left out, as .vox colours start at 1: index 5 is voxPalette[4]. An entry that is
    // skipped stays 0.
    for (std::size_t n = 1; n < 256; ++n) {
        if (!used[n])
            continue;
        ++report.Colours;
        // Keep takes the number over without comparing colours. The report then calls every used
        // colour exact, and LargestDifference is not touched.
        if (colours == VoxColours::Keep) {
            indices[n] = uint8_t(n);
            continue;
        }
        const VoxColour& colour = voxPalette[n - 1];
        const ColourChoice choice = matcher.choose(Rgb{colour.R, colour.G, colour.B});
        indices[n] = choice.Index;
        report.Exact += choice.Exact ? 1 : 0;
        report.LargestDifference = std::max(report.LargestDifference, choice.Difference);
    }
    if (colours == VoxColours::Keep)
        report.Exact = report.Colours;
    return indices;
}

// A section name from the model's: at most kMaxSectionName bytes (cut
// before a partial UTF-8 character), no zero byte, not one already taken;
// "Model N" (N from 1) otherwise.
std::string sectionNameFor(const VoxModel& model, std::size_t n, std::set<std::string>& taken) {
    std::string name;
    for (char c : model.Name)
        if (c != '\0')
            name += c;
    if (name.size() > kMaxSectionName) {
        // name[cut] is the first byte to be dropped. If it continues a UTF-8 character (its top
        // bits are 10), cut moves back to that character's first byte, so the whole character goes
        // rather than half of it.
        std::size_t cut = kMaxSectionName;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    // For the third model (n = 2) this gives "Model 3", and if that is taken as well, "Model 3-2",
    // then "Model 3-3" and so on.
    if (name.empty() || taken.count(name))
        name = "Model " + std::to_string(n + 1);
    for (int again = 2; taken.count(name); ++again)
        name = "Model " + std::to_string(n + 1) + "-" + std::to_string(again);
    taken.insert(name);
    return name;
}

HvaMatrix placementMatrix(const VoxPlace& place, float scale) {
    HvaMatrix matrix{};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column)
            matrix[row * 4 + column] = static_cast<float>(place.Turn[row][column]);
        // Divided by the scale because the exporter multiplies by it: translation 2 at scale 0.5
        // is stored as 4, and 4 * 0.5 gives 2 again. The scale must not be 0.
        matrix[row * 4 + 3] = static_cast<float>(double(place.Translation[row]) / double(scale));
    }
    return matrix;
}

SectionTailer placedTailer(const SectionTailer& base, const VoxModel& model,
                           const HvaMatrix& matrix, float scale) {
    SectionTailer tailer = base;
    // The offsets copied from base belong to the template's span data, not to the new section's.
    tailer.SpanStartOfs = tailer.SpanEndOfs = tailer.SpanDataOfs = 0;
    tailer.Scale = scale;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // Size 5 gets the bounds -2 to 3, size 4 gets -2 to 2, so a cell is always 1 wide and the
        // centre is the one placedCell turns about. Changing the rounding here alone would shift
        // models of odd size.
        tailer.MinBounds[axis] = static_cast<float>(-(model.Size[axis] / 2));
        tailer.MaxBounds[axis] = tailer.MinBounds[axis] + static_cast<float>(model.Size[axis]);
        for (std::size_t column = 0; column < 4; ++column)
            tailer.Transform[axis][column] = matrix[axis * 4 + column];
    }
    // The sizes are stored in one byte each, so they must not exceed 255; for a flattened scene,
    // flattenScene has checked that.
    tailer.XSize = static_cast<uint8_t>(model.Size[0]);
    tailer.YSize = static_cast<uint8_t>(model.Size[1]);
    tailer.ZSize = static_cast<uint8_t>(model.Size[2]);
    return tailer;
}

CubeList cubesOfCells(const std::vector<uint32_t>& cells, const std::array<int32_t, 3>& size,
                      const std::string& name, std::size_t maxCubes) {
    // The limit holds for each call, that is for one model or for the flattened scene, not for the
    // project as a whole. TooMany is checked before Boxes is used.
    const SectionCoverResult cover = coverCells(cells, size[0], size[1], size[2], maxCubes);
    if (cover.TooMany)
        throw ImportRefused("Model \"" + name + "\" would need more than " +
                            std::to_string(maxCubes) +
                            " cubes: its voxels are too scattered to edit as cubes. Nothing "
                            "was imported.");
    return cubeListOf(cover.Boxes);
}

CubeList modelCubes(const VoxModel& model, const std::array<uint8_t, 256>& indices,
                    const std::string& name, std::size_t maxCubes) {
    const auto sy = std::size_t(model.Size[1]), sz = std::size_t(model.Size[2]);
    // The same layout as FlatScene::Cells, z fastest, so that both import ways can share
    // cubesOfCells. Cells start as 0, which means empty; if two voxels name the same cell, the
    // later one stays.
    std::vector<uint32_t> cells(std::size_t(model.Size[0]) * sy * sz, 0);
    for (const VoxVoxel& voxel : model.Voxels)
        cells[(voxel.X * sy + voxel.Y) * sz + voxel.Z] = kUsedBit | uint32_t(indices[voxel.Colour])
                                                                        << 8;
    return cubesOfCells(cells, model.Size, name, maxCubes);
}

// "<base> <n>", the base cut so that the whole fits a section name, with
// the next free number from n on.
std::string numberedName(const std::string& base, std::size_t n, std::set<std::string>& taken) {
    for (;; ++n) {
        const std::string suffix = " " + std::to_string(n);
        // The room for base shrinks as the number grows: " 2" takes 2 bytes, " 10" takes 3. The
        // walk back to a character's start is needed only when base is really cut, hence the test
        // against its size.
        std::size_t cut = std::min(base.size(), kMaxSectionName - suffix.size());
        while (cut > 0 && cut < base.size() &&
               (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        std::string name = base.substr(0, cut) + suffix;
        // insert both tests the name and reserves it; a taken one moves on to the next number.
        if (taken.insert(name).second)
            return name;
    }
}

// What every section starts from: the template's records and a new
// section's scale.
struct SectionBase {
    SectionHeader Header;
    SectionTailer Tailer;
    float Scale = 0;
};

// Joins the template's records with one model's size, place and cubes. Of the model only Size is
// read here, so flatSection can pass a box without voxels. The same matrix goes into the tailer
// and into the section's single motion frame, so the two agree.
ProjectSection placedSection(const SectionBase& base, const VoxModel& model, const VoxPlace& place,
                             std::string name, CubeList cubes) {
    ProjectSection section;
    section.Header = base.Header;
    // Comes after the header is copied, as it replaces the name the template brought along.
    setSectionName(section.Header, name);
    const HvaMatrix matrix = placementMatrix(place, base.Scale);
    section.Tailer = placedTailer(base.Tailer, model, matrix, base.Scale);
    section.Cubes = std::move(cubes);
    section.Motion = {matrix};
    return section;
}

// Every placement a section: the models in file order, each model's
// placements in scene order.
std::vector<ProjectSection> placementSections(const VoxContents& file, const SectionBase& base,
                                              const std::array<uint8_t, 256>& indices,
                                              std::size_t maxCubes) {
    // Checked before any cubes are made. Placements count here, not models, since each becomes a
    // section: one model placed too often is refused as well.
    if (file.Placements.size() > kMaxSections)
        throw VoxTooManyPlacements(file.Models.size(), file.Placements.size());
    std::set<std::string> taken;
    std::vector<ProjectSection> sections;
    for (std::size_t n = 0; n < file.Models.size(); ++n) {
        const VoxModel& model = file.Models[n];
        // Name and cubes are worked out once per model, and its placements get copies of the
        // cubes.
        const std::string name = sectionNameFor(model, n, taken);
        const CubeList cubes = modelCubes(model, indices, name, maxCubes);
        std::size_t nth = 0;
        for (const VoxPlacement& placement : file.Placements) {
            if (placement.Model != n)
                continue;
            // The first placement keeps the plain name, the next ones are numbered from 2: "Tree",
            // "Tree 2", "Tree 3". The condition is evaluated first, so numberedName sees the
            // raised nth.
            sections.push_back(placedSection(base, model, placement.Place,
                                             ++nth == 1 ? name : numberedName(name, nth, taken),
                                             cubes));
        }
    }
    return sections;
}

ProjectSection flatSection(const VoxContents& file, const SectionBase& base,
                           const std::array<uint8_t, 256>& indices, std::size_t maxCubes) {
    const FlatScene flat = flattenScene(file, indices);
    VoxModel box;
    box.Size = flat.Size;
    VoxPlace place;
    // Adding half the size cancels the half that placement about the centre takes off. Example:
    // lowest -7 and size 5 give -7 + 2 = -5, and cell 0 stands at 0 - 2 - 5 = -7 again. The turn
    // keeps its default, because flattenScene has already applied the turns to the cells.
    for (std::size_t axis = 0; axis < 3; ++axis)
        place.Translation[axis] = flat.Lowest[axis] + flat.Size[axis] / 2;
    const std::string name = "Scene";
    return placedSection(base, box, place, name, cubesOfCells(flat.Cells, flat.Size, name, maxCubes));
}

// Reads the scale from a throwaway section after its tailer is reset, so imported sections follow
// that default instead of the template's scale.
float newSectionScale() {
    VoxelSection section;
    section.resetTailerRecord();
    return section.Tailer.Scale;
}

} // namespace

// Goes by the last suffix alone, in upper or lower case: "a.VOX" passes, "a.vox.bak" does not. The
// file is not opened.
bool isVoxPath(const std::string& path) {
    return QFileInfo(QString::fromStdString(path))
               .suffix()
               .compare(QStringLiteral("vox"), Qt::CaseInsensitive) == 0;
}

VoxContents decodeVoxForImport(std::span<const uint8_t> bytes, const std::string& path) {
    std::string problem;
    std::optional<VoxContents> contents = readVox(bytes, problem);
    // path serves only for the message; problem carries the reason readVox gives.
    if (!contents)
        throw FileRefused(path + " is not a MagicaVoxel model (" + problem + ")");
    return std::move(*contents);
}

VoxContents readVoxForImport(const std::string& path) {
    const HugePageBytes bytes = readVxlFileBytes(path);
    // The span only views bytes, which lives until the decoded contents are returned.
    return decodeVoxForImport(std::span<const uint8_t>(bytes.data(), bytes.size()), path);
}

VoxImportResult importVox(const VoxContents& file, const GamePalette& palette, VoxColours colours,
                          VoxSceneImport scene, std::size_t maxCubes) {
    // Needed by both ways below: without a placement there would be no section for front() to
    // return.
    if (file.Models.empty() || file.Placements.empty())
        throw ImportRefused("The file holds no model. Nothing was imported.");
    VoxImportResult result;
    result.DefaultPalette = !file.Palette;
    result.Models = file.Models.size();
    result.Placements = file.Placements.size();
    result.Flattened = scene == VoxSceneImport::Flatten;
    // Done before the branch, because both ways use the indices; it also fills the colour report.
    const std::array<uint8_t, 256> indices = colourIndices(file, palette, colours, result.Colours);
    const std::unique_ptr<VxlModel> document = templateDocument();
    // Header and tailer are copied into base, so the sections do not depend on document
    // afterwards.
    const SectionBase base{document->Sections.front()->Header,
                           document->Sections.front()->Tailer, newSectionScale()};
    ProjectFileContents& contents = result.Contents;
    if (result.Flattened)
        contents.Sections.push_back(flatSection(file, base, indices, maxCubes));
    else
        contents.Sections = placementSections(file, base, indices, maxCubes);
    // The first section's cubes and size live in the contents themselves, so its cubes are moved
    // there. The fresh CubeList then gives the moved-from list a definite empty state. One frame
    // matches the single matrix in each section's Motion.
    ProjectSection& first = contents.Sections.front();
    contents.XSize = first.Tailer.XSize;
    contents.YSize = first.Tailer.YSize;
    contents.ZSize = first.Tailer.ZSize;
    contents.Project = std::move(first.Cubes);
    first.Cubes = CubeList{};
    contents.Frames = 1;
    return result;
}

// Keeps both counts beside the message, so a catcher can word it again through
// tooManyPlacementsText with its own name for the flatten option.
VoxTooManyPlacements::VoxTooManyPlacements(std::size_t models, std::size_t placements)
    : ImportRefused(tooManyPlacementsText(models, placements, "\"Flatten the scene\"")),
      Models(models), Placements(placements) {}

std::string tooManyPlacementsText(std::size_t models, std::size_t placements,
                                  const std::string& flatten) {
    return "The scene places " + std::to_string(models) + (models == 1 ? " model " : " models ") +
           std::to_string(placements) + " times; a project holds at most " +
           std::to_string(kMaxSections) + " sections. Import it with " + flatten +
           " to merge every placement into one section. Nothing was imported.";
}

std::string describeVoxImport(const VoxImportResult& result) {
    return "Imported " + std::to_string(result.Models) +
           (result.Models == 1 ? " model in " : " models in ") +
           std::to_string(result.Placements) +
           (result.Placements == 1 ? " placement" : " placements") +
           (result.Flattened ? ", flattened into one section." : ".");
}

// Puts the file's colours at the indices its voxels use: slot 0 becomes entry 1, slot 254 entry
// 255. Entry 0 has no voxel colour and keeps its initial value. Together with VoxColours::Keep,
// the voxels show their own colours.
GamePalette voxPaletteAsProjectPalette(const VoxContents& file) {
    const VoxPalette& voxPalette = file.Palette ? *file.Palette : voxDefaultPalette();
    GamePalette palette{};
    for (std::size_t n = 1; n < palette.size(); ++n)
        palette[n] = Rgb{voxPalette[n - 1].R, voxPalette[n - 1].G, voxPalette[n - 1].B};
    return palette;
}

std::string describeColourReport(const VoxColourReport& report) {
    char difference[32];
    // Two decimals, so 0.456 is shown as 0.46. The plural below follows the total, not the exact
    // matches: "1 of 3 colours", "0 of 1 colour".
    std::snprintf(difference, sizeof difference, "%.2f", report.LargestDifference);
    return std::to_string(report.Exact) + " of " + std::to_string(report.Colours) +
           (report.Colours == 1 ? " colour" : " colours") +
           " matched exactly; the largest difference is " + difference + " (OKLab x 100).";
}
