#pragma once

class EditorCore;

// What a slice view's paint event is to do.
enum class SliceViewPaint {
    Blank, // not editable: the whole box in the button-face colour
    Keep,  // no document loaded: the box keeps what it showed
    Paint, // paint the view's image, outline, frame and label
};

// The editor's side of painting a slice view: while editable, moves the
// cursor of the edited section to the last slice of every axis (so the next
// rebuild of a view starts at the far side), then says whether there is a
// loaded document to paint. Runs before each view is painted.
SliceViewPaint prepareSliceViewPaint(EditorCore& core);
