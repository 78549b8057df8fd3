/*
 * Builds the editor's main window and ties its controls to the EditorCore it owns. The constructor
 * creates the core first, then the controls, then their connections, and ends with a first sync,
 * so each step can rely on the earlier ones. The callbacks set in connectEvents hand user input to
 * the core inside command(), except the preview's size, which goes there directly. From the first
 * show on, resizeViews shares out the room whenever MainPanel changes size. Closing asks the core
 * first and can be refused.
 */
#include "MainWindow.h"

#include "CubeListModel.h"
#include "GameViewPanel.h"
#include "PaintBox.h"
#include "PalettePainting.h"
#include "PaletteToolTip.h"
#include "PopupEscape.h"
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
#include <QListView>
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

MainWindow::MainWindow(EditorDialogs* dialogs, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral(" "));
    resize(696, 480);
    // Below this the palette loses its rows and the tool column overlaps.
    setMinimumSize(640, 420);
    // Dialogs passed in stay the caller's and must live as long as the window uses them; with null
    // the window makes and owns its own set.
    if (dialogs == nullptr) {
        m_ownDialogs = std::make_unique<QtEditorDialogs>(this);
        dialogs = m_ownDialogs.get();
    }
    m_core = std::make_unique<EditorCore>(*dialogs);

    PreviewTimer.setObjectName(QStringLiteral("PreviewTimer"));
    // 100 milliseconds, so ten ticks a second while it runs. It is only set up here, not started.
    PreviewTimer.setInterval(100);

    setAcceptDrops(true);
    MainPanel = new QFrame(this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MainPanel->setLineWidth(1);
    MainPanel->setAutoFillBackground(true);
    // Resizes of the panel reach eventFilter, which ignores them until m_shown is set.
    MainPanel->installEventFilter(this);
    setCentralWidget(MainPanel);
    buildToolPanel();
    buildCommands();
    buildRecentMenu();
    buildViews();

    auto* mainLayout = new QHBoxLayout(MainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(ToolSplitter);

    StatusFirst = new QLabel(this);
    StatusFirst->setObjectName(QStringLiteral("StatusFirst"));
    StatusFirst->setFixedWidth(200);
    StatusSecond = new QLabel(this);
    StatusSecond->setObjectName(QStringLiteral("StatusSecond"));
    // At least 50 pixels, and room for "X:-1000 Y:-1000" so that the cell's
    // panel beside it stays in place.
    StatusSecond->setMinimumWidth(std::max(
        50, StatusSecond->fontMetrics().horizontalAdvance(QStringLiteral("X:-1000 Y:-1000")) + 8));
    StatusCell = new QLabel(this);
    StatusCell->setObjectName(QStringLiteral("StatusCell"));
    statusBar()->addWidget(StatusFirst);
    statusBar()->addWidget(StatusSecond);
    // The stretch gives the cell's label all the width the two before it leave.
    statusBar()->addWidget(StatusCell, 1);
    statusBar()->setSizeGripEnabled(false);

    // The controls must exist by now, as their members are dereferenced here. buildNavigation must
    // also finish before any pointer event arrives, because releaseFields uses the m_stepBoxFocus
    // it creates.
    connectEvents();
    buildNavigation();
    syncWithCore();
}

void MainWindow::buildNavigation() {
    const auto run = [this](const std::function<void()>& work) { command(work); };
    m_stepBoxFocus = new StepBoxFocus(*RotationStepBox, this);
    m_viewInput = new SliceViewInput(*m_core, {SliceAlongX, SliceAlongY, SliceAlongZ}, run, this);
    m_viewInput->onPointerWorks = [this] { releaseFields(); };
    m_viewInput->onCtrlClick = [this](int view, int x, int y) { return runViewClick(view, x, y); };
    // The model asks for a swatch through this callback, so the colours come from the core's
    // current state and not from a list handed over once.
    m_cubeEntries = new CubeListModel(
        [this](int32_t index) { return m_core->edit().cubeSwatch(index); }, CubeListBox);
    CubeListBox->setModel(m_cubeEntries);
    CubeListBox->setIconSize(QSize(kCubeSwatchSize, kCubeSwatchSize));
    // Every entry is as high as the first: the list never measures them all.
    if (auto* entries = qobject_cast<QListView*>(CubeListBox->view()))
        entries->setUniformItemSizes(true);
    new PopupEscape(this);
    new PaletteToolTip(
        *cnvPalette, [this] { return m_core->controls().PaletteToolTips; }, this);
}

// Called when the pointer works in a view, so that a field still being typed in gives the keyboard
// back to the shortcuts.
void MainWindow::releaseFields() {
    m_stepBoxFocus->release();
    GameViewFields->release();
}

// Both timers stop before the members are destroyed, so no tick can reach a core that is going
// away.
MainWindow::~MainWindow() {
    PreviewTimer.stop();
    PlayTimer.stop();
}

// The events that are not commands of the table: the step field, the
// timer, the cube and section lists, the views' pointer and paints, the palette panel and
// the splitters.
void MainWindow::connectEvents() {
    // The lambdas below keep these references after the method returns. That works because they
    // refer to the objects behind m_core, which must not be replaced while the window lives.
    EditorCore& core = *m_core;
    PreviewController& preview = core.preview();
    connect(RotationStepBox, &QSpinBox::textChanged, this, [this, &preview](const QString& text) {
        command([&preview, text] { preview.setStepText(text.toStdString()); });
    });
    connect(&PreviewTimer, &QTimer::timeout, this,
            [this, &preview] { command([&preview] { preview.tick(); }); });
    // Repaints asked for while a command waits on a dialog (Placement...,
    // Section Transform...) show at once, not after the dialog closes.
    core.setChangeListener([this](EditorChange change) {
        // A change to the controls alone asks for no repaint.
        if (change != EditorChange::Controls)
            repaintAsked();
    });
    PlayTimer.setObjectName(QStringLiteral("PlayTimer"));
    connect(&PlayTimer, &QTimer::timeout, this,
            [this, &core] { command([&core] { core.motion().playTick(); }); });
    GameViewFields->onFacing = [this, &preview](int facing) {
        command([&preview, facing] { preview.setGameFacing(facing); });
    };
    // The field counts frames from 1 and the core from 0, so 1 in the field selects frame 0.
    // FrameList below already gives an index from 0.
    GameViewFields->onFrame = [this, &core](int frame) {
        command([&core, frame] { core.motion().selectFrame(frame - 1); });
    };
    GameViewFields->onPlayRate = [this, &preview](int rate) {
        command([&preview, rate] { preview.setGamePlayRate(rate); });
    };

    // activated comes only from a choice by the user, so filling a list or setting its current
    // entry in code starts no command. The two lists after this one rely on the same.
    connect(CubeListBox, &QComboBox::activated, this, [this, &core](int index) {
        command([&core, index] { core.edit().selectCube(index); });
    });
    connect(SectionList, &QComboBox::activated, this, [this, &core](int index) {
        command([&core, index] { core.sections().selectSection(index); });
    });
    connect(FrameList, &QComboBox::activated, this, [this, &core](int index) {
        command([&core, index] { core.motion().selectFrame(index); });
    });

    // Each callback captures view by value and so keeps its own number; a reference would be left
    // pointing at a loop variable that is gone.
    for (int view = 0; view < kSliceViews; ++view) {
        PaintBox* box = sliceView(view);
        box->onPaint = [this, view](QImage& target) { paintSliceView(view, target); };
        box->onMouseDown = [this, &core, view](MouseButton button, int x, int y) {
            command(
                [&core, view, button, x, y] { core.pointer().pointerPressed(view, button, x, y); });
        };
        box->onMouseMove = [this, &core, view](int x, int y) {
            command([&core, view, x, y] { core.pointer().pointerMoved(view, x, y); });
        };
        box->onMouseUp = [this, &core, view](MouseButton button, int x, int y) {
            command([&core, view, button, x, y] {
                core.pointer().pointerReleased(view, button, x, y);
            });
        };
    }
    PreviewBox->onPaint = [this](QImage& target) { paintPreview(target); };
    // The preview by mouse: the left button turns the model, the wheel
    // magnifies.
    PreviewBox->onMouseDown = [this, &preview](MouseButton button, int x, int y) {
        // Done before the button is tested, so a press of any button frees the keyboard, though
        // only the left one starts a drag.
        releaseFields();
        if (button == MouseButton::Left)
            command([&preview, x, y] { preview.dragStart(x, y); });
    };
    // Moves without a drag stop here and do not run a command for each mouse event.
    PreviewBox->onMouseMove = [this, &preview](int x, int y) {
        if (preview.dragging())
            command([&preview, x, y] { preview.dragTo(x, y); });
    };
    // The release position is not used: the model stays where the last dragTo left it.
    PreviewBox->onMouseUp = [this, &preview](MouseButton button, int, int) {
        if (button == MouseButton::Left)
            command([&preview] { preview.dragEnd(); });
    };
    PreviewBox->onWheel = [this, &preview](int notches) {
        command([&preview, notches] { preview.stepMagnification(notches); });
    };
    PreviewBox->onResize = [this, &preview] {
        preview.setViewSize(PreviewBox->width(), PreviewBox->height());
    };
    cnvPalette->onPaint = [this](QImage& target) { paintPalette(target); };
    cnvPalette->onMouseUp = [this, &core](MouseButton, int x, int y) {
        // The size is read at the moment of the click, so that it belongs to the same layout as x
        // and y.
        const int width = cnvPalette->width();
        const int height = cnvPalette->height();
        command([&core, x, y, width, height] {
            core.colours().pickPaletteColour(x, y, width, height);
        });
    };

    // splitterMoved is sent when a handle is dragged, not by setSizes, so resizeViews does not set
    // off these refreshes.
    for (QSplitter* s : {ViewColumnsSplitter, LeftViewsSplitter, RightViewsSplitter}) {
        connect(s, &QSplitter::splitterMoved, this,
                [this, &core] { command([&core] { core.refreshAll(); }); });
    }
}

// Any number other than the X and Y views gives SliceAlongZ, so the result is never null once the
// views are built.
PaintBox* MainWindow::sliceView(int view) const {
    switch (view) {
    case kViewAlongX:
        return SliceAlongX;
    case kViewAlongY:
        return SliceAlongY;
    default:
        return SliceAlongZ;
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Show events can come again, for instance after the window was hidden; the start work below
    // runs for the first one only.
    if (m_shown) {
        return;
    }
    // Set before the work, so that a resize arriving during it is already handled by eventFilter.
    m_shown = true;
    resizeViews();
    command([this] { m_core->windowShown(); });
    // The project named on the command line opens once the window is up, so
    // that its messages come over the window rather than before it.
    QTimer::singleShot(0, this,
                       [this] { command([this] { m_core->files().openStartupProject(); }); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    bool mayClose = true;
    // The answer comes back through a reference to a local variable, so command() has to run the
    // work before it returns.
    command([this, &mayClose] { mayClose = m_core->files().maySwitchProject(); });
    if (mayClose) {
        QMainWindow::closeEvent(event);
    } else {
        // An ignored close event leaves the window open.
        event->ignore();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MainPanel && event->type() == QEvent::Resize && m_shown) {
        // FormResize
        resizeViews();
        command([this] { m_core->refreshAll(); });
    } else if (watched == RotationPanel && event->type() == QEvent::MouseButtonRelease) {
        command([this] { m_core->preview().hideMagnifierPanel(); });
    } else if ((watched == RotationStepBox || watched->parent() == RotationStepBox) &&
               event->type() == QEvent::MouseButtonPress) {
        // A press on the digits arrives at the step box's inner editor, whose parent is the box,
        // hence the test of both.
        command([this] { m_core->preview().hideMagnifierPanel(); });
    }
    // The events are only watched, not consumed: the base class decides, and the controls still
    // get their clicks and resizes.
    return QMainWindow::eventFilter(watched, event);
}

// All sizes are worked out from the panel's inner rectangle and set from the outer splitter
// inwards, not read back from widgets that still have their old size.
void MainWindow::resizeViews() {
    // Runs from the main panel's resize event, before its layout has moved
    // the splitters: they take the new size here first.
    const QRect inside = MainPanel->contentsRect();
    ToolSplitter->setGeometry(inside);
    // The leading :: calls the free function of the same name, which works out the proportions;
    // this method then fits them into the real room.
    const ViewLayout layout =
        ::resizeViews(MainPanel->width(), ToolPanel->width(), inside.height(), inside.height());
    // The bound at 0 keeps a very narrow window from giving a negative width, and keeps the clamp
    // below valid, as its upper limit may not be less than its lower one.
    const int columns =
        std::max(0, inside.width() - ToolPanel->width() - ToolSplitter->handleWidth());
    const int left = std::clamp(layout.leftViewsWidth, 0, columns);
    ToolSplitter->setSizes({ToolPanel->width(), columns});
    // The handle's width comes off the right side: 533 for both columns, 266 on the left and a
    // handle of 3 leave 264.
    ViewColumnsSplitter->setSizes(
        {left, std::max(0, columns - left - ViewColumnsSplitter->handleWidth())});
    const int rows = inside.height();
    const int upperLeft = std::clamp(layout.view0Height, 0, rows);
    const int upperRight = std::clamp(layout.view1Height, 0, rows);
    // The same sum by height: 400 rows with 200 above and a handle of 3 leave 197 below. The left
    // and right stacks are divided separately.
    LeftViewsSplitter->setSizes(
        {upperLeft, std::max(0, rows - upperLeft - LeftViewsSplitter->handleWidth())});
    RightViewsSplitter->setSizes(
        {upperRight, std::max(0, rows - upperRight - RightViewsSplitter->handleWidth())});
}

// The panel's corner goes one pixel right of the button's left edge and one below its height: for
// a button 22 high, 23 pixels under its top. Raising it keeps siblings made later from covering
// it.
void MainWindow::placeMagnifierPanel() {
    const QPoint below =
        MagnifierButton->mapTo(ToolPanel, QPoint(1, MagnifierButton->height() + 1));
    MagnifierPanel->move(below);
    MagnifierPanel->raise();
}

// Anything the dialog throws ends here, so a failed report cannot become a second error in the
// caller.
void MainWindow::reportError(const char* text) {
    try {
        m_core->dialogs().showErrorReport(text);
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
}
