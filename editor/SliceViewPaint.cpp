/*
 * Chooses what a slice view's paint does; once the core is editable it also sets the section's
 * cursor from the grid sizes, even when the answer is Keep.
 */
#include "SliceViewPaint.h"

#include "EditorCore.h"

SliceViewPaint prepareSliceViewPaint(EditorCore& core) {
    if (!core.IsEditable) {
        return SliceViewPaint::Blank;
    }
    TVoxelSection& section = *core.CurrentSection;
    section.SetX(section.Tailer.XSize);
    section.SetY(section.Tailer.YSize);
    section.SetZ(section.Tailer.ZSize);
    if (!core.Voxel || !core.Voxel->IsLoaded()) {
        return SliceViewPaint::Keep;
    }
    return SliceViewPaint::Paint;
}
