// The main window's component tree: the menus, the tool panel and the four
// views, with the controls' names, captions, hints and places.

#include "MainWindow.h"

#include "CubeListModel.h"
#include "GameViewPanel.h"
#include "PaintBox.h"
#include "PalettePainting.h"
#include "PaletteToolTip.h"
#include "QtEditorDialogs.h"
#include "RecentMenu.h"
#include "ResourceIcon.h"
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

// Builds the widgets in two stages with the command table's work between them. buildToolPanel()
// makes the tool column and has its helpers fill the panels at fixed pixel positions;
// buildCommands() can then find the buttons by object name, and buildViews() can fetch the pop-up
// menus that buildCommands() made. Widgets made without a parent are adopted later by the splitter
// or layout they are added to. The tool column itself is one of these: it stays parentless until
// buildViews() puts it into ToolSplitter.
constexpr int kToolPanelWidth = 160;
// A lower limit only: captionLabel() takes the font's height when that is larger, so a 16 pixel
// font gives a 16 pixel label.
constexpr int kCaptionLabelHeight = 13;

QFrame* plainPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    // Without a frame the whole panel is free for its children, whose coordinates count from its
    // top left corner.
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// A tool button; its hint, down state and click come from the command table.
QToolButton* toolButton(QWidget* parent, const char* name, const QRect& place,
                        const char* icon = nullptr) {
    auto* button = new QToolButton(parent);
    // For a command's button this name is the entry's Id, which buildCommands() searches for;
    // changing it on one side only makes the start fail with an exception.
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // Buttons without an icon get a text from their caller instead.
    if (icon != nullptr) {
        button->setIcon(resourceIcon(icon));
        button->setIconSize(QSize(16, 16));
    }
    return button;
}

QLabel* captionLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAutoFillBackground(true);
    label->setFixedHeight(std::max(kCaptionLabelHeight, label->fontMetrics().height()));
    return label;
}

} // namespace

void MainWindow::buildToolPanel() {
    // The tool column keeps the button face; only the view panels take the
    // palette's background.
    ToolPanel = plainPanel(nullptr, "ToolPanel");
    ToolPanel->setAutoFillBackground(true);
    setBackground(ToolPanel, QApplication::palette().color(QPalette::Button));
    ToolPanel->setMinimumWidth(0);
    auto* column = new QVBoxLayout(ToolPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    RotationLabel = captionLabel(ToolPanel, "RotationLabel", " 3D Controls");
    RotationPanel = plainPanel(ToolPanel, "RotationPanel");
    RotationPanel->setFixedHeight(51);
    // Events of the panel pass through MainWindow::eventFilter() first.
    RotationPanel->installEventFilter(this);
    GameViewFields = new GameViewPanel(ToolPanel);
    ToolsLabel = captionLabel(ToolPanel, "ToolsLabel", "Tools");
    ToolsPanel = plainPanel(ToolPanel, "ToolsPanel");
    ToolsPanel->setFixedHeight(147);
    PaletteLabel = captionLabel(ToolPanel, "PaletteLabel", " Palette > Colours");
    cnvPalette = new PaintBox(QStringLiteral("cnvPalette"), ToolPanel);
    // Without tracking, mouse moves arrive only while a button is held down.
    cnvPalette->setMouseTracking(false);
    PalettePanel = plainPanel(ToolPanel, "PalettePanel");
    PalettePanel->setFixedHeight(21);
    for (QWidget* part :
         std::initializer_list<QWidget*>{RotationLabel, RotationPanel, GameViewFields, ToolsLabel,
                                         ToolsPanel, PaletteLabel, cnvPalette, PalettePanel}) {
        // Only the palette has a stretch factor, so it takes all the height that the other rows
        // leave over.
        column->addWidget(part, part == cnvPalette ? 1 : 0);
    }
    // The helpers place their widgets inside the panels made above, so these calls must come after
    // them.
    buildRotationControls();
    buildTools();
    buildActiveColour();
    buildMagnifierPanel();
}

// RotationPanel: the mode button, the magnifier button, the four rotate buttons and
// the step field.
void MainWindow::buildRotationControls() {
    // The top row runs without gaps from x = 3 to 142: five buttons are 23 wide and the rotate-up
    // button is 24, so changing one width means moving the buttons to its right.
    RotateModeButton = toolButton(RotationPanel, "preview.rotateMode", QRect(3, 2, 23, 22));
    // font() gives a copy, so the bold version has to be set back on the button.
    QFont bold = RotateModeButton->font();
    bold.setBold(true);
    RotateModeButton->setFont(bold);
    RotateModeButton->setText(QStringLiteral("R"));
    MagnifierButton =
        toolButton(RotationPanel, "preview.magnifier", QRect(26, 2, 23, 22), "magnify");
    RotateDownButton = toolButton(RotationPanel, "preview.rotateDown", QRect(49, 2, 23, 22),
                                  "rotate-down");
    RotateUpButton = toolButton(RotationPanel, "preview.rotateUp", QRect(72, 2, 24, 22),
                                "rotate-up");
    RotateLeftButton = toolButton(RotationPanel, "preview.rotateLeft", QRect(96, 2, 23, 22),
                                  "rotate-left");
    RotateRightButton = toolButton(RotationPanel, "preview.rotateRight", QRect(119, 2, 23, 22),
                                   "rotate-right");
    RotationStepBox = new QSpinBox(RotationPanel);
    RotationStepBox->setObjectName(QStringLiteral("RotationStepBox"));
    RotationStepBox->setGeometry(3, 26, 37, 22);
    RotationStepBox->setRange(1, 99);
    RotationStepBox->setValue(10);
    RotationStepBox->setToolTip(QStringLiteral("Rotate Step Size"));
    RotationStepBox->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Two characters are enough for the range's upper end, 99, and stop longer input while typing.
    RotationStepBox->findChild<QLineEdit*>()->setMaxLength(2);
    // Mouse events over the digits go to the spin box's inner line edit and not to the spin box,
    // so both are filtered.
    RotationStepBox->findChild<QLineEdit*>()->installEventFilter(this);
    RotationStepBox->installEventFilter(this);
    // Starts 4 pixels after the step box (3 + 37 = 40) and ends at 44 + 98 = 142, flush with the
    // row above.
    GameViewButton = toolButton(RotationPanel, "GameViewButton", QRect(44, 26, 98, 22));
    GameViewButton->setText(QStringLiteral("Game View"));
    {
        // Gives the field the button colour as its background, so that it blends in with the tool
        // column. Only this widget's copy of the palette changes.
        QPalette colours = RotationStepBox->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Button));
        RotationStepBox->setPalette(colours);
    }
}

// ToolsPanel: the two radio pairs, the cube list, the Delete Cube button and
// the section list.
void MainWindow::buildTools() {
    CubeModeButton =
        toolButton(ToolsPanel, "tools.cubeMode", QRect(8, 8, 23, 22), "cube-mode");
    EditModeButton =
        toolButton(ToolsPanel, "tools.editMode", QRect(34, 8, 23, 22), "edit-mode");
    DrawButton = toolButton(ToolsPanel, "tools.draw", QRect(8, 34, 23, 22), "draw");
    EraseButton = toolButton(ToolsPanel, "tools.erase", QRect(34, 34, 23, 22), "erase");
    for (QToolButton* button : {CubeModeButton, EditModeButton, DrawButton, EraseButton}) {
        // Undoes the flat look set by toolButton(), so these four show a raised edge even without
        // the pointer over them.
        button->setAutoRaise(false);
    }
    CubeListBox = new QComboBox(ToolsPanel);
    CubeListBox->setObjectName(QStringLiteral("CubeListBox"));
    // The style's preferred height is used when it is more than 21. The rows below are placed from
    // the resulting geometry and move down with it.
    CubeListBox->setGeometry(8, 72, 145, std::max(21, CubeListBox->sizeHint().height()));
    CubeListBox->setEditable(false);
    // QRect::bottom() is the last row inside the rectangle, so + 3 leaves a gap of 2 pixels. With
    // a list 21 high, bottom() is 72 + 21 - 1 = 92 and the button starts at 95.
    DeleteCubeButton = toolButton(ToolsPanel, "tools.deleteCube",
                                  QRect(8, CubeListBox->geometry().bottom() + 3, 23, 22),
                                  "delete-cube");
    DeleteCubeButton->setAutoRaise(false);
    // Shown while the project has several sections; choosing one makes it
    // current. A row of its own below the Delete Cube button, across the
    // panel, so that a name of 15 characters shows whole.
    SectionList = new QComboBox(ToolsPanel);
    SectionList->setObjectName(QStringLiteral("SectionList"));
    // Continuing that example, the button's bottom() is 95 + 22 - 1 = 116, so this list starts at
    // 119 and its last row is 139, inside the panel's 147. Its width of 150 from x = 8 ends at
    // 158, within the column's 160.
    SectionList->setGeometry(8, DeleteCubeButton->geometry().bottom() + 3, kToolPanelWidth - 10,
                             CubeListBox->height());
    SectionList->setEditable(false);
    SectionList->setToolTip(QStringLiteral("Section"));
    // An explicit hide() is needed: a child that was not hidden itself appears together with its
    // parent.
    SectionList->hide();
    // Beside the mode buttons, shown while the project has several motion
    // frames; choosing one makes it current.
    FrameList = new QComboBox(ToolsPanel);
    FrameList->setObjectName(QStringLiteral("FrameList"));
    // Starts right of the mode buttons, which end at 34 + 23 = 57, and ends at 62 + 91 = 153, in
    // line with the cube list's right edge (8 + 145).
    FrameList->setGeometry(62, 8, 91, CubeListBox->height());
    FrameList->setEditable(false);
    FrameList->setToolTip(QStringLiteral("Frame"));
    FrameList->hide();
}

// PalettePanel: the active colour's swatch and number.
void MainWindow::buildActiveColour() {
    ActiveColourPanel = new QFrame(PalettePanel);
    ActiveColourPanel->setObjectName(QStringLiteral("ActiveColourPanel"));
    ActiveColourPanel->setGeometry(2, 2, 33, 17);
    ActiveColourPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Makes the swatch paint its own background colour; otherwise the panel behind it would show
    // through.
    ActiveColourPanel->setAutoFillBackground(true);
    ActiveColourLabel = new QLabel(QStringLiteral("-"), PalettePanel);
    ActiveColourLabel->setObjectName(QStringLiteral("ActiveColourLabel"));
    ActiveColourLabel->move(40, 2);
    // No layout manages this label, so the minimum width keeps room for longer texts than the
    // initial dash.
    ActiveColourLabel->setMinimumWidth(110);
    ActiveColourLabel->setFixedHeight(17);
}

// MagnifierPanel: the magnification buttons, hidden until MagnifierButton shows it.
void MainWindow::buildMagnifierPanel() {
    // Not added to the column's layout, so it takes no row and can lie over the other tools. It is
    // made after its siblings, and Qt stacks later children on top; making it earlier would put it
    // beneath them.
    MagnifierPanel = plainPanel(ToolPanel, "MagnifierPanel");
    MagnifierPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    MagnifierPanel->setAutoFillBackground(true);
    // The height fits the three buttons: 22 + 2 + 22 + 2 + 23 = 71.
    MagnifierPanel->resize(24, 71);
    MagnifyNormalButton = toolButton(MagnifierPanel, "preview.magnifyNormal", QRect(0, 0, 23, 22));
    MagnifyNormalButton->setText(QStringLiteral("1x"));
    MagnifyDoubleButton = toolButton(MagnifierPanel, "preview.magnifyDouble", QRect(0, 24, 23, 22));
    MagnifyDoubleButton->setText(QStringLiteral("2x"));
    MagnifyFourfoldButton =
        toolButton(MagnifierPanel, "preview.magnifyFourfold", QRect(0, 48, 23, 23));
    MagnifyFourfoldButton->setText(QStringLiteral("4x"));
    // Hidden buttons are still found by buildCommands(), so their commands are connected all the
    // same.
    MagnifierPanel->hide();
}

void MainWindow::buildViews() {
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
        // A view can be dragged down to its minimum size but not to nothing.
        s->setChildrenCollapsible(false);
        s->setOpaqueResize(true);
        return s;
    };

    PreviewBox = new PaintBox(QStringLiteral("PreviewBox"));
    SliceAlongX = new PaintBox(QStringLiteral("SliceAlongX"));
    SliceAlongY = new PaintBox(QStringLiteral("SliceAlongY"));
    SliceAlongZ = new PaintBox(QStringLiteral("SliceAlongZ"));
    // menu() throws if buildCommands() has not run yet, which fixes the order of the two calls.
    PreviewBox->popupMenu = menu("popup.preview");
    for (PaintBox* box : {SliceAlongX, SliceAlongY, SliceAlongZ}) {
        // The three slice views share one menu object.
        box->popupMenu = menu("popup.sliceView");
    }

    LeftViews = viewPanel("LeftViews");
    LeftViewsSplitter = splitter(Qt::Vertical, "LeftViewsSplitter", 3);
    LeftViewsSplitter->addWidget(PreviewBox);
    LeftViewsSplitter->addWidget(SliceAlongY);
    LeftViews->layout()->addWidget(LeftViewsSplitter);

    RightViews = viewPanel("RightViews");
    RightViewsSplitter = splitter(Qt::Vertical, "RightViewsSplitter", 3);
    RightViewsSplitter->addWidget(SliceAlongX);
    RightViewsSplitter->addWidget(SliceAlongZ);
    RightViews->layout()->addWidget(RightViewsSplitter);

    ViewColumnsSplitter = splitter(Qt::Horizontal, "ViewColumnsSplitter", 3);
    ViewColumnsSplitter->addWidget(LeftViews);
    ViewColumnsSplitter->addWidget(RightViews);

    ToolSplitter = splitter(Qt::Horizontal, "ToolSplitter", 1);
    // The splitter becomes the tool panel's parent here and owns it from now on.
    ToolSplitter->addWidget(ToolPanel);
    ToolSplitter->addWidget(ViewColumnsSplitter);
    ToolSplitter->setStretchFactor(0, 0);
    // When the window grows, the extra width goes to the views and the tool column keeps its own.
    ToolSplitter->setStretchFactor(1, 1);
    // Asks for 160 and 536 pixels; if the splitter's real width differs, Qt spreads the difference
    // over both parts. ToolSplitter itself still has no parent when this method returns.
    ToolSplitter->setSizes({kToolPanelWidth, 696 - kToolPanelWidth});
}
