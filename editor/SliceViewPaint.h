#pragma once

// What a slice view's paint event is to do (EditorCore::prepareViewPaint).
enum class SliceViewPaint {
    Blank, // not editable: the whole box in the button-face colour
    Keep,  // no document loaded: the box keeps what it showed
    Paint, // paint the view's image, outline, frame and label
};
