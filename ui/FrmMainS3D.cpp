/*
 * Builds the editor's main window and connects its widgets to EditorCore. The constructor creates
 * the core first, then the panels, commands and views, then the event connections, and syncs with
 * the core last; the later steps use objects the earlier ones made. User input is mostly wrapped
 * in command() and ends in a call on the core or its preview, while paint callbacks go straight to
 * the paint methods. m_shown holds back layout work until the window is first shown; from then on
 * resizeviews() divides the space on each resize of MainPanel.
 */
#include "FrmMainS3D.h"

#include "CubeSwatches.h"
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

TFrmMainS3D::TFrmMainS3D(EditorDialogs* dialogs, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmMainS3D"));
    setWindowTitle(QStringLiteral(" "));
    resize(696, 480);
    // Below this the palette loses its rows and the tool column overlaps.
    setMinimumSize(640, 420);
    // Without dialogs from the caller the window makes and owns its own. Dialogs passed in stay
    // the caller's and must outlive the window, since the core goes on using them.
    if (dialogs == nullptr) {
        m_ownDialogs = std::make_unique<QtEditorDialogs>(this);
        dialogs = m_ownDialogs.get();
    }
    m_core = std::make_unique<EditorCore>(*dialogs);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // A tick every 100 ms, ten a second, once the timer runs; it is not started here.
    Timer1.setInterval(100);

    setAcceptDrops(true);
    MainPanel = new QFrame(this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MainPanel->setLineWidth(1);
    MainPanel->setAutoFillBackground(true);
    // The filter sees the panel's resizes from now on, but ignores them until m_shown is set.
    MainPanel->installEventFilter(this);
    setCentralWidget(MainPanel);
    buildToolPanel();
    buildCommands();
    buildRecentMenu();
    buildViews();

    auto* mainLayout = new QHBoxLayout(MainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(Splitter2);

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setFixedWidth(200);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    // At least 50 pixels, and room for "X:-1000 Y:-1000" so that the cell's
    // panel beside it stays in place.
    StatusPanel1->setMinimumWidth(std::max(
        50, StatusPanel1->fontMetrics().horizontalAdvance(QStringLiteral("X:-1000 Y:-1000")) + 8));
    StatusCell = new QLabel(this);
    StatusCell->setObjectName(QStringLiteral("StatusCell"));
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1);
    // The stretch of 1 gives this label the width the other two leave over.
    statusBar()->addWidget(StatusCell, 1);
    statusBar()->setSizeGripEnabled(false);

    // Connecting dereferences the widgets and the core, so it has to come after the build steps.
    connectEvents();
    buildNavigation();
    syncWithCore();
}

void TFrmMainS3D::buildNavigation() {
    // Hands the helper objects a way to run their work through command(), as the window's own
    // handlers do.
    const auto run = [this](const std::function<void()>& work) { command(work); };
    m_stepBoxFocus = new StepBoxFocus(*spin3Djmp, this);
    m_viewInput = new SliceViewInput(*m_core, {View1, View2, View3}, run, this);
    // Working in a slice view takes the focus away from the step field through its helper.
    m_viewInput->onPointerWorks = [this] { m_stepBoxFocus->release(); };
    m_viewInput->onCtrlClick = [this](int view, int x, int y) { return runViewClick(view, x, y); };
    m_swatches = std::make_unique<CubeListSwatches>(*ComboBox1);
    new PopupEscape(this);
    new PaletteToolTip(
        *cnvPalette, [this] { return m_core->controls().cnvPaletteToolTips; }, this);
}

TFrmMainS3D::~TFrmMainS3D() {
    // Stopped before the members are destroyed, because a tick calls into the core's preview.
    Timer1.stop();
}

// The events that are not commands of the table: the step field, the
// timer, the cube and section lists, the views' pointer and paints, the palette panel and
// the splitters.
void TFrmMainS3D::connectEvents() {
    EditorCore& core = *m_core;
    TPreviewControls& preview = core.preview();
    // Follows the text rather than the value, so the preview gets what is typed as it stands. The
    // text is copied into the inner lambda.
    connect(spin3Djmp, &QSpinBox::textChanged, this, [this, &preview](const QString& text) {
        command([&preview, text] { preview.setStepText(text.toStdString()); });
    });
    connect(&Timer1, &QTimer::timeout, this,
            [this, &preview] { command([&preview] { preview.tick(); }); });

    // activated comes from a choice by the user, not from code that sets the current entry, so
    // updating the lists does not select anything in the core again.
    connect(ComboBox1, &QComboBox::activated, this,
            [this, &core](int index) { command([&core, index] { core.selectCube(index); }); });
    connect(SectionList, &QComboBox::activated, this,
            [this, &core](int index) { command([&core, index] { core.selectSection(index); }); });

    for (int view = 0; view < kSliceViews; ++view) {
        // view is captured by value, so each box keeps its own number after the loop has moved on.
        PaintBox* box = sliceView(view);
        box->onPaint = [this, view](QImage& target) { paintSliceView(view, target); };
        box->onMouseDown = [this, &core, view](MouseButton button, int x, int y) {
            command([&core, view, button, x, y] { core.pointerPressed(view, button, x, y); });
        };
        box->onMouseMove = [this, &core, view](int x, int y) {
            command([&core, view, x, y] { core.pointerMoved(view, x, y); });
        };
        box->onMouseUp = [this, &core, view](MouseButton button, int x, int y) {
            command([&core, view, button, x, y] { core.pointerReleased(view, button, x, y); });
        };
    }
    View0->onPaint = [this](QImage& target) { paintPreview(target); };
    // The preview by mouse: the left button turns the model, the wheel
    // magnifies.
    View0->onMouseDown = [this, &preview](MouseButton button, int x, int y) {
        if (button == MouseButton::Left)
            command([&preview, x, y] { preview.dragStart(x, y); });
    };
    View0->onMouseMove = [this, &preview](int x, int y) {
        // Moves without a drag are dropped here, before command() is called, so merely crossing
        // the preview costs nothing more.
        if (preview.dragging())
            command([&preview, x, y] { preview.dragTo(x, y); });
    };
    View0->onMouseUp = [this, &preview](MouseButton button, int, int) {
        if (button == MouseButton::Left)
            command([&preview] { preview.dragEnd(); });
    };
    View0->onWheel = [this, &preview](int notches) {
        command([&preview, notches] { preview.stepMagnification(notches); });
    };
    // Called directly, not through command(): it just tells the preview its new size.
    View0->onResize = [this, &preview] { preview.setViewSize(View0->width(), View0->height()); };
    cnvPalette->onPaint = [this](QImage& target) { paintPalette(target); };
    cnvPalette->onMouseUp = [this, &core](MouseButton, int x, int y) {
        // Read at the click, so the position is judged against the palette's size at that moment.
        const int width = cnvPalette->width();
        const int height = cnvPalette->height();
        command([&core, x, y, width, height] { core.pickPaletteColour(x, y, width, height); });
    };

    for (QSplitter* s : {Splitter1, Splitter3, Splitter4}) {
        // Qt sends splitterMoved when a handle is moved, not for setSizes(), so resizeviews() does
        // not set this off and its callers refresh the core themselves.
        connect(s, &QSplitter::splitterMoved, this,
                [this, &core] { command([&core] { core.refreshAll(); }); });
    }
}

// The slice views count from 0 but the widgets from View1, because View0 is the preview: 0 is
// View1, 1 is View2, and any other number gives View3.
PaintBox* TFrmMainS3D::sliceView(int view) const {
    switch (view) {
    case 0:
        return View1;
    case 1:
        return View2;
    default:
        return View3;
    }
}

void TFrmMainS3D::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window is shown again after being hidden or minimised; the start-up work below must run
    // once.
    if (m_shown) {
        return;
    }
    m_shown = true;
    // The splitters get their sizes before the core is told that the window is shown.
    resizeviews();
    command([this] { m_core->windowShown(); });
    // The project named on the command line opens once the window is up, so
    // that its messages come over the window rather than before it.
    QTimer::singleShot(0, this, [this] { command([this] { m_core->openStartupProject(); }); });
}

void TFrmMainS3D::closeEvent(QCloseEvent* event) {
    bool mayClose = true;
    // The answer comes back through the reference, so it is read after command() has returned. A
    // refusal has to ignore the event, or the window would close.
    command([this, &mayClose] { mayClose = m_core->maySwitchProject(); });
    if (mayClose) {
        QMainWindow::closeEvent(event);
    } else {
        event->ignore();
    }
}

// Watches events without consuming them: each one still goes on to the base class and then to its
// widget.
bool TFrmMainS3D::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MainPanel && event->type() == QEvent::Resize && m_shown) {
        // FormResize
        resizeviews();
        command([this] { m_core->refreshAll(); });
    } else if (watched == PnlRot && event->type() == QEvent::MouseButtonRelease) {
        // Releasing the button on the panel ends its use and hides it; a press in the step field
        // below does the same.
        command([this] { m_core->preview().hideMagnifierPanel(); });
    } else if ((watched == spin3Djmp || watched->parent() == spin3Djmp) &&
               event->type() == QEvent::MouseButtonPress) {
        command([this] { m_core->preview().hideMagnifierPanel(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmMainS3D::resizeviews() {
    // Runs from the main panel's resize event, before its layout has moved
    // the splitters: they take the new size here first.
    const QRect inside = MainPanel->contentsRect();
    Splitter2->setGeometry(inside);
    // The leading :: calls the global function; without it the name would mean this method.
    const ViewLayout layout =
        ::resizeviews(MainPanel->width(), ToolPanel->width(), inside.height(), inside.height());
    // The width left beside the tool panel and the handle: 690 - 110 - 4 gives 576. It must not be
    // negative, because std::clamp needs its upper bound at or above the lower one.
    const int columns = std::max(0, inside.width() - ToolPanel->width() - Splitter2->handleWidth());
    const int left = std::clamp(layout.leftViewsWidth, 0, columns);
    Splitter2->setSizes({ToolPanel->width(), columns});
    // The right column gets what the left one and the handle leave: of 576, a left width of 300
    // and a handle of 4 leave 272. Rows are divided the same way below.
    Splitter1->setSizes({left, std::max(0, columns - left - Splitter1->handleWidth())});
    const int rows = inside.height();
    const int upperLeft = std::clamp(layout.view0Height, 0, rows);
    const int upperRight = std::clamp(layout.view1Height, 0, rows);
    Splitter3->setSizes({upperLeft, std::max(0, rows - upperLeft - Splitter3->handleWidth())});
    Splitter4->setSizes({upperRight, std::max(0, rows - upperRight - Splitter4->handleWidth())});
}

// Puts Panel6 just under SpeedButton14, in ToolPanel's coordinates: a button at (40, 100) that is
// 22 high gives (41, 123). The button must lie inside ToolPanel for mapTo() to work. Raising the
// panel keeps its siblings from covering it.
void TFrmMainS3D::placePanel6() {
    const QPoint below = SpeedButton14->mapTo(ToolPanel, QPoint(1, SpeedButton14->height() + 1));
    Panel6->move(below);
    Panel6->raise();
}

// Lets no exception out, so it can be called while another error is being handled.
void TFrmMainS3D::reportError(const char* text) {
    try {
        m_core->dialogs().showErrorReport(text);
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
}
