#pragma once

// The project: its sections (1 to kMaxSections), each a cube list, the grid
// it is built on, its records and import data, with the VXL document built
// from them and the undo history of every change. One section is the
// current one: the cube list, the grid and every cube command work on it.
// The editor, the command-line tool and the fuzzers all work through it.
//
// Invariants:
// - Every cube of a section's list lies inside that section's grid, so
//   building never fails; every change is checked before it is made.
// - Each change of a list through addCube, replaceCube and removeCube, and
//   each change of the section list, is one undo step and rebuilds what it
//   changed; undo and redo rebuild it too. Only the columns under the cubes
//   that changed are rebuilt; every grid always equals a full build of its
//   list, so switching the current section builds nothing.
// - The project's sections are the document's first sectionCount() sections;
//   a VXL file loaded straight into the document may hold more, which are
//   written as they were loaded.
// - The document is not loaded and has no section until a template or a
//   VXL file has been loaded into it.

#include "Cube.h"
#include "ExportNormals.h"
#include "ImportedFile.h"
#include "ProjectErrors.h"
#include "ProjectFile.h"
#include "ProjectSection.h"
#include "SectionPlace.h"
#include "UndoHistory.h"

#include <NormalTables.h>
#include <VxlModel.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The normals type a game reads from a section's tailer.
enum class Game : uint8_t { TiberianSun, RedAlert2 };
uint8_t normalsTypeFor(Game game);

// Where the built-in template is decoded from.
enum class TemplateSource : uint8_t { Memory, TemporaryFile };

// Whether the slice views of the section are made when the grid is sized
// (the editor shows them; the command-line tool does not need them).
enum class SliceViews : uint8_t { Make, Skip };

class VxlCellSource;

class VoxelProject {
public:
    VoxelProject();
    ~VoxelProject();
    VoxelProject(VoxelProject&&) noexcept;
    VoxelProject& operator=(VoxelProject&&) noexcept;

    // ---- Reading and opening ------------------------------------------------
    // Checks a project file's bytes as read from path. Throws IoError
    // "Could not open the project "<path>": <cause>" when they are refused.
    static ProjectFileContents readProject(std::span<const uint8_t> bytes, const std::string& path);
    // The built-in template decoded into a new document with at least one
    // section: from memory, or from a temporary file (TempFile.h) as the
    // editor's New and Open do. Throws VxlFailure when the decoder stops,
    // IoError "The built-in template could not be loaded" when it gives no
    // loaded section, and IoError when the temporary file cannot be made.
    static std::unique_ptr<VxlModel>
    templateDocument(TemplateSource source = TemplateSource::Memory);
    // The same, handing the document to use; a temporary file still exists
    // while use runs (New shows the template then).
    static void useTemplateDocument(TemplateSource source,
                                    const std::function<void(std::unique_ptr<VxlModel>)>& use);
    // A project of the bytes on the built-in template, built, with no slice
    // views and no undo step. Throws as readProject does.
    static VoxelProject fromProjectBytes(std::span<const uint8_t> bytes, const std::string& path);
    // The same for writing only: the section holds its records but no cells
    // until something builds it; writeVxl composes each column from the cube
    // list as it writes it, so the grid is never held whole.
    static VoxelProject forExport(std::span<const uint8_t> bytes, const std::string& path);
    // Makes document (a templateDocument) the project's, sizes its first
    // section to the contents' grid, takes the cube list and the import data
    // and builds. With import data the first section takes the imported
    // section's header and its tailer's scale, transform, bounds and normals
    // type. Contents of several sections (contents.Sections) replace the
    // document's sections by theirs, each with its records, cube list, import
    // data and motion frames, and select the stored current section. The
    // history is emptied.
    void open(std::unique_ptr<VxlModel> document, ProjectFileContents contents, SliceViews views);
    // Makes document (a templateDocument) the project's as it stands, for New
    // to size; the cube list and history stay until New replaces them.
    void useDocument(std::unique_ptr<VxlModel> document);

    // ---- The document -------------------------------------------------------
    // The editor loads VXL files straight into it (New, Open of a VXL file);
    // whoever changes the grid's size keeps the cube list inside it.
    VxlModel& document() { return *m_document; }
    const VxlModel& document() const { return *m_document; }
    // A loaded document with at least one section: something to export.
    bool loaded() const;
    // The current section, which the cube list is built into; nullptr without
    // one.
    VoxelSection* section();
    const VoxelSection* section() const;
    int32_t sizeX() const;
    int32_t sizeY() const;
    int32_t sizeZ() const;

    // ---- Sections -------------------------------------------------------------
    // Every command on a section takes its 0-based index and throws
    // std::out_of_range for an index that is not a section; refusals throw
    // SectionChangeRefused with a sentence naming why, changing nothing.
    int32_t sectionCount() const { return static_cast<int32_t>(m_sections.size()); }
    int32_t currentSection() const { return m_current; }
    // Makes section index the current one (not an undo step; builds nothing).
    void selectSection(int32_t index);
    // The section as a whole (records, cubes, import data, motion frames).
    ProjectSection sectionAt(int32_t index) const;
    std::string sectionName(int32_t index) const;
    const CubeList& cubesOf(int32_t index) const;
    // The document's grid of section index (the project must be loaded).
    const VoxelSection& gridOf(int32_t index) const;
    // Section index's transform in each frame of the motion file the project
    // holds (frameCount() of them; none without motion frames).
    std::span<const HvaMatrix> motionOf(int32_t index) const;
    // Frames of the motion file the project holds (0: none, exports write one
    // frame of identity transforms).
    uint32_t frameCount() const { return m_frames; }

    // New Section: an empty section of that name (1..15 bytes, no other
    // section's) and size (1..255 on every axis) appended after the others
    // and made current; it stands at the identity in every frame. Refused
    // beyond kMaxSections sections.
    void newSection(const std::string& name, int32_t sizeX, int32_t sizeY, int32_t sizeZ);
    // A copy of section index (records, cubes, import data, motion) named
    // name, inserted right after it and made current.
    void duplicateSection(int32_t index, const std::string& name);
    // Removes section index (refused for the last one); the section that
    // takes its place, or the one before it at the end, becomes current.
    void deleteSection(int32_t index);
    void renameSection(int32_t index, const std::string& name);
    // Section index swapped with its neighbour one place earlier (delta -1)
    // or later (+1); the current section stays the same section. Throws
    // std::out_of_range when either place is not a section.
    void moveSection(int32_t index, int delta);
    // Gives section index a grid of that size, keeping its cubes where they
    // are; refused (naming the first cube that would not fit) when a cube
    // reaches outside it. The bounds keep one unit per cell from the minimum
    // corner; a section whose bounds are the default centred ones gets them
    // for the new size.
    void resizeSection(int32_t index, int32_t sizeX, int32_t sizeY, int32_t sizeZ);

    // ---- Placement and motion frames ------------------------------------------
    // Each change is one undo step named after its command (MotionStep.h)
    // and is stored by the project file from then on; redo makes the section
    // it was about current, undo the section that was current before it. Refusals throw
    // SectionChangeRefused with a sentence naming why, changing nothing; indexes that are not a
    // section or a frame throw std::out_of_range.
    //
    // Section index's scale and bounds (SectionPlace.h); refused as
    // placeProblem says. Changes nothing (no step) when place is the one held.
    void setPlacement(int32_t index, const SectionPlace& place);
    // "Sit on the Ground" (sittingOnGround) for section index.
    void sitOnGround(int32_t index);
    // Gives section index the place without an undo step, for a dialog to
    // show its values while it is open; whoever calls it puts the held place
    // back before anything else changes (setPlacement then records the
    // change). Refused as setPlacement is.
    void showPlacement(int32_t index, const SectionPlace& place);
    // The frames the editor shows and edits: frameCount(), or 1 without
    // motion frames (the one frame of identity transforms the exports write;
    // the first change of it makes it a motion frame).
    int32_t shownFrames() const { return m_frames == 0 ? 1 : static_cast<int32_t>(m_frames); }
    // The frame the transforms are edited in and Show All Sections shows:
    // 0..shownFrames() - 1 (not an undo step; not stored).
    int32_t currentFrame() const { return m_frame; }
    void selectFrame(int32_t frame);
    // Section index's transform in frame (the identity without motion frames).
    HvaMatrix transformOf(int32_t index, int32_t frame) const;
    // Add Frame: a frame of identity transforms right after the current one,
    // made current.
    void addFrame();
    // A copy of frame inserted right after it and made current.
    void duplicateFrame(int32_t frame);
    // Removes frame (refused for the only one); the frame taking its place,
    // or the one before it at the end, becomes current.
    void deleteFrame(int32_t frame);
    // Frame swapped with its neighbour one place earlier (delta -1) or later
    // (+1); the current frame stays the same frame.
    void moveFrame(int32_t frame, int delta);
    // Section index's transform in frame; refused when a value is not
    // finite. Changes nothing (no step) when matrix is the one held.
    void setTransform(int32_t index, int32_t frame, const HvaMatrix& matrix);

    // ---- The cube list of the current section ------------------------------
    const CubeList& cubes() const { return list(); }
    int32_t cubeCount() const { return static_cast<int32_t>(list().Cubes.size()); }
    // Changes whenever the current cube list may have changed (a change,
    // Undo, Redo, another section or project), so that a reader of the list
    // reads it again only then.
    uint64_t revision() const { return m_revision; }
    // Cube indexes are 0-based: 0..cubeCount() - 1.
    bool hasCube(int32_t index) const;
    const Cube& cube(int32_t index) const;
    // The last cube of the list whose box holds cell (x, y, z), drawing or
    // erasing: the cube that decides the cell. -1 when no cube holds it.
    int32_t lastCubeAt(int32_t x, int32_t y, int32_t z) const;
    // Whether the cube's corners lie inside the grid, minimum before maximum.
    bool fits(const Cube& cube) const;
    // Appends, replaces or removes (index 0..cubeCount() - 1) a cube as one undo
    // step, then builds. The first two throw CubeOutsideGrid (saying the grid's
    // size) when the cube does not fit; nothing changes then.
    void addCube(const Cube& cube);
    void replaceCube(int32_t index, const Cube& cube);
    void removeCube(int32_t index);
    // A copy of cube index inserted right after it, as one undo step.
    void duplicateCube(int32_t index);
    // Mirror Copy: cube index's mirror image across the middle of the grid
    // along axis (0 X, 1 Y, 2 Z; Y, the left and right of a vehicle, unless
    // told: y becomes sizeY() - 1 - y, the corners then ordered), same colour
    // and draw or erase, inserted right after it as one undo step. Throws
    // CubeChangeRefused when the image equals the cube (nothing changes).
    void mirrorCopyCube(int32_t index, int axis = 1);
    // Cube index swapped with its neighbour one place earlier (delta -1) or
    // later (+1), as one undo step; the order decides overlaps. Throws
    // std::out_of_range when either place is not in the list.
    void moveCube(int32_t index, int delta);
    // Replaces the project by one section of the document's first grid with
    // this list, without an undo step, and builds (New). The project no
    // longer remembers an import or motion frames.
    void setCubes(CubeList cubes);
    // Rasterises every section's list into its grid (allocating the cells
    // first when the project was opened for export only).
    void build();

    // ---- Import data ----------------------------------------------------------
    // What the first section was imported from (one entry), or nothing for a
    // first section made in Kvadrel.
    std::span<const ImportedSection> imported() const;
    // Whether any section was imported.
    bool isImported() const;
    // The game whose normals type the first imported section's file holds
    // (2 Tiberian Sun, 4 Red Alert 2): the exports' default for an imported
    // project. Nothing for a project made in Kvadrel or another type.
    std::optional<Game> importedGame() const;
    // The imported file's header and motion name; nothing without an import.
    const std::optional<ImportedFile>& importedFile() const { return m_file; }

    // ---- Undo ---------------------------------------------------------------
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // Puts back the list as it was before (after) the last change and builds.
    // Returns false when there was no step.
    bool undo() { return walk(HistoryWalk::Back); }
    bool redo() { return walk(HistoryWalk::Forward); }
    // What the next undo (redo) step is called ("Mirror Copy"); empty when
    // there is none.
    std::string_view nextStepName(HistoryWalk way) const;
    void clearHistory() { m_history.clear(); }
    const UndoHistory& history() const { return m_history; }

    // ---- Writing ------------------------------------------------------------
    // The project file's bytes, and their safe save to path (IoError).
    std::vector<uint8_t> projectBytes() const;
    void saveProject(const std::string& path) const;
    // Builds, stamps the game's normals type on every section and writes the
    // document into memory. Throws IoError when there is nothing to export,
    // VxlFailure when the writer stops. The normal bytes written are those of
    // normals (ExportNormals.h; Imported takes each section's imported
    // cells); the grids keep their own.
    std::vector<uint8_t> exportBytes(Game game, ExportNormals normals = {});
    // The same safely to path, without building first: the grid as it
    // stands, or, for a project opened for export, the cells composed from
    // the list. Throws IoError also when the file cannot be written (the
    // target is then untouched).
    void writeVxl(const std::string& path, Game game, ExportNormals normals = {});
    // The normal bytes an export for game with normals writes for section
    // index (exportNormalBytes, with the section's import data), one per cell
    // of its grid, without building or changing anything.
    std::vector<uint8_t> exportNormalBytes(int32_t index, Game game, ExportNormals normals) const;
    // The VXL file and, with a non-empty hvaPath, the motion file beside it
    // (motionBytes), written as one step: every byte of both is written
    // before either target is replaced, and neither changes when either
    // cannot be written (commitTogether). Throws as writeVxl does.
    void writeModel(const std::string& vxlPath, const std::string& hvaPath, Game game,
                    ExportNormals normals = {});
    // The motion file: every frame the project holds, each section at its
    // transform; without frames one frame, every section at the identity.
    // Its name field is name (cut to 15 bytes); an imported project writes
    // the imported motion file's name field instead, and a section whose
    // name is still the one it was imported with its imported name field,
    // all 16 bytes as read.
    void exportMotion(const std::string& path) const;
    std::vector<uint8_t> motionBytes(const std::string& name) const;

private:
    // What the project holds of each section beside the document's records
    // and grid.
    struct SectionContent {
        CubeList Cubes;
        std::shared_ptr<const ImportedSection> Imported;
        std::vector<HvaMatrix> Motion; // m_frames of them
    };

    // Every change of the current list passes here, so it counts as one.
    CubeList& list() {
        ++m_revision;
        return m_sections[static_cast<std::size_t>(m_current)].Cubes;
    }
    const CubeList& list() const { return m_sections[static_cast<std::size_t>(m_current)].Cubes; }
    void requireDocument() const;
    // Every section's normals type the game's, and the imported file's
    // header (palette, remap, magic) on the document's.
    void stampNormalsType(Game game);
    // Stamps the game and runs save with the normals the export writes and,
    // for a project opened for export, the first section's cells composed
    // from its list (nullptr otherwise).
    void writeDocument(Game game, ExportNormals normals,
                       const std::function<void(VxlCellSource*)>& save);
    void requireSection(int32_t index) const;
    // Every section in the document (the project must be loaded).
    void requireSections() const;
    void requireNewName(const std::string& name, int32_t except) const;
    void openSections(std::vector<ProjectSection> sections, uint32_t frames, int32_t current);
    // Puts sections in place of count sections from at on and makes current
    // the current one, building the sections put in.
    void placeSections(std::size_t at, std::size_t count,
                       const std::vector<ProjectSection>& sections, int32_t current);
    // The same as one undo step named name.
    void changeSections(const char* name, std::size_t at, std::size_t count,
                        std::vector<ProjectSection> sections, int32_t current);
    // One step of the history that way and what it changed put back.
    bool walk(HistoryWalk way);
    void walkSections(HistoryWalk way);
    // Every frame shown (one of identities without motion frames).
    std::vector<MotionFrame> shownFrameList() const;
    // Replaces count frames from at on by frames as one undo step named
    // name; current becomes the current frame. sectionBefore: the section
    // current before the command (undo makes it current again).
    void changeFrames(const char* name, std::size_t at, std::size_t count,
                      std::vector<MotionFrame> frames, int32_t current, int32_t sectionBefore);
    void placeFrames(std::size_t at, std::size_t count, const std::vector<MotionFrame>& frames,
                     uint32_t total, int32_t current);
    void walkMotion(HistoryWalk way);
    void changePlacement(const char* name, int32_t index, const SectionPlace& place);
    void requireFrame(int32_t frame) const;
    // The extension the project file carries: none, import data or sections.
    std::vector<uint8_t> extensionBytes() const;
    // Runs write while section from and every later one hold the normal
    // bytes the export writes.
    void withSectionNormals(std::size_t from, ExportNormals normals,
                            const std::function<void()>& write);
    // Throws std::out_of_range when there is no cube at index.
    void requireCube(int32_t index) const;
    // Records the change from before as one undo step named name and rebuilds.
    void change(const CubeList& before, std::string name);
    // Rebuilds the columns a change from before to the present list touched.
    void rebuildChanged(const CubeList& before);

    void applyImportedRecords();

    std::unique_ptr<VxlModel> m_document;
    std::vector<SectionContent> m_sections{1}; // at least one
    int32_t m_current = 0;
    uint64_t m_revision = 0;
    uint32_t m_frames = 0;
    int32_t m_frame = 0; // the current frame, 0..shownFrames() - 1
    SliceViews m_views = SliceViews::Skip;
    // The project file stores the sections (SectionsExtension.h): set once
    // the project holds sections a plain project file cannot describe.
    bool m_storeSections = false;
    bool m_cellsOnDemand = false;       // the first section has records but no cells yet
    std::optional<ImportedFile> m_file; // what an import kept of its files
    UndoHistory m_history;
};
