#pragma once

// The Sections menu over VoxelProject's section commands: each asks what it
// needs through EditorDialogs::askSection, is one undo step, shows a refusal
// (SectionChangeRefused) as a warning, and afterwards the views, the box, the
// cube list and the preview show the project's current section in Cube
// Mode. Nothing happens while not editable.

#include <cstdint>

class EditorCore;

class SectionCommands {
public:
    explicit SectionCommands(EditorCore& core) : m_core(core) {}

    // New Section: a name and size, the current section's size offered.
    void newSection();
    // A copy of the current section after it, under a new name ("NAME copy"
    // proposed).
    void duplicateSection();
    // Deletes the current section (not the last one).
    void deleteSection();
    void renameSection();
    // The current section one place earlier (delta -1) or later (+1).
    void moveSection(int delta);
    // A new size for the current section; its cubes stay where they are.
    void resizeSection();
    // Makes section index (0-based) current; not an undo step. Anything
    // else keeps the current section. Edit Mode stays, on the new section's
    // first cube, where it has cubes.
    void selectSection(int32_t index);
    // The section delta places from the current one, when there is one.
    void stepSection(int delta);
    // Sections > "Placement...": the current section's scale and bounds by the placement dialog,
    // shown in the preview as its values change; one step when OK accepts values other than the
    // held ones, none when cancelled.
    void editPlacement();
    // "Sit on the Ground" for the current section.
    void sitOnGround();

private:
    EditorCore& m_core;
};
