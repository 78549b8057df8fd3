#pragma once

// Importing a section of a VXL file as a project: the cube list that builds
// exactly the section's used cells with their colours (coverCells), the
// section's grid size, and the import data that keeps the section's records
// and every cell's colour and normal for later exports.

#include "HvaFile.h"
#include "ProjectFile.h"

#include <SectionCover.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class VxlModel;

// The VXL file's bytes as the import reads them: the reader's document, or,
// for a file whose every section is empty (the writer's output for a model
// with every cell erased, which the reader refuses), a document of those
// sections with their records and empty grids; a file in which only some
// sections are empty (the export of a project with a new, empty section;
// the reader refuses it too) gives those sections empty grids and the others
// as the reader decodes them. Throws VxlFileRefused naming the file when its
// header cannot describe a model ("... is not a Tiberian Sun or Red Alert 2
// voxel model", or "... is cut short": VxlFileCheck.h) or when the reader
// refuses it (the first of those with the reader's text in brackets), and
// IoError for a file that holds no section.
std::unique_ptr<VxlModel> decodeVxlForImport(std::span<const uint8_t> bytes,
                                             const std::string& path);
// The same for the file at path; IoError with the system's reason when it
// cannot be read.
std::unique_ptr<VxlModel> readVxlForImport(const std::string& path);

// What a chooser lists of each section.
struct VxlSectionSummary {
    std::string Name;
    int SizeX = 0, SizeY = 0, SizeZ = 0;
    std::size_t UsedCells = 0;
};
std::vector<VxlSectionSummary> summariseSections(const VxlModel& document);

// The project of section index (0-based) of the document: its cube list,
// sizes and import data (one section). The same document gives the same
// list. Throws ImportRefused naming the section when there is no such section
// or it would need more than maxCubes cubes.
ProjectFileContents importSection(const VxlModel& document, int index,
                                  std::size_t maxCubes = kMaxCoverBoxes);

// The project of every section of the document, in order, each with its
// name, tailer, cube list and import data; with motion (the model's motion
// file, one column per section) every section also takes its column of
// every frame. A document of one section without motion gives what
// importSection gives. Throws ImportRefused as importSection does, and for a
// document of more than kMaxSections sections or a motion file whose
// number of sections differs from the document's.
ProjectFileContents importModel(const VxlModel& document, const HvaContents* motion = nullptr,
                                std::size_t maxCubes = kMaxCoverBoxes);

// The cube list that paints the boxes in their order.
CubeList cubeListOf(const std::vector<CoverBox>& boxes);

// The motion file beside the VXL file at path: the same folder and base
// name with ".hva" (or ".HVA"); empty when there is none.
std::string motionFileBeside(const std::string& vxlPath);

// The project file name an import of the VXL file at path gets: its base
// name with ".svxl" ("/mods/htnk.vxl" gives "htnk.svxl").
std::string importedProjectName(const std::string& vxlPath);
