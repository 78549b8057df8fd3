#include "FrmMainS3D.h"

#include "EditorShortcuts.h"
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

constexpr int kToolPanelWidth = 160;
constexpr int kCaptionLabelHeight = 13;
constexpr QRgb kNavy = qRgb(0, 0, 128);
constexpr QRgb kYellow = qRgb(255, 255, 0);

Qt::CursorShape toQtCursor(PointerShape shape) {
    switch (shape) {
    case PointerShape::SizeNwse:
        return Qt::SizeFDiagCursor;
    case PointerShape::SizeNesw:
        return Qt::SizeBDiagCursor;
    case PointerShape::SizeAll:
        return Qt::SizeAllCursor;
    case PointerShape::SizeNs:
        return Qt::SizeVerCursor;
    case PointerShape::SizeWe:
        return Qt::SizeHorCursor;
    case PointerShape::Arrow:
        break;
    }
    return Qt::ArrowCursor;
}

QFrame* plainPanel(QWidget* parent, const char* name) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QToolButton* toolButton(QWidget* parent, const char* name, const QRect& place, const char* icon,
                        const char* hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    if (icon != nullptr) {
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setIconSize(QSize(16, 16));
    }
    if (hint != nullptr) {
        button->setToolTip(QString::fromLatin1(hint));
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

void setBackground(QWidget* widget, const QColor& colour) {
    // A colour the widget only inherits would follow its parent's later changes.
    QPalette colours = widget->palette();
    if (colours.color(QPalette::Window) != colour ||
        !colours.isBrushSet(QPalette::Active, QPalette::Window)) {
        colours.setColor(QPalette::Window, colour);
        widget->setPalette(colours);
    }
}

void mirrorCaptionLabel(QLabel* label, const CaptionLabelState& state) {
    QPalette colours = label->palette();
    if (state.SystemColours) {
        colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Dark));
        colours.setColor(QPalette::WindowText, Qt::white);
    } else {
        colours.setColor(QPalette::Window, toQColor(state.Background));
        colours.setColor(QPalette::WindowText, toQColor(state.Text));
    }
    if (colours != label->palette()) {
        label->setPalette(colours);
    }
}

void mirrorPanelBackground(QWidget* panel, const PanelBackgroundState& state) {
    setBackground(panel, state.SystemColour ? QApplication::palette().color(QPalette::Button)
                                            : toQColor(state.Colour));
}

void mirrorWidget(QWidget* widget, const WidgetState& state) {
    widget->setEnabled(state.Enabled);
    widget->setVisible(state.Visible);
}

void mirrorAction(QAction* action, const WidgetState& state) {
    action->setEnabled(state.Enabled);
    action->setVisible(state.Visible);
}

void mirrorGroupButton(QToolButton* button, const GroupButtonState& state) {
    button->setEnabled(state.Enabled);
    button->setChecked(state.Down);
}

} // namespace

TFrmMainS3D::TFrmMainS3D(EditorDialogs* dialogs, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmMainS3D"));
    setWindowTitle(QStringLiteral(" "));
    resize(696, 480);
    if (dialogs == nullptr) {
        m_ownDialogs = std::make_unique<QtEditorDialogs>(this);
        dialogs = m_ownDialogs.get();
    }
    m_core = std::make_unique<EditorCore>(*dialogs);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(100);

    buildMenus();
    buildGameLookMenus();
    buildRecentMenu();
    setAcceptDrops(true);
    MainPanel = new QFrame(this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MainPanel->setLineWidth(1);
    MainPanel->setAutoFillBackground(true);
    MainPanel->installEventFilter(this);
    setCentralWidget(MainPanel);
    buildToolPanel();
    buildViews();

    auto* mainLayout = new QHBoxLayout(MainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(Splitter2);

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setFixedWidth(200);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(50);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);
    statusBar()->setSizeGripEnabled(false);

    connectCommands();
    connectGameLookCommands();
    buildNavigation();
    syncWithCore();
}

void TFrmMainS3D::buildNavigation() {
    const auto run = [this](const std::function<void()>& work) { command(work); };
    m_stepBoxFocus = new StepBoxFocus(*spin3Djmp, this);
    m_viewInput = new SliceViewInput(*m_core, {View1, View2, View3}, run, this);
    m_viewInput->onPointerWorks = [this] { m_stepBoxFocus->release(); };
    m_shortcuts = new EditorShortcuts(*this, *Edit1, *m_core, *m_viewInput, *ComboBox1, run);
    new PaletteToolTip(*cnvPalette, this);
}

TFrmMainS3D::~TFrmMainS3D() {
    Timer1.stop();
}

void TFrmMainS3D::buildMenus() {
    File1 = menuBar()->addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    Open1 = File1->addAction(QStringLiteral("New"));
    Open2 = File1->addAction(QStringLiteral("Open"));
    File1->addSeparator();
    Save1 = File1->addAction(QStringLiteral("Save"));
    SaveAs1 = File1->addAction(QStringLiteral("Save As"));
    File1->addSeparator();
    Export1 = File1->addMenu(QStringLiteral("Export"));
    Export1->setObjectName(QStringLiteral("Export1"));
    iberianSunvxl1 = Export1->addAction(QStringLiteral("Tiberian Sun (*.vxl)"));
    vxl1 = Export1->addAction(QStringLiteral("Red Alert 2 (*.vxl)"));
    Export1->addSeparator();
    hva1 = Export1->addAction(QStringLiteral("Motion file (*.hva)"));
    File1->addSeparator();
    Exit1 = File1->addAction(QStringLiteral("Exit"));

    Edit1 = menuBar()->addMenu(QStringLiteral("Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Undo1 = Edit1->addAction(QStringLiteral("Undo"));
    Redo1 = Edit1->addAction(QStringLiteral("Redo"));

    // Shortcuts, shown beside the items (the first one of Redo).
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Open2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    Views1 = menuBar()->addMenu(QStringLiteral("Views"));
    Views1->setObjectName(QStringLiteral("Views1"));
    QMenu* n3d = Views1->addMenu(QStringLiteral("3D"));
    n3d->setObjectName(QStringLiteral("N3D1"));
    ResetView1 = n3d->addAction(QStringLiteral("Reset View"));
    Views1->menuAction()->setVisible(false);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CreateCube1 = PopupMenu1->addAction(QStringLiteral("Create Cube"));
    EditCube1 = PopupMenu1->addAction(QStringLiteral("Edit Cube"));

    popup3dview = new QMenu(this);
    popup3dview->setObjectName(QStringLiteral("popup3dview"));
    QMenu* magnify = popup3dview->addMenu(QStringLiteral("Magnify"));
    magnify->setObjectName(QStringLiteral("Magnify1"));
    N1x = magnify->addAction(QStringLiteral("1x"));
    N2x1 = magnify->addAction(QStringLiteral("2x"));
    N3x1 = magnify->addAction(QStringLiteral("3x"));
    N4x1 = magnify->addAction(QStringLiteral("4x"));
    QMenu* view = popup3dview->addMenu(QStringLiteral("View"));
    view->setObjectName(QStringLiteral("MenuItem1"));
    Front3 = view->addAction(QStringLiteral("Front"));
    Front22 = view->addAction(QStringLiteral("Front2"));
    Back2 = view->addAction(QStringLiteral("Back"));
    Right2 = view->addAction(QStringLiteral("Right"));
    Left2 = view->addAction(QStringLiteral("Left"));
    op2 = view->addAction(QStringLiteral("Top"));
    Bottom2 = view->addAction(QStringLiteral("Bottom"));
    Cameo1 = view->addAction(QStringLiteral("Cameo"));
    Cameo22 = view->addAction(QStringLiteral("Cameo2"));
    QMenu* options = popup3dview->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("Options2"));
    Holefix1 = options->addAction(QStringLiteral("Hole fix"));
    Holefix1->setCheckable(true);
    Holefix1->setChecked(true);

    const std::pair<QAction*, const char*> names[] = {
        {Open1, "Open1"},
        {Open2, "Open2"},
        {Save1, "Save1"},
        {SaveAs1, "SaveAs1"},
        {iberianSunvxl1, "iberianSunvxl1"},
        {vxl1, "vxl1"},
        {hva1, "hva1"},
        {Exit1, "Exit1"},
        {Undo1, "Undo1"},
        {Redo1, "Redo1"},
        {ResetView1, "ResetView1"},
        {CreateCube1, "CreateCube1"},
        {EditCube1, "EditCube1"},
        {N1x, "N1x"},
        {N2x1, "N2x1"},
        {N3x1, "N3x1"},
        {N4x1, "N4x1"},
        {Front3, "Front3"},
        {Front22, "Front22"},
        {Back2, "Back2"},
        {Right2, "Right2"},
        {Left2, "Left2"},
        {op2, "op2"},
        {Bottom2, "Bottom2"},
        {Cameo1, "Cameo1"},
        {Cameo22, "Cameo22"},
        {Holefix1, "Holefix1"},
    };
    for (const auto& [action, name] : names) {
        action->setObjectName(QString::fromLatin1(name));
    }
}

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
    PnlRot->installEventFilter(this);
    lbltools = captionLabel(ToolPanel, "lbltools", "Tools");
    pnltools = plainPanel(ToolPanel, "pnltools");
    pnltools->setFixedHeight(147);
    lblPalette = captionLabel(ToolPanel, "lblPalette", " Palette > Colours");
    cnvPalette = new PaintBox(QStringLiteral("cnvPalette"), ToolPanel);
    cnvPalette->setMouseTracking(false);
    pnlPalette = plainPanel(ToolPanel, "pnlPalette");
    pnlPalette->setFixedHeight(21);
    for (QWidget* part : std::initializer_list<QWidget*>{lblrot, PnlRot, lbltools, pnltools,
                                                         lblPalette, cnvPalette, pnlPalette}) {
        column->addWidget(part, part == cnvPalette ? 1 : 0);
    }

    SpeedButton1 = toolButton(PnlRot, "SpeedButton1", QRect(3, 2, 23, 22), nullptr,
                              "Togle Rotate Mode And Single Rotation");
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    SpeedButton1->setText(QStringLiteral("R"));
    SpeedButton14 =
        toolButton(PnlRot, "SpeedButton14", QRect(26, 2, 23, 22), ":/icons/magnify.svg", nullptr);
    btn3DRotateX = toolButton(PnlRot, "btn3DRotateX", QRect(49, 2, 23, 22),
                              ":/icons/rotate-down.svg", "Rotate Down");
    btn3DRotateX2 = toolButton(PnlRot, "btn3DRotateX2", QRect(72, 2, 24, 22),
                               ":/icons/rotate-up.svg", "Rotate Up");
    btn3DRotateY2 = toolButton(PnlRot, "btn3DRotateY2", QRect(96, 2, 23, 22),
                               ":/icons/rotate-left.svg", "Rotate Left");
    btn3DRotateY = toolButton(PnlRot, "btn3DRotateY", QRect(119, 2, 23, 22),
                              ":/icons/rotate-right.svg", "Rotate Right");
    for (QToolButton* button : {btn3DRotateX, btn3DRotateX2, btn3DRotateY2, btn3DRotateY}) {
        button->setCheckable(true);
    }
    spin3Djmp = new QSpinBox(PnlRot);
    spin3Djmp->setObjectName(QStringLiteral("spin3Djmp"));
    spin3Djmp->setGeometry(3, 26, 37, 22);
    spin3Djmp->setRange(1, 99);
    spin3Djmp->setValue(10);
    spin3Djmp->setToolTip(QStringLiteral("Rotate Step Size"));
    spin3Djmp->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin3Djmp->findChild<QLineEdit*>()->setMaxLength(2);
    spin3Djmp->findChild<QLineEdit*>()->installEventFilter(this);
    spin3Djmp->installEventFilter(this);
    {
        QPalette colours = spin3Djmp->palette();
        colours.setColor(QPalette::Base, colours.color(QPalette::Button));
        spin3Djmp->setPalette(colours);
    }

    SpeedButton2 = toolButton(pnltools, "SpeedButton2", QRect(8, 8, 23, 22),
                              ":/icons/cube-mode.svg", "Cube Mode");
    SpeedButton3 = toolButton(pnltools, "SpeedButton3", QRect(34, 8, 23, 22),
                              ":/icons/edit-mode.svg", "Edit Mode");
    SpeedButton4 =
        toolButton(pnltools, "SpeedButton4", QRect(8, 34, 23, 22), ":/icons/draw.svg", "Draw");
    SpeedButton5 =
        toolButton(pnltools, "SpeedButton5", QRect(34, 34, 23, 22), ":/icons/erase.svg", "Erase");
    for (QToolButton* button : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) {
        button->setCheckable(true);
        button->setAutoRaise(false);
    }
    ComboBox1 = new QComboBox(pnltools);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 72, 145, std::max(21, ComboBox1->sizeHint().height()));
    ComboBox1->setEditable(false);
    SpeedButton6 =
        toolButton(pnltools, "SpeedButton6", QRect(8, ComboBox1->geometry().bottom() + 3, 23, 22),
                   ":/icons/delete-cube.svg", "Delete Cube");
    SpeedButton6->setAutoRaise(false);

    pnlActiveColour = new QFrame(pnlPalette);
    pnlActiveColour->setObjectName(QStringLiteral("pnlActiveColour"));
    pnlActiveColour->setGeometry(2, 2, 33, 17);
    pnlActiveColour->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlActiveColour->setAutoFillBackground(true);
    lblActiveColour = new QLabel(QStringLiteral("-"), pnlPalette);
    lblActiveColour->setObjectName(QStringLiteral("lblActiveColour"));
    lblActiveColour->move(40, 2);
    lblActiveColour->setMinimumWidth(110);
    lblActiveColour->setFixedHeight(17);

    Panel6 = plainPanel(ToolPanel, "Panel6");
    Panel6->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel6->setAutoFillBackground(true);
    Panel6->resize(24, 71);
    SpeedButton15 = toolButton(Panel6, "SpeedButton15", QRect(0, 0, 23, 22), nullptr, nullptr);
    SpeedButton15->setText(QStringLiteral("1x"));
    SpeedButton16 = toolButton(Panel6, "SpeedButton16", QRect(0, 24, 23, 22), nullptr, nullptr);
    SpeedButton16->setText(QStringLiteral("2x"));
    SpeedButton17 = toolButton(Panel6, "SpeedButton17", QRect(0, 48, 23, 23), nullptr, nullptr);
    SpeedButton17->setText(QStringLiteral("4x"));
    Panel6->hide();
}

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
        s->setChildrenCollapsible(false);
        s->setOpaqueResize(true);
        return s;
    };

    View0 = new PaintBox(QStringLiteral("View0"));
    View1 = new PaintBox(QStringLiteral("View1"));
    View2 = new PaintBox(QStringLiteral("View2"));
    View3 = new PaintBox(QStringLiteral("View3"));
    View0->popupMenu = popup3dview;
    for (PaintBox* box : {View1, View2, View3}) {
        box->popupMenu = PopupMenu1;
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
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({kToolPanelWidth, 696 - kToolPanelWidth});
}

void TFrmMainS3D::connectCommands() {
    EditorCore& core = *m_core;
    TPreviewControls& preview = core.preview();
    auto on = [this](QAction* action, auto run) {
        connect(action, &QAction::triggered, this, [this, run] { command(run); });
    };
    auto click = [this](QToolButton* button, auto run) {
        connect(button, &QToolButton::clicked, this, [this, run] { command(run); });
    };

    on(Open1, [&core] { core.newProject(); });
    on(Open2, [&core] { core.openProject(); });
    on(Save1, [&core] { core.save(); });
    on(SaveAs1, [&core] { core.saveAs(); });
    on(iberianSunvxl1, [&core] { core.exportFor(Game::TiberianSun); });
    on(vxl1, [&core] { core.exportFor(Game::RedAlert2); });
    on(hva1, [&core] { core.exportMotionFile(); });
    on(Undo1, [&core] { core.undo(); });
    on(Redo1, [&core] { core.redo(); });
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    on(ResetView1, [&preview] { preview.resetView(); });
    on(CreateCube1, [&core] { core.createCubeFromBox(); });
    on(EditCube1, [&core] { core.editSelectedCube(); });

    const std::pair<QAction*, const char*> magnifiers[] = {
        {N1x, "N1x"}, {N2x1, "N2x1"}, {N3x1, "N3x1"}, {N4x1, "N4x1"}};
    for (const auto& [action, name] : magnifiers) {
        const std::string itemName = name;
        on(action, [&preview, itemName] { preview.magnifyByItemName(itemName); });
    }
    on(Front3, [&preview] { preview.showFront(); });
    on(Front22, [&preview] { preview.showFrontAngled(); });
    on(Back2, [&preview] { preview.showBack(); });
    on(Right2, [&preview] { preview.showRight(); });
    on(Left2, [&preview] { preview.showLeft(); });
    on(op2, [&preview] { preview.showTop(); });
    on(Bottom2, [&preview] { preview.showBottom(); });
    on(Cameo1, [&preview] { preview.showCameo(); });
    on(Cameo22, [&preview] { preview.showCameoHigh(); });
    on(Holefix1, [&preview] { preview.toggleHoleFix(); });

    click(SpeedButton1, [&preview] { preview.toggleRotateMode(); });
    click(SpeedButton14, [&preview] { preview.toggleMagnifierPanel(); });
    click(btn3DRotateX, [&preview] { preview.rotateDown(); });
    click(btn3DRotateX2, [&preview] { preview.rotateUp(); });
    click(btn3DRotateY2, [&preview] { preview.rotateLeft(); });
    click(btn3DRotateY, [&preview] { preview.rotateRight(); });
    click(SpeedButton15, [&preview] { preview.setMagnification(1); });
    click(SpeedButton16, [&preview] { preview.setMagnification(2); });
    click(SpeedButton17, [&preview] { preview.setMagnification(4); });
    connect(spin3Djmp, &QSpinBox::textChanged, this, [this, &preview](const QString& text) {
        command([&preview, text] { preview.SetSpin3DjmpText(text.toStdString()); });
    });
    connect(&Timer1, &QTimer::timeout, this,
            [this, &preview] { command([&preview] { preview.tick(); }); });

    click(SpeedButton2, [&core] { core.enterCubeMode(); });
    click(SpeedButton3, [&core] { core.enterEditMode(); });
    click(SpeedButton4, [&core] { core.setDrawing(true); });
    click(SpeedButton5, [&core] { core.setDrawing(false); });
    click(SpeedButton6, [&core] { core.deleteSelectedCube(); });
    connect(ComboBox1, &QComboBox::activated, this, [this, &core](int index) {
        command([&core, index] { core.selectCube(index); });
    });

    for (int view = 0; view < 3; ++view) {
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
    View0->onResize = [this, &preview] { preview.SetViewSize(View0->width(), View0->height()); };
    cnvPalette->onPaint = [this](QImage& target) { paintPalette(target); };
    cnvPalette->onMouseUp = [this, &core](MouseButton, int x, int y) {
        const int width = cnvPalette->width();
        const int height = cnvPalette->height();
        command([&core, x, y, width, height] { core.pickPaletteColour(x, y, width, height); });
    };

    for (QSplitter* s : {Splitter1, Splitter3, Splitter4}) {
        connect(s, &QSplitter::splitterMoved, this,
                [this, &core] { command([&core] { core.refreshAll(); }); });
    }
}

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
    if (m_shown) {
        return;
    }
    m_shown = true;
    resizeviews();
    command([this] { m_core->windowShown(); });
    // The project named on the command line opens once the window is up, so
    // that its messages come over the window rather than before it.
    QTimer::singleShot(0, this, [this] { command([this] { m_core->openStartupProject(); }); });
}

void TFrmMainS3D::closeEvent(QCloseEvent* event) {
    bool mayClose = true;
    command([this, &mayClose] { mayClose = m_core->FormCloseQuery(); });
    if (mayClose) {
        QMainWindow::closeEvent(event);
    } else {
        event->ignore();
    }
}

bool TFrmMainS3D::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MainPanel && event->type() == QEvent::Resize && m_shown) {
        // FormResize
        resizeviews();
        command([this] { m_core->refreshAll(); });
    } else if (watched == PnlRot && event->type() == QEvent::MouseButtonRelease) {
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
    const ViewLayout layout =
        ::resizeviews(MainPanel->width(), ToolPanel->width(), inside.height(), inside.height());
    const int columns = std::max(0, inside.width() - ToolPanel->width() - Splitter2->handleWidth());
    const int left = std::clamp(layout.leftViewsWidth, 0, columns);
    Splitter2->setSizes({ToolPanel->width(), columns});
    Splitter1->setSizes({left, std::max(0, columns - left - Splitter1->handleWidth())});
    const int rows = inside.height();
    const int upperLeft = std::clamp(layout.view0Height, 0, rows);
    const int upperRight = std::clamp(layout.view1Height, 0, rows);
    Splitter3->setSizes({upperLeft, std::max(0, rows - upperLeft - Splitter3->handleWidth())});
    Splitter4->setSizes({upperRight, std::max(0, rows - upperRight - Splitter4->handleWidth())});
}

void TFrmMainS3D::placePanel6() {
    const QPoint below = SpeedButton14->mapTo(ToolPanel, QPoint(1, SpeedButton14->height() + 1));
    Panel6->move(below);
    Panel6->raise();
}

void TFrmMainS3D::syncWithCore() {
    const EditorCore& core = *m_core;
    const ControlState c = core.controls();
    const TPreviewControls& preview = core.preview();

    const QString title = QString::fromStdString(c.Caption);
    if (windowTitle() != title) {
        setWindowTitle(title);
    }

    mirrorAction(Save1, c.Save1);
    mirrorAction(SaveAs1, c.SaveAs1);
    mirrorAction(Export1->menuAction(), c.Export1);
    mirrorAction(Undo1, c.Undo1);
    mirrorAction(Redo1, c.Redo1);
    Views1->menuAction()->setVisible(c.Views1.Visible);
    OpenRecent1->mirror(c.OpenRecent1);
    mirrorAction(CreateCube1, c.CreateCube1);
    mirrorAction(EditCube1, c.EditCube1);

    mirrorWidget(SpeedButton1, c.SpeedButton1);
    mirrorWidget(SpeedButton14, c.SpeedButton14);
    mirrorWidget(btn3DRotateX, c.btn3DRotateX);
    mirrorWidget(btn3DRotateY, c.btn3DRotateY);
    mirrorWidget(btn3DRotateX2, c.btn3DRotateX2);
    mirrorWidget(btn3DRotateY2, c.btn3DRotateY2);
    mirrorWidget(spin3Djmp, c.spin3Djmp);
    if (c.Timer1Enabled != Timer1.isActive()) {
        if (c.Timer1Enabled) {
            Timer1.start();
        } else {
            Timer1.stop();
        }
    }

    SpeedButton1->setText(QString::fromStdString(preview.SpeedButton1Caption));
    btn3DRotateX->setChecked(preview.btn3DRotateXDown);
    btn3DRotateX2->setChecked(preview.btn3DRotateX2Down);
    btn3DRotateY2->setChecked(preview.btn3DRotateY2Down);
    btn3DRotateY->setChecked(preview.btn3DRotateYDown);
    Holefix1->setChecked(preview.Holefix1Checked);
    syncGameLook();
    if (Panel6->isVisibleTo(ToolPanel) != preview.Panel6Visible) {
        if (preview.Panel6Visible) {
            placePanel6();
        }
        Panel6->setVisible(preview.Panel6Visible);
    }
    const QString step = QString::fromStdString(preview.spin3DjmpText);
    if (spin3Djmp->text() != step && !spin3Djmp->hasFocus()) {
        const QSignalBlocker block(spin3Djmp);
        spin3Djmp->setValue(preview.RotateStep());
    }

    mirrorGroupButton(SpeedButton2, c.SpeedButton2);
    mirrorGroupButton(SpeedButton3, c.SpeedButton3);
    mirrorGroupButton(SpeedButton4, c.SpeedButton4);
    mirrorGroupButton(SpeedButton5, c.SpeedButton5);
    mirrorWidget(SpeedButton6, c.SpeedButton6);

    QStringList items;
    for (const std::string& item : c.ComboBox1.Items) {
        items << QString::fromStdString(item);
    }
    QStringList shown;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        shown << ComboBox1->itemText(i);
    }
    if (items != shown) {
        ComboBox1->clear();
        ComboBox1->addItems(items);
    }
    if (ComboBox1->currentIndex() != c.ComboBox1.ItemIndex) {
        ComboBox1->setCurrentIndex(c.ComboBox1.ItemIndex);
    }
    ComboBox1->setEnabled(c.ComboBox1.Enabled);
    ComboBox1->setVisible(c.ComboBox1.Visible);

    mirrorCaptionLabel(lblrot, c.lblrot);
    mirrorCaptionLabel(lbltools, c.lbltools);
    mirrorCaptionLabel(lblPalette, c.lblPalette);

    setBackground(pnlActiveColour, toQColor(c.pnlActiveColour));
    lblActiveColour->setText(QString::fromStdString(c.lblActiveColour));

    mirrorPanelBackground(MainPanel, c.MainPanel);
    const QColor leftColour = LeftViews->palette().color(QPalette::Window);
    mirrorPanelBackground(LeftViews, c.LeftViews);
    const bool leftColourChanged = leftColour != LeftViews->palette().color(QPalette::Window);
    mirrorPanelBackground(RightViews, c.RightViews);

    PaintBox* const boxes[kPaintBoxCount] = {View0, View1, View2, View3};
    for (int i = 0; i < kPaintBoxCount; ++i) {
        const Qt::CursorShape shape = toQtCursor(c.Cursors[static_cast<std::size_t>(i)]);
        if (boxes[i]->cursor().shape() != shape) {
            boxes[i]->setCursor(shape);
        }
    }

    StatusPanel0->setText(QString::fromStdString(c.StatusPanels[0]));
    StatusPanel1->setText(QString::fromStdString(c.StatusPanels[1]));

    // Repaints the core asked for.
    const RepaintCounters& asked = core.repaints();
    if (asked.Views != m_seenRepaints.Views) {
        View1->update();
        View2->update();
        View3->update();
    }
    if (asked.Palette != m_seenRepaints.Palette) {
        cnvPalette->update();
    }
    if (asked.Preview != m_seenRepaints.Preview ||
        preview.RepaintCount() != m_seenPreviewRepaints) {
        View0->update();
    }
    // The panel follows the active colour and the editable state, whoever
    // changed them; the preview's empty area shows the left panel's colour.
    if (core.activeColour() != m_seenActiveColour || core.isEditable() != m_seenEditable) {
        cnvPalette->update();
        View0->update();
        m_seenActiveColour = core.activeColour();
        m_seenEditable = core.isEditable();
    }
    if (leftColourChanged) {
        View0->update();
    }
    m_seenRepaints = asked;
    if (m_shortcuts != nullptr) {
        m_shortcuts->sync(c);
    }
}

void TFrmMainS3D::paintSliceView(int view, QImage& target) {
    const QColor face = palette().color(QPalette::Button);
    try {
        switch (m_core->prepareViewPaint()) {
        case SliceViewPaint::Blank:
            PaintBlankView(target, face);
            return;
        case SliceViewPaint::Keep:
            return;
        case SliceViewPaint::Paint:
            break;
        }
        const TVoxelSection& section = m_core->currentSection();
        const TVoxelView* sliceView = section.Views[static_cast<std::size_t>(view)].get();
        if (sliceView == nullptr) {
            PaintBlankView(target, face);
            return;
        }
        ViewColours colours;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const PaletteColour& entry = m_core->palette()[i];
            colours[i] = qRgb(entry.R, entry.G, entry.B);
        }
        PaintView(target, *sliceView, section.Viewport[static_cast<std::size_t>(view)],
                  m_core->outlines()[view], colours, face, font());
        if (const std::optional<int32_t> slice = m_core->shownSlice(view)) {
            PaintSliceLabel(target, view, *slice, font());
        }
    } catch (const std::exception& error) {
        const std::string text = error.what();
        QTimer::singleShot(0, this, [this, text] { reportError(text.c_str()); });
    }
}

void TFrmMainS3D::paintPreview(QImage& target) {
    TPreviewControls& preview = m_core->preview();
    const PaletteColour background = m_core->palette()[kBackgroundEntry];
    const QColor backgroundColour = toQColor(background);
    try {
        if (preview.RepaintCount() == m_seenPreviewRepaints) {
            // An expose: View0Paint renders again at the current size.
            preview.SetViewSize(target.width(), target.height());
            preview.repaint();
        }
    } catch (const std::exception& error) {
        const std::string text = error.what();
        QTimer::singleShot(0, this, [this, text] { reportError(text.c_str()); });
    }
    m_seenPreviewRepaints = preview.RepaintCount();

    target.fill(LeftViews->palette().color(QPalette::Window));
    if (!m_core->isEditable()) {
        return;
    }
    const PreviewImage& image = preview.Image();
    QPainter painter(&target);
    if (image.Width > 0 && image.Height > 0 &&
        image.Pixels.size() ==
            static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height)) {
        const QImage picture(reinterpret_cast<const uchar*>(image.Pixels.data()), image.Width,
                             image.Height, image.Width * 4, QImage::Format_RGB32);
        painter.drawImage(0, 0, picture);
    }
    const QString caption = QString::fromStdString(preview.Caption());
    const QFontMetrics metrics(font());
    const QRect captionRect(0, 0, metrics.horizontalAdvance(caption), metrics.height());
    painter.fillRect(captionRect, backgroundColour);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(0, metrics.ascent(), caption);
}

void TFrmMainS3D::paintPalette(QImage& target) {
    PaintPalettePanel(target, m_core->palette(), m_core->activeColour(), m_core->isEditable());
}

void TFrmMainS3D::reportError(const char* text) {
    try {
        m_core->dialogs().showErrorReport(text);
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
}
