/*
 * Turns the bytes of a VXL file into the contents of a project. Decoding comes first and yields a
 * document, with two further readings for files the ordinary loader refuses because of sections
 * without used cells. Importing then covers each section's cells with cubes and keeps its records
 * and cells beside them, for a later export to draw on. A whole model passes through the
 * single-section import once per section, and a refusal is thrown before contents are returned, so
 * a caller gets the complete model or none of it.
 */
#include "VxlImport.h"

#include "ImportExtension.h"
#include "ProjectErrors.h"

#include <EmptyVxlModel.h>
#include <Errors.h>
#include <VxlFileCheck.h>
#include <VxlFormat.h>
#include <VxlModel.h>
#include <VxlSectionSpans.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>

namespace {

// A document of the empty model's sections, each with an empty grid.
std::unique_ptr<VxlModel> emptyDocument(const EmptyVxlModel& model) {
    auto document = std::make_unique<VxlModel>();
    document->Header = model.Header;
    for (std::size_t n = 0; n < model.Tailers.size(); ++n) {
        auto section = std::make_unique<VoxelSection>();
        const SectionTailer& tailer = model.Tailers[n];
        // The resize comes before the records are assigned because it puts a default tailer in
        // place; the other way round the imported scale, transform and bounds would be lost.
        section->resizeCells(tailer.XSize, tailer.YSize, tailer.ZSize);
        section->Header = model.SectionHeaders[n];
        section->Tailer = tailer;
        document->Sections.push_back(std::move(section));
    }
    document->Loaded = true;
    return document;
}

// Whether section n of the file has both tables in the file, every start
// entry -1: a section without a used cell, as the writer writes one.
bool emptySectionAt(std::span<const uint8_t> file, const VxlHeader& header, int64_t n,
                    SectionHeader& sectionHeader, SectionTailer& tailer) {
    // The ordinary loader has already failed on this section, so every position taken from the
    // file is checked before it is read. The two records are filled in as soon as they are known
    // to be inside, so they may hold data even when the result is false.
    const SectionPlace place = sectionPlace(header, n);
    // The length is compared with what is left after at, so that at + length is never formed and
    // cannot overflow. In a file of 100 bytes, at 90 with length 20 fails because only 10 are
    // left.
    const auto inside = [&file](int64_t at, int64_t length) {
        return at >= 0 && length >= 0 && at <= int64_t(file.size()) &&
               length <= int64_t(file.size()) - at;
    };
    if (!inside(place.headerPos, kSectionHeaderSize) ||
        !inside(place.tailerPos, kSectionTailerSize))
        return false;
    readSectionHeader(file.data() + place.headerPos, sectionHeader);
    readSectionTailer(file.data() + place.tailerPos, tailer);
    // A zero size would make the table empty, and all_of over an empty range is true, so such a
    // section has to be turned down here.
    if (tailer.XSize == 0 || tailer.YSize == 0 || tailer.ZSize == 0)
        return false;
    // Each xy column has one 4-byte entry per table, whatever the height: a section of 10 x 8
    // columns has tables of 320 bytes.
    const int64_t tableBytes = 4 * int64_t(tailer.XSize) * int64_t(tailer.YSize);
    // The tailer's offsets count from the start of the section's body, not from the start of the
    // file.
    const int64_t starts = place.bodyStart + tailer.SpanStartOfs;
    if (!inside(starts, tableBytes) || !inside(place.bodyStart + tailer.SpanEndOfs, tableBytes))
        return false;
    // An entry of -1 is four 0xFF bytes, so comparing bytes is enough and needs no decoding or
    // alignment. The end table only has to lie inside the file; its values are not looked at.
    return std::all_of(file.begin() + starts, file.begin() + starts + tableBytes,
                       [](uint8_t byte) { return byte == 0xFF; });
}

// The file read section by section when the reader refused it because some
// (not all) of its sections have no used cell, which the games accept: those
// sections get their records and an empty grid, the others are decoded as
// the reader decodes them. Nothing when another section fails.
std::unique_ptr<VxlModel> documentWithEmptySections(std::span<const uint8_t> file) {
    auto document = std::make_unique<VxlModel>();
    readVoxelHeader(file.data(), document->Header);
    const int64_t count = claimedSectionCount(document->Header);
    const auto recordBytes = static_cast<int64_t>(kSectionHeaderSize + kSectionTailerSize);
    // Each section needs a header and a tailer record, so a count the file has no room for is
    // refused before the loop trusts it.
    if (count < 1 || count > int64_t(file.size()) / recordBytes)
        return nullptr;
    // One budget is shared by all the sections, so their grids count against a single limit drawn
    // from the file's size.
    GridBudget budget = GridBudget::forFileSize(file.size());
    for (int64_t n = 0; n < count; ++n) {
        auto section = std::make_unique<VoxelSection>();
        const SectionPlace place = sectionPlace(document->Header, n);
        if (loadBody(*section, file, place.headerPos, place.bodyStart, place.tailerPos, budget) !=
            kVxlOk) {
            SectionHeader header;
            SectionTailer tailer;
            // One section that neither loads nor is empty gives up the whole document; the caller
            // then reports the first loader's error.
            if (!emptySectionAt(file, document->Header, n, header, tailer))
                return nullptr;
            // Resize first, records after, for the same reason as in emptyDocument.
            section->resizeCells(tailer.XSize, tailer.YSize, tailer.ZSize);
            section->Header = header;
            section->Tailer = tailer;
        }
        document->Sections.push_back(std::move(section));
    }
    document->Loaded = true;
    return document;
}

// Puts a comma wherever the digits left are a multiple of three: 1234567 has 6 left at i = 1 and 3
// left at i = 4, giving 1,234,567. The i > 0 test keeps 123 from starting with a comma.
std::string groupedNumber(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

// The boxes' order is kept, and must be: the last cube holding a cell decides it, so an erasing
// box (Draw 0) works only on the ones before it.
CubeList cubeListOf(const std::vector<CoverBox>& boxes) {
    CubeList list;
    list.Cubes.reserve(boxes.size());
    for (const CoverBox& box : boxes) {
        Cube cube;
        cube.X1 = box.X1, cube.Y1 = box.Y1, cube.Z1 = box.Z1;
        cube.X2 = box.X2, cube.Y2 = box.Y2, cube.Z2 = box.Z2;
        cube.Colour = box.Colour;
        cube.Draw = box.Draw ? 1 : 0;
        list.Cubes.push_back(cube);
    }
    return list;
}

namespace {

// A section whose size is 0 on some axis has no cells: it imports as an empty
// project one cell deep on that axis, the least grid a project holds, and its
// import data says so too.
ProjectFileContents importCellless(const VoxelSection& section) {
    ImportedSection imported;
    imported.Header = section.Header;
    imported.Tailer = section.Tailer;
    // Only zeros change: a section of 0 x 5 x 3 becomes 1 x 5 x 3.
    const std::array<int, 3> sizes{std::max<int>(1, section.Tailer.XSize),
                                   std::max<int>(1, section.Tailer.YSize),
                                   std::max<int>(1, section.Tailer.ZSize)};
    imported.Tailer.XSize = static_cast<uint8_t>(sizes[0]);
    imported.Tailer.YSize = static_cast<uint8_t>(sizes[1]);
    imported.Tailer.ZSize = static_cast<uint8_t>(sizes[2]);
    // The bits are sized from the raised sizes, not the section's own, so that they match the grid
    // handed to fromBits. All of them are 0, so no cell counts as used.
    const std::vector<uint8_t> noneUsed(usedBitBytes(sizes), 0);
    imported.Cells = *ImportedCells::fromBits(sizes, noneUsed, {});
    ProjectFileContents contents;
    contents.XSize = imported.Tailer.XSize;
    contents.YSize = imported.Tailer.YSize;
    contents.ZSize = imported.Tailer.ZSize;
    contents.Imported.push_back(std::move(imported));
    return contents;
}

} // namespace

// The readings go from strict to special: the ordinary loader, then a model whose sections are all
// empty, then a mix of empty and filled ones. If all fail, the refusal carries the ordinary
// loader's reason, as the later two give none.
std::unique_ptr<VxlModel> decodeVxlForImport(std::span<const uint8_t> bytes,
                                             const std::string& path) {
    requireVxlFile(bytes, path);
    auto document = std::make_unique<VxlModel>();
    const VxlResult loaded = document->loadFromBytes(bytes.data(), bytes.size(), path);
    if (!loaded) {
        if (const std::optional<EmptyVxlModel> empty = readEmptyVxlModel(bytes))
            return emptyDocument(*empty);
        if (std::unique_ptr<VxlModel> mixed = documentWithEmptySections(bytes))
            return mixed;
        throw VxlFileRefused(vxlFileRefusal(path, VxlFileFault::NotAModel) + " (" +
                             loaded.ErrorText + ")");
    }
    // A file can load and still hold no section; refusing it here lets the callers count on at
    // least one.
    if (document->Sections.empty())
        throw IoError("\"" + path + "\" holds no voxel section to import");
    return document;
}

std::unique_ptr<VxlModel> readVxlForImport(const std::string& path) {
    // This owns the memory the span below looks into, so it has to stay alive until decoding is
    // done.
    const HugePageBytes bytes = readVxlFileBytes(path);
    return decodeVxlForImport(std::span<const uint8_t>(bytes.data(), bytes.size()), path);
}

std::vector<VxlSectionSummary> summariseSections(const VxlModel& document) {
    std::vector<VxlSectionSummary> summaries;
    for (const auto& section : document.Sections) {
        VxlSectionSummary summary;
        // The name is read through a temporary import record, so that a section is listed under
        // the same name the refusal in importSection gives it.
        ImportedSection named;
        named.Header = section->Header;
        summary.Name = named.name();
        summary.SizeX = section->Tailer.XSize;
        summary.SizeY = section->Tailer.YSize;
        summary.SizeZ = section->Tailer.ZSize;
        // Only the used bit counts; a section without used cells is still listed, with 0.
        summary.UsedCells = static_cast<std::size_t>(
            std::count_if(section->Data.begin(), section->Data.end(),
                          [](uint32_t cell) { return (cell & kUsedBit) != 0; }));
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

// Indexes are 0-based, and one out of range is refused with a text giving the valid ones: a file
// of 3 sections says "sections (0..2)". The document is only read, so several sections can be
// imported from it in turn.
ProjectFileContents importSection(const VxlModel& document, int index, std::size_t maxCubes) {
    const auto count = static_cast<int>(document.Sections.size());
    if (index < 0 || index >= count)
        throw ImportRefused(
            "The file has " + std::to_string(count) +
            (count == 1 ? " section (0)" : " sections (0.." + std::to_string(count - 1) + ")") +
            "; there is no section " + std::to_string(index) + ".");
    const VoxelSection& section = *document.Sections[static_cast<std::size_t>(index)];
    if (section.gridX() < 1 || section.gridY() < 1 || section.gridZ() < 1) {
        ProjectFileContents contents = importCellless(section);
        contents.File = importedFileOf(document.Header, nullptr);
        return contents;
    }
    ImportedSection imported;
    imported.Header = section.Header;
    imported.Tailer = section.Tailer;
    const SectionCoverResult cover =
        coverCells(section.Data, section.gridX(), section.gridY(), section.gridZ(), maxCubes);
    // A cover that hit the limit is refused rather than used, since its boxes would not stand for
    // all the cells.
    if (cover.TooMany)
        throw ImportRefused("Section \"" + imported.name() + "\" would need more than " +
                            groupedNumber(maxCubes) +
                            " cubes: its cells are too scattered to edit as cubes. Nothing "
                            "was imported.");
    // The cells are kept beside the cubes because the cubes carry only colours, while an export
    // may ask for the imported normals.
    imported.Cells = ImportedCells::fromSection(section);
    ProjectFileContents contents;
    contents.Project = cubeListOf(cover.Boxes);
    contents.XSize = section.Tailer.XSize;
    contents.YSize = section.Tailer.YSize;
    contents.ZSize = section.Tailer.ZSize;
    contents.Imported.push_back(std::move(imported));
    contents.File = importedFileOf(document.Header, nullptr);
    return contents;
}

// maxCubes limits each section by itself, not their sum. Motion may be null; the project then has
// no frames.
ProjectFileContents importModel(const VxlModel& document, const HvaContents* motion,
                                std::size_t maxCubes) {
    const std::size_t count = document.Sections.size();
    if (count > kMaxSections)
        throw ImportRefused("The file has " + std::to_string(count) +
                            " sections; a project holds at most " + std::to_string(kMaxSections) +
                            ". Nothing was imported.");
    // Motion is matched to sections by position alone, so the counts must agree before
    // motion->Motion[n] is used below.
    if (motion != nullptr && motion->Motion.size() != count)
        throw ImportRefused("The motion file has " + std::to_string(motion->Motion.size()) +
                            " sections and the model " + std::to_string(count) +
                            ". Nothing was imported.");
    // A lone section without motion keeps the simple form, with Sections empty, which
    // VoxelProject::open builds on the template's first section. With motion even one section
    // takes the longer form, as the matrices are stored per section.
    if (count == 1 && motion == nullptr)
        return importSection(document, 0, maxCubes);
    ProjectFileContents contents;
    for (std::size_t n = 0; n < count; ++n) {
        ProjectFileContents one = importSection(document, static_cast<int>(n), maxCubes);
        // This has to be set before the record is moved into a shared pointer to const below.
        if (motion != nullptr)
            one.Imported.front().MotionField = motion->SectionFields[n];
        ProjectSection section;
        section.Header = one.Imported.front().Header;
        section.Tailer = one.Imported.front().Tailer;
        // These offsets describe the file just read; the writer works out new ones. The import
        // record keeps the originals.
        section.Tailer.SpanStartOfs = section.Tailer.SpanEndOfs = section.Tailer.SpanDataOfs = 0;
        section.Cubes = std::move(one.Project);
        section.Imported = std::make_shared<const ImportedSection>(std::move(one.Imported.front()));
        if (motion != nullptr)
            section.Motion = motion->Motion[n];
        // The first section's cubes travel in contents.Project and its own list stays empty,
        // because VoxelProject::open moves Project back into the first section, over whatever is
        // there.
        if (n == 0) {
            contents.XSize = one.XSize, contents.YSize = one.YSize, contents.ZSize = one.ZSize;
            contents.Imported.push_back(*section.Imported);
            contents.Project = std::move(section.Cubes);
            section.Cubes = CubeList{};
        }
        contents.Sections.push_back(std::move(section));
    }
    contents.Frames = motion != nullptr ? motion->frames() : 0;
    contents.File = importedFileOf(document.Header, motion);
    return contents;
}

// Only the last suffix is replaced, so "tank.v2.vxl" looks for "tank.v2.hva". The lower-case
// suffix is tried first, a directory of that name does not count, and an empty string means none
// was found.
std::string motionFileBeside(const std::string& vxlPath) {
    const QFileInfo vxl(QString::fromStdString(vxlPath));
    for (const char* suffix : {".hva", ".HVA"}) {
        const QFileInfo hva(vxl.dir(), vxl.completeBaseName() + QString::fromLatin1(suffix));
        if (hva.isFile())
            return hva.filePath().toStdString();
    }
    return {};
}

// The folder is dropped and only the last suffix replaced: "models/tank.vxl" gives "tank.svxl".
std::string importedProjectName(const std::string& vxlPath) {
    return QFileInfo(QString::fromStdString(vxlPath)).completeBaseName().toStdString() + ".svxl";
}
