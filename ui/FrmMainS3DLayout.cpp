// The main window's component tree: the menus, the tool panel and the four
// views, with the controls' names, captions, hints and places.

#include "FrmMainS3D.h"

#include "CubeSwatches.h"
#include "PaintBox.h"
#include "PalettePainting.h"
#include "PaletteToolTip.h"
#include "QtEditorDialogs.h"
#include "RecentMenu.h"
#include "SliceViewInput.h"
#include "SliceViewPaint.h"
#include "StepBoxFocus.h"
#include "ViewLayout.h"
#include "ViewPainting.h"
#include "WidgetBackground.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The starting width only: buildViews hands it to Splitter2, and the user can drag the column to
// another width.
constexpr int kToolPanelWidth = 160;
constexpr int kCaptionLabelHeight = 13;

// parent may be null, as for ToolPanel, which gets its parent when buildViews adds it to
// Splitter2.
QFrame* plainPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// A tool button; its hint, down state and click come from the command table.
QToolButton* toolButton(QWidget* parent, const char* name, const QRect& place,
                        const char* icon = nullptr) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, so using a tool does not take the keys from
    // the window.
    button->setFocusPolicy(Qt::NoFocus);
    // Without an icon the button shows the text its caller sets, such as "R" or "2x".
    if (icon != nullptr) {
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setIconSize(QSize(16, 16));
    }
    return button;
}

QLabel* captionLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAutoFillBackground(true);
    // The constant is a lower bound: a font 11 pixels high gives a 13 pixel label, one 16 pixels
    // high gives 16, so that larger fonts are not cut off.
    label->setFixedHeight(std::max(kCaptionLabelHeight, label->fontMetrics().height()));
    return label;
}

} // namespace

// The panels come first because the four build calls at the end use them as parents. buildViews
// needs ToolPanel too, so it must run after this method.
void TFrmMainS3D::buildToolPanel() {
    // The tool column keeps the button face; only the view panels take the
    // palette's background.
    ToolPanel = plainPanel(nullptr, "ToolPanel");
    ToolPanel->setAutoFillBackground(true);
    setBackground(ToolPanel, QApplication::palette().color(QPalette::Button));
    ToolPanel->setMinimumWidth(0);
    auto* column = new QVBoxLayout(ToolPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    lblrot = captionLabel(ToolPanel, "lblrot", " 3D Controls");
    PnlRot = plainPanel(ToolPanel, "PnlRot");
    PnlRot->setFixedHeight(51);
    // The window's eventFilter sees this panel's events before the panel does.
    PnlRot->installEventFilter(this);
    lbltools = captionLabel(ToolPanel, "lbltools", "Tools");
    pnltools = plainPanel(ToolPanel, "pnltools");
    pnltools->setFixedHeight(147);
    lblPalette = captionLabel(ToolPanel, "lblPalette", " Palette > Colours");
    cnvPalette = new PaintBox(QStringLiteral("cnvPalette"), ToolPanel);
    // Without tracking, Qt reports mouse moves only while a button is held down.
    cnvPalette->setMouseTracking(false);
    pnlPalette = plainPanel(ToolPanel, "pnlPalette");
    pnlPalette->setFixedHeight(21);
    // The list's order is the order from top to bottom. Only cnvPalette has a stretch, so it takes
    // the height the fixed parts leave: with captions of 13 pixels these need 3 * 13 + 51 + 147 +
    // 21 = 258, and a column of 400 leaves 142 for the palette.
    for (QWidget* part : std::initializer_list<QWidget*>{lblrot, PnlRot, lbltools, pnltools,
                                                         lblPalette, cnvPalette, pnlPalette}) {
        column->addWidget(part, part == cnvPalette ? 1 : 0);
    }
    buildRotationControls();
    buildTools();
    buildActiveColour();
    buildMagnifierPanel();
}

// PnlRot: the mode button, the magnifier button, the four rotate buttons and
// the step field.
void TFrmMainS3D::buildRotationControls() {
    // The row is placed by hand, each button starting where the one before ends: 3 + 23 = 26, 26 +
    // 23 = 49, and so on. Changing a width means moving all the buttons to its right.
    SpeedButton1 = toolButton(PnlRot, "SpeedButton1", QRect(3, 2, 23, 22));
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    SpeedButton1->setText(QStringLiteral("R"));
    SpeedButton14 =
        toolButton(PnlRot, "SpeedButton14", QRect(26, 2, 23, 22), ":/icons/magnify.svg");
    btn3DRotateX =
        toolButton(PnlRot, "btn3DRotateX", QRect(49, 2, 23, 22), ":/icons/rotate-down.svg");
    btn3DRotateX2 =
        toolButton(PnlRot, "btn3DRotateX2", QRect(72, 2, 24, 22), ":/icons/rotate-up.svg");
    btn3DRotateY2 =
        toolButton(PnlRot, "btn3DRotateY2", QRect(96, 2, 23, 22), ":/icons/rotate-left.svg");
    btn3DRotateY =
        toolButton(PnlRot, "btn3DRotateY", QRect(119, 2, 23, 22), ":/icons/rotate-right.svg");
    spin3Djmp = new QSpinBox(PnlRot);
    spin3Djmp->setObjectName(QStringLiteral("spin3Djmp"));
    spin3Djmp->setGeometry(3, 26, 37, 22);
    // The lower bound keeps the step from being zero, and the upper one agrees with the two
    // characters the editor accepts below.
    spin3Djmp->setRange(1, 99);
    spin3Djmp->setValue(10);
    spin3Djmp->setToolTip(QStringLiteral("Rotate Step Size"));
    spin3Djmp->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // The spin box has no public call for the length of its text, so its inner line edit is looked
    // up. Qt creates that child together with the box, so the result is not null.
    spin3Djmp->findChild<QLineEdit*>()->setMaxLength(2);
    // A press on the digits goes to the inner line edit and one on the arrows to the spin box, so
    // both are filtered.
    spin3Djmp->findChild<QLineEdit*>()->installEventFilter(this);
    spin3Djmp->installEventFilter(this);
    {
        // palette() gives a copy, so the changed colours take effect only when they are set back.
        // The field's base takes the button colour to match the panel around it.
        QPalette colours = spin3Djmp->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Button));
        spin3Djmp->setPalette(colours);
    }
}

// pnltools: the two radio pairs, the cube list, the Delete Cube button and
// the section list.
void TFrmMainS3D::buildTools() {
    SpeedButton2 =
        toolButton(pnltools, "SpeedButton2", QRect(8, 8, 23, 22), ":/icons/cube-mode.svg");
    SpeedButton3 =
        toolButton(pnltools, "SpeedButton3", QRect(34, 8, 23, 22), ":/icons/edit-mode.svg");
    SpeedButton4 = toolButton(pnltools, "SpeedButton4", QRect(8, 34, 23, 22), ":/icons/draw.svg");
    SpeedButton5 = toolButton(pnltools, "SpeedButton5", QRect(34, 34, 23, 22), ":/icons/erase.svg");
    // toolButton makes flat buttons that rise under the mouse; these four keep a visible frame all
    // the time.
    for (QToolButton* button : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) {
        button->setAutoRaise(false);
    }
    ComboBox1 = new QComboBox(pnltools);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // 21 pixels is the least height; a style or font that asks for more gets it, and the controls
    // below move down with it.
    ComboBox1->setGeometry(8, 72, 145, std::max(21, ComboBox1->sizeHint().height()));
    ComboBox1->setEditable(false);
    // QRect::bottom() is y + height - 1. A list 21 pixels high ends at 92 and the button starts at
    // 95; one of 26 ends at 97 and the button starts at 100. The list's geometry must therefore be
    // set first.
    SpeedButton6 =
        toolButton(pnltools, "SpeedButton6", QRect(8, ComboBox1->geometry().bottom() + 3, 23, 22),
                   ":/icons/delete-cube.svg");
    SpeedButton6->setAutoRaise(false);
    // Shown while the project has several sections; choosing one makes it
    // current.
    SectionList = new QComboBox(pnltools);
    SectionList->setObjectName(QStringLiteral("SectionList"));
    // It starts 3 pixels after SpeedButton6 (8 + 23 + 3 = 34) and ends level with ComboBox1 on the
    // right: 34 + 119 = 8 + 145 = 153.
    SectionList->setGeometry(34, SpeedButton6->y(), 119, ComboBox1->height());
    SectionList->setEditable(false);
    SectionList->setToolTip(QStringLiteral("Section"));
    SectionList->hide();
}

// pnlPalette: the active colour's swatch and number.
void TFrmMainS3D::buildActiveColour() {
    pnlActiveColour = new QFrame(pnlPalette);
    pnlActiveColour->setObjectName(QStringLiteral("pnlActiveColour"));
    pnlActiveColour->setGeometry(2, 2, 33, 17);
    pnlActiveColour->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without the fill the frame would let the panel show through instead of its own background
    // colour.
    pnlActiveColour->setAutoFillBackground(true);
    lblActiveColour = new QLabel(QStringLiteral("-"), pnlPalette);
    lblActiveColour->setObjectName(QStringLiteral("lblActiveColour"));
    lblActiveColour->move(40, 2);
    lblActiveColour->setMinimumWidth(110);
    lblActiveColour->setFixedHeight(17);
}

// Panel6: the magnification buttons, hidden until SpeedButton14 shows it.
void TFrmMainS3D::buildMagnifierPanel() {
    // Panel6 is a child of ToolPanel but is not added to the column's layout, so it can lie over
    // the other controls and takes no room from them.
    Panel6 = plainPanel(ToolPanel, "Panel6");
    Panel6->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel6->setAutoFillBackground(true);
    // The height fits the buttons exactly: the last one starts at 48 and is 23 high, which ends at
    // 71.
    Panel6->resize(24, 71);
    SpeedButton15 = toolButton(Panel6, "SpeedButton15", QRect(0, 0, 23, 22));
    SpeedButton15->setText(QStringLiteral("1x"));
    SpeedButton16 = toolButton(Panel6, "SpeedButton16", QRect(0, 24, 23, 22));
    SpeedButton16->setText(QStringLiteral("2x"));
    SpeedButton17 = toolButton(Panel6, "SpeedButton17", QRect(0, 48, 23, 23));
    SpeedButton17->setText(QStringLiteral("4x"));
    Panel6->hide();
}

// ToolPanel and both popup menus must exist by now. The tree is built from the leaves up:
// Splitter3 and Splitter4 each stack two views, Splitter1 sets these stacks side by side, and
// Splitter2 puts the tool column before them. Panels, boxes and splitters start without a parent
// and get one when they are added; Splitter2, the root, still has none at the end.
void TFrmMainS3D::buildViews() {
    auto viewPanel = [](const char* name) {
        auto* panel = new QFrame;
        panel->setObjectName(QString::fromLatin1(name));
        panel->setFrameShape(QFrame::NoFrame);
        panel->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        return panel;
    };
    auto splitter = [](Qt::Orientation orientation, const char* name, int handle) {
        auto* s = new QSplitter(orientation);
        s->setObjectName(QString::fromLatin1(name));
        s->setHandleWidth(handle);
        // Dragging a handle stops at a child's minimum size instead of folding the child away.
        s->setChildrenCollapsible(false);
        // The children are resized while the handle is being dragged, not just when it is let go.
        s->setOpaqueResize(true);
        return s;
    };

    View0 = new PaintBox(QStringLiteral("View0"));
    View1 = new PaintBox(QStringLiteral("View1"));
    View2 = new PaintBox(QStringLiteral("View2"));
    View3 = new PaintBox(QStringLiteral("View3"));
    View0->popupMenu = menu("popup3dview");
    // These three boxes share one menu, while View0 has its own.
    for (PaintBox* box : {View1, View2, View3}) {
        box->popupMenu = menu("PopupMenu1");
    }

    LeftViews = viewPanel("LeftViews");
    Splitter3 = splitter(Qt::Vertical, "Splitter3", 3);
    Splitter3->addWidget(View0);
    Splitter3->addWidget(View2);
    LeftViews->layout()->addWidget(Splitter3);

    RightViews = viewPanel("RightViews");
    Splitter4 = splitter(Qt::Vertical, "Splitter4", 3);
    Splitter4->addWidget(View1);
    Splitter4->addWidget(View3);
    RightViews->layout()->addWidget(Splitter4);

    Splitter1 = splitter(Qt::Horizontal, "Splitter1", 3);
    Splitter1->addWidget(LeftViews);
    Splitter1->addWidget(RightViews);

    Splitter2 = splitter(Qt::Horizontal, "Splitter2", 1);
    Splitter2->addWidget(ToolPanel);
    Splitter2->addWidget(Splitter1);
    // With stretch 0 against 1 the tool column keeps its width when the window grows or shrinks,
    // and the views take the difference.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    // 160 for the column leaves 536 for the views. If the splitter's real width differs, Qt shares
    // it out anew, so these are starting proportions.
    Splitter2->setSizes({kToolPanelWidth, 696 - kToolPanelWidth});
}
