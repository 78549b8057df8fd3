#pragma once

// The project: the cube list, the grid it is built on and the VXL document
// built from them, with the undo history of the list. The editor, the
// command-line tool and the fuzzers all work through it.
//
// Invariants:
// - Every cube of the list lies inside the grid of the first section, so
//   building never fails; every change is checked before it is made.
// - Each change of the list through addCube, replaceCube and removeCube is
//   one undo step and rebuilds the grid; undo and redo rebuild it too. Only
//   the columns under the cubes that changed are rebuilt; the grid always
//   equals a full build of the list.
// - The document is not loaded and has no section until a template or a
//   VXL file has been loaded into it.

#include "Cube.h"
#include "ExportNormals.h"
#include "ProjectErrors.h"
#include "ProjectFile.h"
#include "UndoHistory.h"

#include <NormalTables.h>
#include <Voxel.h>

#include <cstdint>
#include <functional>
#include <memory>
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
    static std::unique_ptr<TVoxel> templateDocument(TemplateSource source = TemplateSource::Memory);
    // The same, handing the document to use; a temporary file still exists
    // while use runs (New shows the template then).
    static void useTemplateDocument(TemplateSource source,
                                    const std::function<void(std::unique_ptr<TVoxel>)>& use);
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
    // type. The history is emptied.
    void open(std::unique_ptr<TVoxel> document, ProjectFileContents contents, SliceViews views);
    // Makes document (a templateDocument) the project's as it stands, for New
    // to size; the cube list and history stay until New replaces them.
    void useDocument(std::unique_ptr<TVoxel> document);

    // ---- The document -------------------------------------------------------
    // The editor loads VXL files straight into it (New, Open of a VXL file);
    // whoever changes the grid's size keeps the cube list inside it.
    TVoxel& document() { return *m_document; }
    const TVoxel& document() const { return *m_document; }
    // A loaded document with at least one section: something to export.
    bool loaded() const;
    // The first section, which the cubes are built into; nullptr without one.
    TVoxelSection* section();
    const TVoxelSection* section() const;
    int32_t sizeX() const;
    int32_t sizeY() const;
    int32_t sizeZ() const;

    // ---- The cube list ------------------------------------------------------
    const TSVXL& cubes() const { return m_cubes; }
    int32_t cubeCount() const { return static_cast<int32_t>(m_cubes.Cubes.size()); }
    // Cube indexes are 0-based: 0..cubeCount() - 1.
    bool hasCube(int32_t index) const;
    const TCube& cube(int32_t index) const;
    // The last cube of the list whose box holds cell (x, y, z), drawing or
    // erasing: the cube that decides the cell. -1 when no cube holds it.
    int32_t lastCubeAt(int32_t x, int32_t y, int32_t z) const;
    // Whether the cube's corners lie inside the grid, minimum before maximum.
    bool fits(const TCube& cube) const;
    // Appends, replaces or removes (index 0..cubeCount() - 1) a cube as one undo
    // step, then builds. The first two throw CubeOutsideGrid (saying the grid's
    // size) when the cube does not fit; nothing changes then.
    void addCube(const TCube& cube);
    void replaceCube(int32_t index, const TCube& cube);
    void removeCube(int32_t index);
    // A copy of cube index inserted right after it, as one undo step.
    void duplicateCube(int32_t index);
    // Mirror Copy: cube index's mirror image across the middle of the grid
    // along Y (the left and right of a vehicle: y becomes sizeY() - 1 - y,
    // the corners then ordered), same colour and draw or erase, inserted
    // right after it as one undo step. Throws CubeChangeRefused when the
    // image equals the cube (nothing changes).
    void mirrorCopyCube(int32_t index);
    // Cube index swapped with its neighbour one place earlier (delta -1) or
    // later (+1), as one undo step; the order decides overlaps. Throws
    // std::out_of_range when either place is not in the list.
    void moveCube(int32_t index, int delta);
    // Replaces the list without an undo step and builds (New). The project no
    // longer remembers an import.
    void setCubes(TSVXL cubes);
    // Rasterises the list into the first section (allocating its cells first
    // when the project was opened for export only).
    void build();

    // ---- Import data ----------------------------------------------------------
    // The sections the project was imported from; the first is the one the
    // cubes build. Empty for a project made from scratch.
    const std::vector<ImportedSection>& imported() const { return m_imported; }
    bool isImported() const { return !m_imported.empty(); }

    // ---- Undo ---------------------------------------------------------------
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // Puts back the list as it was before (after) the last change and builds.
    // Returns false when there was no step.
    bool undo();
    bool redo();
    void clearHistory() { m_history.clear(); }
    const UndoHistory& history() const { return m_history; }

    // ---- Writing ------------------------------------------------------------
    // The project file's bytes, and their safe save to path (IoError).
    std::vector<uint8_t> projectBytes() const;
    void saveProject(const std::string& path) const;
    // Builds, stamps the game's normals type on the first section and writes
    // the document into memory. Throws IoError when there is nothing to
    // export, VxlFailure when the writer stops. The normal bytes written are
    // those of normals (ExportNormals.h; Imported takes the first imported
    // section's cells); the grid keeps its own.
    std::vector<uint8_t> exportBytes(Game game, ExportNormals normals = {});
    // The same safely to path, without building first: the grid as it
    // stands, or, for a project opened for export, the cells composed from
    // the list. Throws IoError also when the file cannot be written (the
    // target is then untouched).
    void writeVxl(const std::string& path, Game game, ExportNormals normals = {});
    // The motion file: one frame, every section at the identity transform.
    void exportMotion(const std::string& path) const;

private:
    void requireDocument() const;
    // Throws std::out_of_range when there is no cube at index.
    void requireCube(int32_t index) const;
    void change(const TSVXL& before);
    // Rebuilds the columns a change from before to the present list touched.
    void rebuildChanged(const TSVXL& before);

    void applyImportedRecords();
    // The imported section an export with these normals keeps normals of.
    const ImportedSection* importedFor(const ExportNormals& normals) const;

    std::unique_ptr<TVoxel> m_document;
    TSVXL m_cubes;
    std::vector<ImportedSection> m_imported;
    bool m_cellsOnDemand = false; // the first section has records but no cells yet
    UndoHistory m_history;
};
