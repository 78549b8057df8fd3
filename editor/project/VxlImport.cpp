/*
 * Turns the bytes of a voxel model into a document, and one section of that document into the
 * contents of a project. Reading by path goes through the same decoder as reading from memory, so
 * both fail alike. The section list and the import both follow the order of document.Sections, so
 * a position in the summaries is the index to import. Failures are thrown, as a read error while
 * decoding and as ImportRefused while importing, and nothing partial is returned.
 */
#include "VxlImport.h"

#include "ImportExtension.h"
#include "ProjectErrors.h"

#include <EmptyVxlModel.h>
#include <Errors.h>
#include <Voxel.h>

#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace {

// A document of the empty model's sections, each with an empty grid.
std::unique_ptr<TVoxel> emptyDocument(const EmptyVxlModel& model) {
    auto document = std::make_unique<TVoxel>();
    document->Header = model.Header;
    // Tailers sets the count, so SectionHeaders must hold an entry for every tailer; the two are
    // paired by position.
    for (std::size_t n = 0; n < model.Tailers.size(); ++n) {
        auto section = std::make_unique<TVoxelSection>();
        const TVoxelSectionTailer& tailer = model.Tailers[n];
        section->resizeCells(tailer.XSize, tailer.YSize, tailer.ZSize);
        section->Header = model.SectionHeaders[n];
        section->Tailer = tailer;
        document->Sections.push_back(std::move(section));
    }
    document->Loaded = true;
    return document;
}

// Commas go in from the right, so an insertion never shifts a position still to come. With 1234567
// they go in at 4 and then 1, giving 1,234,567; three digits or fewer start at 0 or below and stay
// as they are.
std::string groupedNumber(std::size_t n) {
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// The cube list that paints the boxes in their order.
TSVXL cubeList(const std::vector<CoverBox>& boxes) {
    TSVXL list;
    list.Cubes.reserve(boxes.size());
    for (const CoverBox& box : boxes) {
        TCube cube;
        cube.X1 = box.X1, cube.Y1 = box.Y1, cube.Z1 = box.Z1;
        cube.X2 = box.X2, cube.Y2 = box.Y2, cube.Z2 = box.Z2;
        cube.Colour = box.Colour;
        cube.Draw = box.Draw ? 1 : 0;
        list.Cubes.push_back(cube);
    }
    return list;
}

} // namespace

std::unique_ptr<TVoxel> decodeVxlForImport(std::span<const uint8_t> bytes,
                                           const std::string& path) {
    auto document = std::make_unique<TVoxel>();
    const VxlResult loaded = document->LoadFromBytes(bytes.data(), bytes.size(), path);
    if (!loaded) {
        // A failed load is not final: the bytes may still describe a model without voxels, so that
        // reading is tried before any error is thrown.
        if (const std::optional<EmptyVxlModel> empty = readEmptyVxlModel(bytes))
            return emptyDocument(*empty);
        if (!loaded.DebugFailure)
            throw IoError("Could not read Voxel Header: \"" + path +
                          "\" is shorter than 802 bytes");
        throw VxlFailure(loaded.ErrorText);
    }
    if (document->Sections.empty())
        throw IoError("\"" + path + "\" holds no voxel section to import");
    return document;
}

std::unique_ptr<TVoxel> readVxlForImport(const std::string& path) {
    const HugePageBytes bytes = readVxlFileBytes(path);
    return decodeVxlForImport(std::span<const uint8_t>(bytes.data(), bytes.size()), path);
}

std::vector<VxlSectionSummary> summariseSections(const TVoxel& document) {
    std::vector<VxlSectionSummary> summaries;
    for (const auto& section : document.Sections) {
        VxlSectionSummary summary;
        // Only the header is filled in, which lets the list show the same name() that a refusal in
        // importSection quotes.
        ImportedSection named;
        named.Header = section->Header;
        summary.Name = named.name();
        summary.SizeX = section->Tailer.XSize;
        summary.SizeY = section->Tailer.YSize;
        summary.SizeZ = section->Tailer.ZSize;
        // Counts occupied cells, not the volume: a 2 x 2 x 2 section with three used cells gives
        // 3.
        summary.UsedCells = static_cast<std::size_t>(
            std::count_if(section->Data.begin(), section->Data.end(),
                          [](uint32_t cell) { return (cell & kUsedBit) != 0; }));
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

ProjectFileContents importSection(const TVoxel& document, int index, std::size_t maxCubes) {
    // The count is made signed so that a negative index compares as negative and is refused. With
    // three sections the message offers 0..2, with one just 0.
    const auto count = static_cast<int>(document.Sections.size());
    if (index < 0 || index >= count)
        throw ImportRefused(
            "The file has " + std::to_string(count) +
            (count == 1 ? " section (0)" : " sections (0.." + std::to_string(count - 1) + ")") +
            "; there is no section " + std::to_string(index) + ".");
    const TVoxelSection& section = *document.Sections[static_cast<std::size_t>(index)];
    ImportedSection imported;
    imported.Header = section.Header;
    imported.Tailer = section.Tailer;
    // The cube limit goes into the cover itself, and TooMany is checked before the project is put
    // together, so cover.Boxes is used only when the limit was kept.
    const SectionCoverResult cover =
        coverCells(section.Data, section.gridX(), section.gridY(), section.gridZ(), maxCubes);
    if (cover.TooMany)
        throw ImportRefused("Section \"" + imported.name() + "\" would need more than " +
                            groupedNumber(maxCubes) +
                            " cubes: its cells are too scattered to edit as cubes. Nothing "
                            "was imported.");
    // The cells come from the section itself, not from the boxes, and travel beside the cube list.
    imported.Cells = ImportedCells::fromSection(section);
    ProjectFileContents contents;
    contents.Project = cubeList(cover.Boxes);
    contents.XSize = section.Tailer.XSize;
    contents.YSize = section.Tailer.YSize;
    contents.ZSize = section.Tailer.ZSize;
    contents.Imported.push_back(std::move(imported));
    return contents;
}

std::string importedProjectName(const std::string& vxlPath) {
    // Drops the folder and only the last suffix, so models/tank.v2.vxl becomes tank.v2.svxl.
    return QFileInfo(QString::fromStdString(vxlPath)).completeBaseName().toStdString() + ".svxl";
}
