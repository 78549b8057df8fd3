// The Sections menu: the project's section commands with their dialogs, and
// the editor shown on the current section after each of them, its undo and
// its redo.

#include "EditorCore.h"
#include "NeighbourSwap.h"

#include <SliceView.h>

#include <algorithm>

namespace {

// The section dialog's request for the current section.
SectionDialogRequest sectionRequest(const char* title, const VoxelProject& project) {
    // The name and sizes are the current ones. Besides filling the dialog, they serve
    // renameSection() and resizeSection() as the values an answer is compared with.
    SectionDialogRequest request;
    request.Title = title;
    request.Name = project.sections().sectionName(project.sections().currentSection());
    request.SizeX = project.sizeX();
    request.SizeY = project.sizeY();
    request.SizeZ = project.sizeZ();
    return request;
}

} // namespace

// The common path of the commands that alter sections: change runs through storeChange() inside
// runCommand(), and the display follows only when storeChange() returns true. The check for an
// editable, loaded project is made here as well because deleteSection() and moveSection() do not
// make it themselves.
void EditorCore::changeSections(const std::function<void()>& change) {
    runCommand([&] {
        if (!m_editable || !m_project.loaded())
            return;
        if (storeChange(change))
            showCurrentSection();
    });
}

void EditorCore::pointAtCurrentSection() {
    pointAtFirstSection();
    VoxelSection& section = *m_currentSection;
    // A section placed by a command or an open has fresh views (or none when
    // the project was not opened with them: New), which look along their
    // axes the other way. They take the look and the home position the views
    // of a loaded project have; views the editor has shown keep their zoom.
    if (std::any_of(section.Views.begin(), section.Views.end(),
                    [](const auto& view) { return view == nullptr; }))
        section.createViews();
    // One view with an even direction number is enough to put all the section's viewports back to
    // the home position, while setDir(1) is applied only to the views that are even themselves.
    bool fresh = false;
    for (auto& view : section.Views)
        fresh = fresh || (view->directionNumber() & 1) == 0;
    if (fresh) {
        for (SliceViewport& viewport : section.Viewport)
            viewport = SliceViewport{0, 0, kDefaultViewZoom};
        for (auto& view : section.Views)
            if ((view->directionNumber() & 1) == 0)
                view->setDir(1);
    }
    // Done for views already shown too, since a resize also comes through here and leaves the
    // section with other sizes.
    ViewNavigation::cursorToLastCells(section);
}

// The remembered pointer place and a running drag belong to the grid shown before, so they are
// dropped before everything is redrawn. The section is pointed at first because the later steps
// work on the current one.
void EditorCore::showCurrentSection() {
    pointAtCurrentSection();
    m_pointer.m_pointerPlace.reset();
    m_box.endDrag();
    leaveForCubeMode();
    m_box.resetPointers();
    refreshAll();
}

// Tries base cut to kMaxSectionName, then base followed by 2, 3 and so on until no section has the
// name. An empty base goes straight to the numbered names. The search ends because the project has
// a finite number of sections.
std::string EditorCore::unusedSectionName(const std::string& base) const {
    const auto used = [this](const std::string& name) {
        for (int32_t n = 0; n < m_project.sections().sectionCount(); ++n)
            if (m_project.sections().sectionName(n) == name)
                return true;
        return false;
    };
    const std::string cut = base.substr(0, kMaxSectionName);
    if (!cut.empty() && !used(cut))
        return cut;
    for (int number = 2;; ++number) {
        const std::string suffix = " " + std::to_string(number);
        // base gives up as many characters as the suffix needs, so the number is kept whole: if
        // the limit were 10, " 12" would leave 7 characters of base. The min() stops the unsigned
        // subtraction from wrapping if the suffix were longer than the limit.
        const std::string name =
            base.substr(0, kMaxSectionName - std::min(suffix.size(), kMaxSectionName)) + suffix;
        if (!used(name))
            return name;
    }
}

void SectionCommands::newSection() {
    if (!m_core.m_editable || !m_core.m_project.loaded())
        return;
    SectionDialogRequest request = sectionRequest("New Section", m_core.m_project);
    request.AskName = request.AskSize = true;
    // With three sections the proposal is "Section 4"; if a section already has that name, it
    // becomes "Section 4 2".
    request.Name = m_core.unusedSectionName(
        "Section " + std::to_string(m_core.m_project.sections().sectionCount() + 1));
    const std::optional<SectionDialogAnswer> answer = m_core.m_dialogs.askSection(request);
    if (answer)
        m_core.changeSections([&] {
            m_core.m_project.sections().newSection(answer->Name, answer->SizeX, answer->SizeY,
                                                   answer->SizeZ);
        });
}

void SectionCommands::duplicateSection() {
    if (!m_core.m_editable || !m_core.m_project.loaded())
        return;
    SectionDialogRequest request = sectionRequest("Duplicate Section", m_core.m_project);
    request.AskName = true;
    // "NAME copy", the name cut so that the word fits.
    const std::string copy = " copy";
    // A short name such as "Roof" gives "Roof copy", and "Roof copy 2" when that is taken too.
    request.Name =
        m_core.unusedSectionName(request.Name.substr(0, kMaxSectionName - copy.size()) + copy);
    const std::optional<SectionDialogAnswer> answer = m_core.m_dialogs.askSection(request);
    if (answer)
        m_core.changeSections([&] {
            m_core.m_project.sections().duplicateSection(
                m_core.m_project.sections().currentSection(), answer->Name);
        });
}

void SectionCommands::deleteSection() {
    // Asks nothing, so it has no checks of its own; the current index is read only once
    // changeSections() has found the project editable and loaded.
    m_core.changeSections([&] {
        m_core.m_project.sections().deleteSection(m_core.m_project.sections().currentSection());
    });
}

void SectionCommands::renameSection() {
    if (!m_core.m_editable || !m_core.m_project.loaded())
        return;
    SectionDialogRequest request = sectionRequest("Rename Section", m_core.m_project);
    request.AskName = true;
    const std::optional<SectionDialogAnswer> answer = m_core.m_dialogs.askSection(request);
    // Confirming the dialog with the same name stops here, so it does not become an undo step.
    if (answer && answer->Name != request.Name)
        m_core.changeSections([&] {
            m_core.m_project.sections().renameSection(m_core.m_project.sections().currentSection(),
                                                      answer->Name);
        });
}

void SectionCommands::moveSection(int delta) {
    const ProjectSections& sections = m_core.m_project.sections();
    // Tested before changeSections(), so a section with no neighbour on that side leaves no undo
    // step. With three sections and index 2 current, a delta of 1 has nowhere to go.
    if (!canSwapWithNeighbour(sections.currentSection(), delta, sections.sectionCount()))
        return;
    m_core.changeSections([&] {
        m_core.m_project.sections().moveSection(m_core.m_project.sections().currentSection(),
                                                delta);
    });
}

void SectionCommands::resizeSection() {
    if (!m_core.m_editable || !m_core.m_project.loaded())
        return;
    SectionDialogRequest request = sectionRequest("Resize Section", m_core.m_project);
    request.AskSize = request.ShowCurrentSize = true;
    const std::optional<SectionDialogAnswer> answer = m_core.m_dialogs.askSection(request);
    // request still holds the sizes the dialog opened with; only an answer that differs on at
    // least one axis goes on to the resize.
    if (!answer || (answer->SizeX == request.SizeX && answer->SizeY == request.SizeY &&
                    answer->SizeZ == request.SizeZ))
        return;
    m_core.changeSections([&] {
        m_core.m_project.sections().resizeSection(m_core.m_project.sections().currentSection(),
                                                  answer->SizeX, answer->SizeY, answer->SizeZ);
    });
}

// Runs through runCommand() but not storeChange(), as choosing a section is not an edit to undo.
// An index out of range, or that of the current section, changes nothing, and stepSection() relies
// on this.
void SectionCommands::selectSection(int32_t index) {
    m_core.runCommand([&] {
        if (!m_core.m_editable || !m_core.m_project.loaded() || index < 0 ||
            index >= m_core.m_project.sections().sectionCount() ||
            index == m_core.m_project.sections().currentSection())
            return;
        // Remembered now because showCurrentSection() below calls leaveForCubeMode(), after which
        // m_mode no longer tells whether the user was editing.
        const bool editing = m_core.m_mode == EditorMode::Edit;
        m_core.m_project.sections().selectSection(index);
        // Another grid: its views start at their outermost slices.
        for (int view = 0; view < kSliceViews; ++view)
            m_core.m_navigation.resetSlice(view);
        m_core.showCurrentSection();
        // Edit Mode stays where there is a cube to edit: the first is selected.
        if (editing && m_core.m_project.cubeCount() > 0) {
            m_core.m_mode = EditorMode::Edit;
            m_core.showSelectedCube(0);
        }
    });
}

void SectionCommands::stepSection(int delta) {
    // No wrapping round: from the first section a delta of -1 gives index -1, which
    // selectSection() ignores.
    selectSection(m_core.m_project.sections().currentSection() + delta);
}
