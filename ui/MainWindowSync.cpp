// The main window mirrors the editor's controls() into its widgets and paints
// the views, the preview and the palette panel from the editor's state.

#include "MainWindow.h"

#include "CubeListModel.h"
#include "GameViewPanel.h"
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

constexpr QRgb kNavy = qRgb(0, 0, 128);
constexpr QRgb kYellow = qRgb(255, 255, 0);

// The switch has no default, so a compiler that checks enum switches can point out a shape added
// later. Arrow breaks out to the common return, which also serves any value outside the enum.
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

// Edits a copy of the label's palette and sets it back only when a colour differs, so a sync that
// brings nothing new causes no palette change on the label.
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

} // namespace

// The core's state is stored in m_controls first, since the mirror methods read it here and
// paintPreview takes its caption from it later, between syncs. Repaints come last; update() only
// schedules them, so the paint boxes are drawn after the widgets have been mirrored.
void MainWindow::syncWithCore() {
    m_controls = m_core->controls();
    const ControlState& c = m_controls;
    const QString title = QString::fromStdString(c.Caption);
    if (windowTitle() != title) {
        setWindowTitle(title);
    }
    mirrorCommands(c);
    RecentProjects->mirror(c.RecentProjects);
    mirrorPreviewController(c);
    mirrorCubeList(c);
    mirrorSectionList(c);
    mirrorColours(c);
    for (int view = 0; view < kSliceViews; ++view) {
        const Qt::CursorShape shape = toQtCursor(c.Cursors[static_cast<std::size_t>(view)]);
        if (sliceView(view)->cursor().shape() != shape) {
            sliceView(view)->setCursor(shape);
        }
    }
    StatusFirst->setText(QString::fromStdString(c.StatusPanels[0]));
    StatusSecond->setText(QString::fromStdString(c.StatusPanels[1]));
    StatusCell->setText(QString::fromStdString(c.StatusCell));
    repaintAsked();
}

void MainWindow::mirrorPreviewController(const ControlState& c) {
    mirrorWidget(RotationStepBox, c.RotationStepBox);
    // Each timer is touched only when its running state differs from the core's. QTimer::start()
    // on a running timer begins its interval anew, so calling it at each sync could keep pushing
    // the next tick back.
    if (c.PreviewTimerEnabled != PreviewTimer.isActive()) {
        if (c.PreviewTimerEnabled) {
            PreviewTimer.start();
        } else {
            PreviewTimer.stop();
        }
    }
    // Compared first for the same reason: a new interval restarts a running timer's countdown. It
    // is set before the start below, so the first tick already uses it.
    if (PlayTimer.interval() != c.PlayTimerInterval)
        PlayTimer.setInterval(c.PlayTimerInterval);
    if (c.PlayTimerEnabled != PlayTimer.isActive()) {
        if (c.PlayTimerEnabled) {
            PlayTimer.start();
        } else {
            PlayTimer.stop();
        }
    }
    GameViewFields->mirror(c);
    RotateModeButton->setText(QString::fromStdString(c.RotateModeCaption));
    // isVisibleTo(ToolPanel) asks whether the panel would show if ToolPanel did. isVisible() would
    // answer false while the window or ToolPanel is hidden, and so differ from the core's flag for
    // no reason. The panel is placed before it is shown, so it does not appear at an old position.
    if (MagnifierPanel->isVisibleTo(ToolPanel) != c.MagnifierPanelVisible) {
        if (c.MagnifierPanelVisible) {
            placeMagnifierPanel();
        }
        MagnifierPanel->setVisible(c.MagnifierPanelVisible);
    }
    const QString step = QString::fromStdString(c.RotationStepText);
    // While the box has the focus its text is left alone, so a sync does not overwrite a number
    // being typed. The blocker keeps setValue from emitting the box's change signals, which would
    // look like an edit by the user.
    if (RotationStepBox->text() != step && !RotationStepBox->hasFocus()) {
        const QSignalBlocker block(RotationStepBox);
        RotationStepBox->setValue(c.RotationStepValue);
    }
}

void MainWindow::mirrorCubeList(const ControlState& c) {
    // The entries go first, because ItemIndex counts the new rows and may lie past the end of the
    // old ones.
    m_cubeEntries->sync(c.CubeListBox);
    if (CubeListBox->currentIndex() != c.CubeListBox.ItemIndex) {
        CubeListBox->setCurrentIndex(c.CubeListBox.ItemIndex);
    }
    CubeListBox->setEnabled(c.CubeListBox.Enabled);
    CubeListBox->setVisible(c.CubeListBox.Visible);
}

void MainWindow::mirrorSectionList(const ControlState& c) {
    mirrorList(SectionList, c.SectionList);
    mirrorList(FrameList, c.FrameList);
}

// Fills a combo box from the core's list. Items are Latin-1, one byte a character, and c_str()
// ends an item at its first zero byte. No signals are blocked, so currentIndexChanged can fire
// here; activated comes only from the user's choices.
void MainWindow::mirrorList(QComboBox* list, const ChoiceListState& state) {
    QStringList items;
    for (const std::string& item : state.Items) {
        items << QString::fromLatin1(item.c_str());
    }
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) {
        shown << list->itemText(i);
    }
    // The list is refilled only when its texts differ, since clear() drops the current choice.
    if (items != shown) {
        list->clear();
        list->addItems(items);
    }
    // Checked after the refill, which moves the index: with two new items and ItemIndex 1, a combo
    // box that is not editable selects item 0 on being filled, and this sets it to 1.
    if (list->currentIndex() != state.ItemIndex) {
        list->setCurrentIndex(state.ItemIndex);
    }
    list->setEnabled(state.Enabled);
    list->setVisible(state.Visible);
}

void MainWindow::mirrorColours(const ControlState& c) {
    mirrorCaptionLabel(RotationLabel, c.RotationLabel);
    mirrorCaptionLabel(ToolsLabel, c.ToolsLabel);
    mirrorCaptionLabel(PaletteLabel, c.PaletteLabel);
    setBackground(ActiveColourPanel, toQColor(c.ActiveColourPanel));
    ActiveColourLabel->setText(QString::fromStdString(c.ActiveColourLabel));
    mirrorPanelBackground(MainPanel, c.MainPanel);
    mirrorPanelBackground(LeftViews, c.LeftViews);
    mirrorPanelBackground(RightViews, c.RightViews);
}

// The one path of repaints: the paint boxes whose counters the core raised
// since the last call.
void MainWindow::repaintAsked() {
    // Counters are compared for difference, not counted down: if Views went from 4 to 7 since the
    // last call, each slice box gets one update() and 7 is remembered.
    const RepaintCounters& asked = m_core->repaints();
    if (asked.Views != m_seenRepaints.Views) {
        SliceAlongX->update();
        SliceAlongY->update();
        SliceAlongZ->update();
    }
    if (asked.Palette != m_seenRepaints.Palette) {
        cnvPalette->update();
    }
    if (asked.Preview != m_seenRepaints.Preview) {
        PreviewBox->update();
    }
    m_seenRepaints = asked;
}

void MainWindow::paintSliceView(int view, QImage& target) {
    const QColor face = palette().color(QPalette::Button);
    try {
        // Keep leaves target as it was handed in, so the image must still hold the earlier
        // painting. Blank and Paint both draw it anew.
        switch (m_core->prepareViewPaint()) {
        case SliceViewPaint::Blank:
            paintBlankView(target, face);
            return;
        case SliceViewPaint::Keep:
            return;
        case SliceViewPaint::Paint:
            break;
        }
        const VoxelSection& section = m_core->currentSection();
        const SliceView* sliceView = section.Views[static_cast<std::size_t>(view)].get();
        // A section may lack a view for this direction; the box is then blank instead of showing
        // an older slice.
        if (sliceView == nullptr) {
            paintBlankView(target, face);
            return;
        }
        ViewColours colours;
        // The view's colours are packed from the palette at each paint, so a palette change needs
        // only a repaint. The palette must have at least as many entries as ViewColours.
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const PaletteColour& entry = m_core->palette()[i];
            colours[i] = qRgb(entry.R, entry.G, entry.B);
        }
        paintView(target, *sliceView, section.Viewport[static_cast<std::size_t>(view)],
                  m_core->box().outlines()[view], colours, face, font(), ViewFrame::ClearOfCells,
                  m_core->edit().cubeSelected() ? OutlineLook::ShowCells : OutlineLook::Filled);
        // The thumbs and the slice label are drawn over the cells, so they must follow paintView.
        // The label is left out when the view has no shown slice.
        paintScrollThumbs(target, m_core->views().scrollThumbs(view));
        if (const std::optional<int32_t> slice = m_core->views().shownSlice(view)) {
            paintSliceLabel(target, view, *slice, font());
        }
    } catch (const std::exception& error) {
        // The report waits for the event loop, so that it does not run inside the paint. The text
        // is copied because the exception is gone by then, and passing this as context drops the
        // call if the window is destroyed first.
        const std::string text = error.what();
        QTimer::singleShot(0, this, [this, text] { reportError(text.c_str()); });
    }
}

void MainWindow::paintPreview(QImage& target) {
    PreviewController& preview = m_core->preview();
    const PaletteColour background = m_core->palette()[kBackgroundEntry];
    const QColor backgroundColour = toQColor(background);
    try {
        // An unchanged count means nothing was rendered since the last paint. If both are 12 the
        // preview renders now; if the count is already 13, its image is new and is only drawn.
        if (preview.repaintCount() == m_seenPreviewRepaints) {
            // An expose: the preview renders again at the current size; the
            // repaint it reports is this paint's own.
            preview.setViewSize(target.width(), target.height());
            preview.repaint();
            // Marks the repaint just made as seen. Otherwise the next repaintAsked would find the
            // counter raised and call update() again, and each paint would lead to another.
            m_seenRepaints.Preview = m_core->repaints().Preview;
        }
    } catch (const std::exception& error) {
        const std::string text = error.what();
        QTimer::singleShot(0, this, [this, text] { reportError(text.c_str()); });
    }
    // Recorded after a failure too; the paint then goes on with whatever image the preview holds.
    m_seenPreviewRepaints = preview.repaintCount();

    target.fill(LeftViews->palette().color(QPalette::Window));
    // With nothing editable, only the background filled above is shown, without picture or
    // caption.
    if (!m_core->isEditable()) {
        return;
    }
    const PreviewImage& image = preview.image();
    QPainter painter(&target);
    // QImage wraps the pixels without copying and reads Width * 4 bytes a row, so the buffer must
    // hold exactly Width * Height pixels. An empty or mismatched image is skipped, and the caption
    // is still drawn. The wrapper is used at once, while the preview's buffer is in place.
    if (image.Width > 0 && image.Height > 0 &&
        image.Pixels.size() ==
            static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height)) {
        const QImage picture(reinterpret_cast<const uchar*>(image.Pixels.data()), image.Width,
                             image.Height, image.Width * 4, QImage::Format_RGB32);
        painter.drawImage(0, 0, picture);
    }
    const QString caption = QString::fromStdString(m_controls.PreviewCaption);
    const QFontMetrics metrics(font());
    // The filled box is as wide as the caption and one line high. drawText takes a baseline, so
    // the text is placed at the ascent to sit inside it.
    const QRect captionRect(0, 0, metrics.horizontalAdvance(caption), metrics.height());
    painter.fillRect(captionRect, backgroundColour);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(0, metrics.ascent(), caption);
}

void MainWindow::paintPalette(QImage& target) {
    paintPalettePanel(target, m_core->palette(), m_core->colours().activeColour(),
                      m_core->isEditable());
}
