#pragma once

// Rows of number fields for a dialog's values. A field takes whatever
// number is typed, whole, signed or too large, and never cuts or drops
// what the user typed: a value outside the field's range or not a number
// at all is refused with a sentence that says the range and the unit
// (problem()), and the dialog marks the field (mark()). A field the user
// left alone gives back the value it was given (a field shows a rounded
// value; reading that back would change a value nobody touched).

#include <QDoubleSpinBox>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QFormLayout;
class QLabel;
class QWidget;

// What a field accepts: Low to High (above Low when LowExcluded), in Unit
// ("degrees"; empty for a plain factor).
struct NumberRange {
    double Low = 0;
    double High = 0;
    bool LowExcluded = false;
    QString Unit;
};

// A field that lets any number be typed; the range it holds is checked by
// NumberFields, not by the box.
class NumberBox : public QDoubleSpinBox {
public:
    explicit NumberBox(QWidget* parent);
    // The number typed (prefix and suffix left out), nothing when the text is
    // not a finite number.
    std::optional<double> typed() const;

protected:
    // The text without the prefix and the suffix, trimmed.
    QString bodyOf(const QString& text) const;
    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
};

class NumberFields {
public:
    // Adds a row of count fields captioned label (the unit and the range
    // are added to it) to form, named name + "X", "Y", "Z" (or name alone
    // for one field).
    void addRow(QFormLayout* form, QWidget* parent, const QString& label, const QString& name,
                int count, const NumberRange& range);
    // Field n (in the order added) shows value, remembered as given.
    void set(std::size_t n, double value);
    // The value of field n: the given one while its text is as shown, else
    // the number typed (NaN when none).
    double value(std::size_t n) const;
    std::size_t count() const { return m_fields.size(); }
    // Why field n's text cannot be taken, as a sentence; nothing when it can.
    std::optional<QString> problem(std::size_t n) const;
    // The first field whose text cannot be taken, with why.
    std::optional<std::pair<std::size_t, QString>> firstProblem() const;
    // The line below the fields that says why a value is refused
    // ("RefusalMessage"), hidden until then.
    void addRefusalLine(QBoxLayout* layout, QWidget* parent);
    // Field n marked as refused (its colour, why as its tool tip and on the
    // refusal line), the keyboard in it, its text selected.
    void refuse(std::size_t n, const QString& why);
    // The first problem of the fields refused, if there is one.
    bool refuseFirstProblem();
    // Every mark and the refusal line cleared.
    void clearRefusal();
    bool refusing() const;
    // Called after any field's text changes by the user or set().
    std::function<void()> changed;

private:
    struct Field {
        NumberBox* Box = nullptr;
        NumberRange Range;
        QString Caption; // "MinBounds y"
        QString Hint;    // the tool tip: the caption and the range
        double Given = 0;
        QString Shown;
    };
    std::vector<Field> m_fields;
    QLabel* m_refusal = nullptr;
};

// "-360 to 360 degrees", "above 0 and at most 1000000".
QString rangeText(const NumberRange& range);
