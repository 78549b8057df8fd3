#pragma once

// A row of number fields that gives back the value it was given for a field
// the user left alone (a field shows a rounded value; reading that back
// would change a value nobody touched).

#include <QDoubleSpinBox>

#include <functional>
#include <vector>

class QFormLayout;
class QWidget;

class NumberFields {
public:
    // Adds a row of count fields captioned label to form, named
    // name + "X", "Y", "Z" (or name alone for one field).
    void addRow(QFormLayout* form, QWidget* parent, const QString& label, const QString& name,
                int count, double low, double high, int decimals);
    // Field n (in the order added) shows value, remembered as given.
    void set(std::size_t n, double value);
    double value(std::size_t n) const;
    // Called after any field's value changes by the user or set().
    std::function<void()> changed;

private:
    struct Field {
        QDoubleSpinBox* Box = nullptr;
        double Given = 0;
        double Shown = 0;
    };
    std::vector<Field> m_fields;
};
