/*
 * Builds the row of game view fields and keeps it in step with the core in both directions. A
 * change made by the user leaves through the onFacing, onFrame and onPlayRate callbacks; mirror
 * brings the core's values back with the signals blocked, so that the two do not call each other
 * in a circle. The owner sets the callbacks after construction, and until then changes are
 * dropped.
 */
#include "GameViewPanel.h"

#include "ControlState.h"
#include "StepBoxFocus.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

QSpinBox* field(QWidget* parent, const char* name, const QRect& place, const char* hint) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setToolTip(QString::fromLatin1(hint));
    // valueChanged waits until the entry is finished: typing "12" reports 12 once, not 1 and then
    // 12.
    box->setKeyboardTracking(false);
    return box;
}

void label(QWidget* parent, const char* text, const QRect& place) {
    auto* caption = new QLabel(QString::fromLatin1(text), parent);
    caption->setGeometry(place);
}

// The field shows value within its minimum..maximum, without telling the
// core, unless the user is typing in it.
void showValue(QSpinBox* box, int value, int maximum) {
    // Without the blocker setValue would emit valueChanged and send the core's own value back to
    // it.
    const QSignalBlocker block(box);
    if (box->maximum() != maximum)
        box->setMaximum(maximum);
    // The value stays old until the entry is finished, so text that differs from it means an
    // unfinished entry: "1" in a field whose value is 12. A focused field with unchanged text is
    // still updated. cleanText leaves out the "/s" suffix, which would otherwise always differ.
    const bool typing = box->hasFocus() && box->cleanText() != QString::number(box->value());
    if (box->value() != value && !typing)
        box->setValue(value);
}

} // namespace

GameViewPanel::GameViewPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("GameViewFields"));
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(50);
    // Two rows: the facing and Play, the frame and the rate.
    const int captions = std::max(fontMetrics().horizontalAdvance(QStringLiteral("Facing")),
                                  fontMetrics().horizontalAdvance(QStringLiteral("Frame"))) +
                         6;
    label(this, "Facing", QRect(3, 4, captions, 18));
    FacingField =
        field(this, "FacingField", QRect(3 + captions, 2, 44, 22), "Facing, 0 to 31 (, and .)");
    FacingField->setRange(0, 31);
    // Stepping up from 31 gives 0, and down from 0 gives 31.
    FacingField->setWrapping(true);
    label(this, "Frame", QRect(3, 28, captions, 18));
    FrameField = field(this, "FrameField", QRect(3 + captions, 26, 44, 22),
                       "Motion frame being edited, from 1");
    // A single frame until mirror brings the real maximum.
    FrameField->setRange(1, 1);
    // The second column starts 4 pixels after the 44 pixel fields. With captions at 42, right is
    // 93 and the button gets 157 - 93 = 64 pixels.
    const int right = 3 + captions + 48;
    PlayButton = new QToolButton(this);
    PlayButton->setObjectName(QStringLiteral("PlayButton"));
    PlayButton->setGeometry(right, 2, 157 - right, 22);
    PlayButton->setText(QStringLiteral("Play"));
    PlayButton->setFocusPolicy(Qt::NoFocus);
    PlayRateField =
        field(this, "PlayRateField", QRect(right, 26, 157 - right, 22), "Frames a second");
    PlayRateField->setRange(1, 30);
    PlayRateField->setSuffix(QStringLiteral("/s"));
    for (QSpinBox* box : {FacingField, FrameField, PlayRateField})
        m_focus.push_back(new StepBoxFocus(*box, this));
    connect(FacingField, &QSpinBox::valueChanged, this, [this](int value) {
        if (onFacing)
            onFacing(value);
    });
    connect(FrameField, &QSpinBox::valueChanged, this, [this](int value) {
        if (onFrame)
            onFrame(value);
    });
    connect(PlayRateField, &QSpinBox::valueChanged, this, [this](int value) {
        if (onPlayRate)
            onPlayRate(value);
    });
    hide();
}

void GameViewPanel::release() {
    for (StepBoxFocus* focus : m_focus)
        focus->release();
}

void GameViewPanel::mirror(const ControlState& c) {
    // isVisibleTo ignores whether the window itself is on screen yet; isVisible would be false
    // until then, even for a panel set to show.
    if (isVisibleTo(parentWidget()) != c.GameViewFieldsVisible)
        setVisible(c.GameViewFieldsVisible);
    // The maximums 31 and 30 repeat the ranges set in the constructor and must change together
    // with them; the frame's comes from the core.
    showValue(FacingField, c.FacingField, 31);
    showValue(FrameField, c.FrameField, c.FrameFieldMaximum);
    showValue(PlayRateField, c.PlayRateField, 30);
    const QString caption = QString::fromStdString(c.PlayButtonCaption);
    if (PlayButton->text() != caption)
        PlayButton->setText(caption);
}
