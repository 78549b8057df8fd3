/*
 * Turns the bytes of a project file into a VoxelProject standing on the built-in template.
 * readProject parses the bytes or throws, and both project functions call it first, so refused
 * bytes fail before a template is decoded. projectFromBytes then lets open() build everything,
 * while projectForExport moves a one-section project's fields in by hand and leaves its cells to
 * be composed during writing. The template document itself is handed over through a callback,
 * which lets one function serve both template sources.
 */
#include "ProjectLoading.h"

#include "ModelFileKind.h"
#include "TempFile.h"
#include "VoxelProject.h"

#include <Errors.h>
#include <TemplateVxl.h>

#include <utility>

namespace {

// A sentence as a clause in brackets: its first letter small (when the
// second is small too) and without its full stop.
std::string asClause(std::string sentence) {
    if (!sentence.empty() && sentence.back() == '.')
        sentence.pop_back();
    // A capital second letter keeps the first as it is: "XSize is 0." becomes "XSize is 0", while
    // "Count is negative." becomes "count is negative".
    if (sentence.size() > 1 && sentence[0] >= 'A' && sentence[0] <= 'Z' &&
        !(sentence[1] >= 'A' && sentence[1] <= 'Z'))
        sentence[0] = char(sentence[0] - 'A' + 'a');
    return sentence;
}

} // namespace

ProjectFileContents readProject(std::span<const uint8_t> bytes, const std::string& path) {
    ProjectFileContents contents;
    std::string problem;
    // Asked before parsing, so that a model gets its own message instead of whatever the project
    // checks would trip over first.
    if (modelFileKind(bytes) != ModelFileKind::NoModel)
        throw FileRefused(path + " is a voxel model, not a project");
    if (!readProjectFile(bytes.data(), bytes.size(), contents, problem))
        throw FileRefused(path + " is not a Kvadrel project (" + asClause(problem) + ")");
    return contents;
}

namespace {

// The template decoded into a new document, checked.
std::unique_ptr<VxlModel> decodedTemplate(const std::function<VxlResult(VxlModel&)>& load) {
    auto document = std::make_unique<VxlModel>();
    const VxlResult loaded = load(*document);
    if (loaded.DebugFailure)
        throw VxlFailure(loaded.ErrorText);
    if (!document->isLoaded() || document->Sections.empty())
        throw IoError("The built-in template could not be loaded");
    return document;
}

} // namespace

void useTemplateDocument(TemplateSource source,
                         const std::function<void(std::unique_ptr<VxlModel>)>& use) {
    if (source == TemplateSource::TemporaryFile) {
        loadTemplateFile([&](const std::string& file) {
            use(decodedTemplate([&](VxlModel& document) { return document.loadFromFile(file); }));
        });
        return;
    }
    use(decodedTemplate([](VxlModel& document) {
        const std::span<const uint8_t> bytes = templateVxl();
        return document.loadFromBytes(bytes.data(), bytes.size(), "template.vxl");
    }));
}

std::unique_ptr<VxlModel> templateDocument(TemplateSource source) {
    std::unique_ptr<VxlModel> document;
    // Capturing the local by reference works because use is called before useTemplateDocument
    // returns.
    useTemplateDocument(source,
                        [&](std::unique_ptr<VxlModel> loaded) { document = std::move(loaded); });
    return document;
}

VoxelProject projectFromBytes(std::span<const uint8_t> bytes, const std::string& path) {
    ProjectFileContents contents = readProject(bytes, path);
    VoxelProject project;
    project.open(templateDocument(), std::move(contents), SliceViews::Skip);
    return project;
}

VoxelProject projectForExport(std::span<const uint8_t> bytes, const std::string& path) {
    ProjectFileContents contents = readProject(bytes, path);
    VoxelProject project;
    std::unique_ptr<VxlModel> document = templateDocument();
    // The sizes are read here, ahead of both branches, because open() below is given contents by
    // move.
    document->Sections.front()->sizeWithoutCells(contents.XSize, contents.YSize, contents.ZSize);
    if (!contents.Sections.empty()) {
        // Several sections (or stored records): every grid is built.
        project.open(std::move(document), std::move(contents), SliceViews::Skip);
        return project;
    }
    project.m_document = std::move(document);
    project.m_file = contents.File;
    project.list() = std::move(contents.Project);
    // Without import data the section's Imported pointer is left alone.
    if (!contents.Imported.empty())
        project.m_sections.front().Imported =
            std::make_shared<const ImportedSection>(std::move(contents.Imported.front()));
    project.applyImportedRecords();
    // writeDocument reads this flag to take the columns from the cube list instead of the grid.
    project.m_cellsOnDemand = true;
    return project;
}
