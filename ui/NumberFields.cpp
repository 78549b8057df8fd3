#include "NumberFields.h"

#include <QFormLayout>
#include <QHBoxLayout>

void NumberFields::addRow(QFormLayout* form, QWidget* parent, const QString& label,
                          const QString& name, int count, double low, double high, int decimals) {
    auto* row = new QHBoxLayout;
    static const char* const kAxes[] = {"X", "Y", "Z"};
    for (int n = 0; n < count; ++n) {
        auto* box = new QDoubleSpinBox(parent);
        box->setObjectName(count == 1 ? name : name + QLatin1String(kAxes[n]));
        box->setRange(low, high);
        box->setDecimals(decimals);
        box->setKeyboardTracking(false);
        if (count > 1)
            box->setPrefix(QLatin1String(kAxes[n]) + QStringLiteral(" "));
        row->addWidget(box);
        m_fields.push_back(Field{box, 0, 0});
        QObject::connect(box, &QDoubleSpinBox::valueChanged, box, [this] {
            if (changed)
                changed();
        });
    }
    form->addRow(label, row);
}

void NumberFields::set(std::size_t n, double value) {
    Field& field = m_fields.at(n);
    field.Given = value;
    field.Box->setValue(value);
    field.Shown = field.Box->value();
}

double NumberFields::value(std::size_t n) const {
    const Field& field = m_fields.at(n);
    const double shown = field.Box->value();
    return shown == field.Shown ? field.Given : shown;
}
