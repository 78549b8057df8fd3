/*
 * Turns a project file's bytes into ProjectFileContents and back. Reading goes front to back: the
 * cube count, the cube records, three grid size bytes, then the optional extension and the kept
 * file block behind it. A fault in the count, the grid size or a cube refuses the file with an
 * error text, while later data that does not fit is dropped with its reason in DroppedImport, so
 * the cubes still open. Writing lays the parts down in the same order, choosing the sections
 * extension when contents.Sections has entries and the import extension otherwise.
 */
#include "ProjectFile.h"

#include "SectionsExtension.h"

#include <LittleEndian.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

// Needs 28 readable bytes. The corners are taken as stored, in whichever order they come, and the
// two reserved bytes are carried along so that writeCube puts the same record back.
Cube readCubeRecord(const uint8_t* bytes) {
    Cube cube;
    cube.X1 = readInt32LE(bytes + 0);
    cube.Y1 = readInt32LE(bytes + 4);
    cube.Z1 = readInt32LE(bytes + 8);
    cube.X2 = readInt32LE(bytes + 12);
    cube.Y2 = readInt32LE(bytes + 16);
    cube.Z2 = readInt32LE(bytes + 20);
    cube.Colour = bytes[24];
    cube.Draw = bytes[25];
    cube.Reserved[0] = bytes[26];
    cube.Reserved[1] = bytes[27];
    return cube;
}

namespace {

void writeCube(const Cube& cube, uint8_t* bytes) {
    writeInt32LE(cube.X1, bytes + 0);
    writeInt32LE(cube.Y1, bytes + 4);
    writeInt32LE(cube.Z1, bytes + 8);
    writeInt32LE(cube.X2, bytes + 12);
    writeInt32LE(cube.Y2, bytes + 16);
    writeInt32LE(cube.Z2, bytes + 20);
    bytes[24] = cube.Colour;
    bytes[25] = cube.Draw;
    bytes[26] = cube.Reserved[0];
    bytes[27] = cube.Reserved[1];
}

// The ends may come in either order: with size 10, the pairs 0, 9 and 9, 0 both pass, while 3, 10
// fails because the last valid index is 9.
bool spanInside(int32_t a, int32_t b, int32_t size) {
    return std::min(a, b) >= 0 && std::max(a, b) < size;
}

// The sections or the import data after the cube list; dropped, with the
// reason, when they are for a first section of another size than the grid.
ImportExtensionRead importDataFor(std::span<const uint8_t> rest, uint8_t xSize, uint8_t ySize,
                                  uint8_t zSize) {
    ImportExtensionRead imported = readImportExtension(rest);
    if (!imported.Stored.empty()) {
        // The cube list before the extension is the first section's, so its tailer must name the
        // same three sizes as the grid; otherwise the later data describes another model and goes
        // as a whole.
        const SectionTailer& first = imported.Stored.front().Tailer;
        if (first.XSize != xSize || first.YSize != ySize || first.ZSize != zSize) {
            imported.Sections.clear();
            imported.Stored.clear();
            imported.Dropped = "The sections after the cube list are for a first section of " +
                               std::to_string(first.XSize) + " x " + std::to_string(first.YSize) +
                               " x " + std::to_string(first.ZSize) +
                               ", not this grid, so the sections' names, tailers, import data "
                               "and motion frames and the cubes of all but the first were "
                               "dropped.";
        }
    } else if (!imported.Sections.empty()) {
        const SectionTailer& first = imported.Sections.front().Tailer;
        if (first.XSize != xSize || first.YSize != ySize || first.ZSize != zSize) {
            imported.Sections.clear();
            imported.Dropped = "The import data after the cube list is for a " +
                               std::to_string(first.XSize) + " x " + std::to_string(first.YSize) +
                               " x " + std::to_string(first.ZSize) +
                               " section, not this grid, so the imported section's name, "
                               "tailer and cell normals were dropped.";
        }
    }
    return imported;
}

// The ImportedFile block after the extension: contents.File and each
// section's motion name field; a damaged block is dropped with a sentence.
void readFileBlock(std::span<const uint8_t> rest, ProjectFileContents& contents) {
    // The block starts where the extension ends, so the extension's size is needed first. A size
    // beyond the bytes at hand must stop here, since subspan may not start past the end. The
    // isImported test relies on contents already holding its sections and import data.
    const uint64_t extension = importExtensionSize(rest);
    if (extension == 0 || extension > rest.size() || !contents.isImported())
        return;
    ImportedFileRead read = readImportedFile(rest.subspan(extension));
    if (!read.Dropped.empty()) {
        // An earlier reason from the extension is kept, and this one is added after a space.
        contents.DroppedImport += (contents.DroppedImport.empty() ? "" : " ") + read.Dropped;
        return;
    }
    contents.File = read.File;
    const auto keep = [](std::shared_ptr<const ImportedSection>& imported,
                         const std::optional<HvaName>& field) {
        if (!imported || !field)
            return;
        // The import data is shared and const, so the field goes into a copy that replaces this
        // section's pointer; other holders of the old object see no change.
        auto copy = std::make_shared<ImportedSection>(*imported);
        copy->MotionField = field;
        imported = std::move(copy);
    };
    const std::vector<std::optional<HvaName>>& fields = read.SectionFields;
    // Fields belong to sections by position; when the two lists differ in length, the surplus of
    // the longer one is ignored.
    for (std::size_t n = 0; n < contents.Sections.size() && n < fields.size(); ++n)
        keep(contents.Sections[n].Imported, fields[n]);
    if (!contents.Imported.empty() && !fields.empty())
        contents.Imported.front().MotionField = fields.front();
}

} // namespace

bool readProjectFile(const uint8_t* data, std::size_t size, ProjectFileContents& contents,
                     std::string& error) {
    if (size < kProjectCountSize) {
        error = "The file ends before the number of cubes.";
        return false;
    }
    const int32_t count = readInt32LE(data);
    if (count < 0) {
        error = "The number of cubes is negative (" + std::to_string(count) + ").";
        return false;
    }
    const std::size_t cubeBytes = size - kProjectCountSize;
    // Dividing the bytes at hand avoids a product that could overflow with a large count. With 60
    // bytes after the count, 60 / 28 gives room for 2 cubes, so an announced 3 is refused. This
    // comes before the resize below, so a false count cannot ask for a huge list.
    if (static_cast<uint64_t>(count) > cubeBytes / kCubeRecordSize) {
        error = "The file holds fewer cubes than the " + std::to_string(count) + " it announces.";
        return false;
    }
    const std::size_t sizesOffset =
        kProjectCountSize + kCubeRecordSize * static_cast<std::size_t>(count);
    // The check above counted the size bytes as room for cubes, so a file can pass it and still
    // end here: two records with nothing after them fit their count but leave no grid size.
    if (size < sizesOffset + kProjectSizesSize) {
        error = "The file ends before the grid size.";
        return false;
    }
    const uint8_t xSize = data[sizesOffset];
    const uint8_t ySize = data[sizesOffset + 1];
    const uint8_t zSize = data[sizesOffset + 2];
    if (xSize == 0 || ySize == 0 || zSize == 0) {
        error = "The grid size " + std::to_string(xSize) + " x " + std::to_string(ySize) + " x " +
                std::to_string(zSize) + " is not within 1..255 on every axis.";
        return false;
    }

    // Cubes are gathered in a local list, and contents is first written after the last of them has
    // passed, so a refused file leaves the caller's contents as they were.
    CubeList project;
    project.Cubes.resize(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const Cube cube = readCubeRecord(data + kProjectCountSize +
                                         kCubeRecordSize * static_cast<std::size_t>(i));
        if (!spanInside(cube.X1, cube.X2, xSize) || !spanInside(cube.Y1, cube.Y2, ySize) ||
            !spanInside(cube.Z1, cube.Z2, zSize)) {
            error = "Cube " + std::to_string(i + 1) + " reaches outside the " +
                    std::to_string(xSize) + " x " + std::to_string(ySize) + " x " +
                    std::to_string(zSize) + " grid.";
            return false;
        }
        project.Cubes[static_cast<std::size_t>(i)] = cube;
    }
    ImportExtensionRead imported = importDataFor(
        std::span<const uint8_t>(data, size).subspan(sizesOffset + 3), xSize, ySize, zSize);
    contents.Project = std::move(project);
    contents.XSize = xSize;
    contents.YSize = ySize;
    contents.ZSize = zSize;
    contents.Imported = std::move(imported.Sections);
    contents.DroppedImport = std::move(imported.Dropped);
    contents.Sections = std::move(imported.Stored);
    contents.Frames = imported.Frames;
    contents.Current = imported.Current;
    // readFileBlock can return without setting File, so a block left from an earlier read into the
    // same contents is cleared first. The call comes last because it looks at Imported and
    // Sections and may add to DroppedImport.
    contents.File.reset();
    readFileBlock(std::span<const uint8_t>(data, size).subspan(sizesOffset + 3), contents);
    return true;
}

// Import data sits in one of two places, depending on which extension the file had: the Imported
// list, or the pointer each stored section holds, which is null for a section without any.
bool ProjectFileContents::isImported() const {
    return !Imported.empty() ||
           std::any_of(Sections.begin(), Sections.end(),
                       [](const ProjectSection& section) { return section.Imported != nullptr; });
}

std::vector<uint8_t> writeProjectFile(const CubeList& project, uint8_t xSize, uint8_t ySize,
                                      uint8_t zSize, std::span<const ImportedSection> imported) {
    const std::size_t count = project.Cubes.size();
    std::vector<uint8_t> bytes(kProjectCountSize + kCubeRecordSize * count + kProjectSizesSize);
    writeInt32LE(static_cast<int32_t>(count), bytes.data());
    for (std::size_t i = 0; i < count; ++i)
        writeCube(project.Cubes[i], bytes.data() + kProjectCountSize + kCubeRecordSize * i);
    // Taken from the end of the buffer, so it holds only until the extension is appended below.
    const std::size_t sizesOffset = bytes.size() - kProjectSizesSize;
    bytes[sizesOffset] = xSize;
    bytes[sizesOffset + 1] = ySize;
    bytes[sizesOffset + 2] = zSize;
    const std::vector<uint8_t> extension = writeImportExtension(imported);
    bytes.insert(bytes.end(), extension.begin(), extension.end());
    return bytes;
}

// The list of pointers follows the order of the sections written, null entries included, because
// the block after the extension matches its name fields to sections by position. The pointers
// borrow from contents and are used only within this call.
std::vector<uint8_t> projectFileBytes(const ProjectFileContents& contents) {
    std::vector<const ImportedSection*> imported;
    std::vector<uint8_t> bytes;
    if (contents.Sections.empty()) {
        bytes = writeProjectFile(contents.Project, contents.XSize, contents.YSize, contents.ZSize,
                                 contents.Imported);
        for (const ImportedSection& section : contents.Imported)
            imported.push_back(&section);
    } else {
        bytes = writeProjectFile(contents.Project, contents.XSize, contents.YSize, contents.ZSize);
        const std::vector<uint8_t> extension =
            writeSectionsExtension(contents.Sections, contents.Frames, contents.Current);
        bytes.insert(bytes.end(), extension.begin(), extension.end());
        for (const ProjectSection& section : contents.Sections)
            imported.push_back(section.Imported.get());
    }
    const std::vector<uint8_t> block = importedFileBlock(contents.File, imported);
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

// Without a kept file there is no block at all, even if sections hold name fields. With one, a
// null section or one without a field still gets an empty record, so later fields keep their
// places: three sections give 819 + 3 * 17 = 870 bytes after the 16-byte head, whichever of them
// has a field.
std::vector<uint8_t> importedFileBlock(const std::optional<ImportedFile>& file,
                                       std::span<const ImportedSection* const> sections) {
    if (!file)
        return {};
    std::vector<std::optional<HvaName>> fields;
    for (const ImportedSection* section : sections)
        fields.push_back(section != nullptr ? section->MotionField : std::nullopt);
    return writeImportedFile(*file, fields);
}
