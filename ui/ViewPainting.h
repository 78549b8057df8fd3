#pragma once

#include "ViewNavigation.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>

class SliceView;
struct SliceViewport;
struct ViewOutline;

// The colours a slice view is painted with: palette entries 0..256 as QRgb.
using ViewColours = std::array<QRgb, 257>;

// Frame around a slice view's image and background of its direction label.
inline constexpr QRgb kViewFrameColour = qRgb(98, 137, 224);
// Border of a box-outline cell (or the whole cell at zoom 1).
inline constexpr QRgb kOutlineBorderColour = qRgb(255, 0, 0);

// The direction label of a view number 0..5, each beginning with a space.
QString directionName(int viewNumber);

// Paints one slice view into target, which has the size of its paint box:
// button-face margins around the image, one Zoom x Zoom cell per image pixel
// at the viewport's offset (cut at the box's right and bottom), the outline
// cells of the box filled with entry 255 inside a red border (one red pixel at
// zoom 1), the frame from (0, 0) to the image's far corner and the direction
// label in white on the frame colour at the top-right corner.
//
// Where the frame goes. OnImageEdge: from (0, 0) to the image's far corner,
// on the image's outermost pixels at offset 0. ClearOfCells: the same at
// zoom 2 and more (where it takes one pixel of a cell), but at zoom 1, where
// a pixel is a whole cell, one pixel outside the image on every side, so
// that it hides no cell.
enum class ViewFrame { OnImageEdge, ClearOfCells };

// How the box outline is drawn. Filled: each outline cell in entry 255
// inside a red border, as above. ShowCells (a selected cube in Edit Mode):
// every cell keeps its own colour, and the box is framed by a line one pixel
// outside its cells, white and black in turns of kOutlineDash pixels so that
// it shows on every colour and is not taken for a cell of the house colours.
enum class OutlineLook { Filled, ShowCells };
inline constexpr int kOutlineDash = 2;
inline constexpr QRgb kOutlineDashLight = qRgb(255, 255, 255);
inline constexpr QRgb kOutlineDashDark = qRgb(0, 0, 0);

// The caller decides whether to paint at all (the editor must be editable and
// the document loaded) and has already moved the section's cursor.
void paintView(QImage& target, const SliceView& view, const SliceViewport& viewport,
               const ViewOutline& outline, const ViewColours& colours, QColor buttonFace,
               const QFont& font, ViewFrame frame = ViewFrame::OnImageEdge,
               OutlineLook look = OutlineLook::Filled);

// The whole box in the button-face colour (the editor is not editable).
void paintBlankView(QImage& target, QColor buttonFace);

// The sign that part of the image lies outside the box (ScrollThumbs,
// ViewNavigation.h): each thumb a strip kScrollThumbWidth pixels wide along
// the box's bottom or right edge, in the frame colour laid over the cells at
// kScrollThumbAlpha so that they still show through. Nothing when there is no
// thumb.
inline constexpr int kScrollThumbWidth = 4;
inline constexpr int kScrollThumbAlpha = 170;
void paintScrollThumbs(QImage& target, const ScrollThumbs& thumbs);

// While a view shows a slice other than its outermost one: " Slice X:12"
// (the view's axis and the cell index) in white on the frame colour at the
// box's bottom-right corner.
void paintSliceLabel(QImage& target, int view, int slice, const QFont& font);
