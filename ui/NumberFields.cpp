/*
 * Builds rows of number boxes and checks what is typed in them against each field's range. Fields
 * are numbered in the order they are added, across rows, and the other methods take that number.
 * Setting a value records both the value and the text the box makes of it, and reading compares
 * against that text to tell an untouched field from an edited one. A refusal marks one box at a
 * time, and the box's style sheet itself serves as the mark that clearing looks for.
 */
#include "NumberFields.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// The widest value a box holds: far past every range, so that the box
// never cuts a typed number to its own limits before the range is checked.
constexpr double kBoxLimit = 1e15;
// Indexed by a field's place in its row, so a row of addRow can have at most three fields.
const char* const kAxes[] = {"X", "Y", "Z"};

// Seven significant digits: 0.123456789 becomes 0.1234568, and 12345678 becomes 1.234568e+07.
QString numberText(double value) {
    return QLocale::c().toString(value, 'g', 7);
}

} // namespace

QString rangeText(const NumberRange& range) {
    const QString unit = range.Unit.isEmpty() ? QString() : QLatin1Char(' ') + range.Unit;
    if (range.LowExcluded)
        return QStringLiteral("above %1 and at most %2%3")
            .arg(numberText(range.Low), numberText(range.High), unit);
    return QStringLiteral("%1 to %2%3").arg(numberText(range.Low), numberText(range.High), unit);
}

NumberBox::NumberBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(9);
    setRange(-kBoxLimit, kBoxLimit);
    // The C locale makes the decimal sign a point whatever the system's language, matching the
    // parsing below.
    setLocale(QLocale::c());
}

std::optional<double> NumberBox::typed() const {
    bool ok = false;
    const double value = QLocale::c().toDouble(cleanText().trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString NumberBox::bodyOf(const QString& text) const {
    QString body = text;
    if (body.startsWith(prefix()))
        body.remove(0, prefix().size());
    if (!suffix().isEmpty() && body.endsWith(suffix()))
        body.chop(suffix().size());
    return body.trimmed();
}

// Any finite number is acceptable here, even far out of range, so that problem() can explain it
// instead of the key being dropped. "-" or "1e" is not yet a number but fits the pattern and may
// be typed on; "12a" fits neither and is refused.
QValidator::State NumberBox::validate(QString& text, int& pos) const {
    (void)pos;
    const QString body = bodyOf(text);
    bool ok = false;
    const double value = QLocale::c().toDouble(body, &ok);
    if (ok && std::isfinite(value))
        return QValidator::Acceptable;
    // What may still become a number as typing goes on.
    static const QRegularExpression partial(
        QStringLiteral("^[+-]?[0-9]*\\.?[0-9]*([eE][+-]?[0-9]*)?$"));
    return partial.match(body).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

double NumberBox::valueFromText(const QString& text) const {
    return QLocale::c().toDouble(bodyOf(text));
}

QString NumberBox::textFromValue(double value) const {
    return numberText(value);
}

void NumberFields::addRow(QFormLayout* form, QWidget* parent, const QString& label,
                          const QString& name, int count, const NumberRange& range) {
    auto* row = new QHBoxLayout;
    const QString hint = label + QStringLiteral(": ") + rangeText(range);
    for (int n = 0; n < count; ++n) {
        auto* box = new NumberBox(parent);
        box->setObjectName(count == 1 ? name : name + QLatin1String(kAxes[n]));
        // With tracking on, the box reports each keystroke, so changed runs while the user is
        // still typing.
        box->setKeyboardTracking(true);
        box->setToolTip(hint);
        if (count > 1)
            box->setPrefix(QLatin1String(kAxes[n]) + QStringLiteral(" "));
        row->addWidget(box);
        Field field;
        field.Box = box;
        field.Range = range;
        field.Hint = hint;
        field.Caption =
            count == 1 ? label : label + QLatin1Char(' ') + QString::fromLatin1(kAxes[n]).toLower();
        m_fields.push_back(field);
        // The lambda holds this, so the NumberFields must stay in place as long as its boxes can
        // signal. changed is looked up at each call and may be assigned after the rows are added.
        QObject::connect(box, &QDoubleSpinBox::textChanged, box, [this] {
            if (changed)
                changed();
        });
    }
    auto* limits = new QLabel(rangeText(range), parent);
    limits->setEnabled(false); // the dimmed colour of a hint
    row->addWidget(limits);
    const QString unit = range.Unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(range.Unit);
    form->addRow(label + unit + QLatin1Char(':'), row);
}

void NumberFields::set(std::size_t n, double value) {
    Field& field = m_fields.at(n);
    field.Given = value;
    field.Box->setValue(value);
    // Taken from the box after setValue, since the text is rounded: 0.123456789 shows as
    // 0.1234568, and value() still returns 0.123456789 while that text stands. Typing the same
    // text again counts as untouched.
    field.Shown = field.Box->cleanText();
}

double NumberFields::value(std::size_t n) const {
    const Field& field = m_fields.at(n);
    if (field.Box->cleanText() == field.Shown)
        return field.Given;
    return field.Box->typed().value_or(std::nan(""));
}

std::optional<QString> NumberFields::problem(std::size_t n) const {
    const Field& field = m_fields.at(n);
    const double v = value(n);
    // NaN must be caught first: its comparisons below are all false, and it would pass as within
    // range.
    if (std::isnan(v))
        return QStringLiteral("%1 is not a number: type a number, %2.")
            .arg(field.Caption, rangeText(field.Range));
    // With a Low of 0, a typed 0 is refused when LowExcluded is set and taken otherwise. High
    // itself is always allowed.
    const bool low = field.Range.LowExcluded ? v <= field.Range.Low : v < field.Range.Low;
    if (low || v > field.Range.High)
        return QStringLiteral("%1 %2 is refused: it is %3.")
            .arg(field.Caption, numberText(v), rangeText(field.Range));
    return std::nullopt;
}

std::optional<std::pair<std::size_t, QString>> NumberFields::firstProblem() const {
    for (std::size_t n = 0; n < m_fields.size(); ++n)
        if (auto why = problem(n))
            return std::pair{n, *why};
    return std::nullopt;
}

void NumberFields::addRefusalLine(QBoxLayout* layout, QWidget* parent) {
    m_refusal = new QLabel(parent);
    m_refusal->setObjectName(QStringLiteral("RefusalMessage"));
    m_refusal->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    m_refusal->setWordWrap(true);
    m_refusal->hide();
    layout->addWidget(m_refusal);
}

void NumberFields::refuse(std::size_t n, const QString& why) {
    // Clears the earlier mark first, so only one field is coloured and the others have their own
    // hints back.
    clearRefusal();
    NumberBox* box = m_fields.at(n).Box;
    box->setStyleSheet(QStringLiteral("QDoubleSpinBox { background: #ffd0d0; }"));
    box->setToolTip(why);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    // The message line is optional; without addRefusalLine the reason is still on the box's tool
    // tip.
    if (m_refusal != nullptr) {
        m_refusal->setText(why);
        m_refusal->show();
    }
}

// True means a field was refused and now has the keyboard, so the caller should not take the
// values.
bool NumberFields::refuseFirstProblem() {
    const auto problem = firstProblem();
    if (problem)
        refuse(problem->first, problem->second);
    return problem.has_value();
}

void NumberFields::clearRefusal() {
    for (Field& field : m_fields)
        if (!field.Box->styleSheet().isEmpty()) {
            field.Box->setStyleSheet(QString());
            field.Box->setToolTip(field.Hint);
        }
    if (m_refusal != nullptr)
        m_refusal->hide();
}

bool NumberFields::refusing() const {
    // isHidden() tells of the line's own state, where isVisible() would also be false while the
    // dialog is not shown. Without a refusal line the answer is false even if a box is marked.
    return m_refusal != nullptr && !m_refusal->isHidden();
}
