/*
 * Lets the user edit a section's scale and bounds in seven number fields, addressed by index.
 * Values enter through show() and are read back through place(), as floats. Each edit runs the
 * changed handler, which reports the place while every field is in range, and accept() adds the
 * check of the values against one another before the dialog may close.
 */
#include "PlacementDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The fields in the order added: the scale, MinBounds x, y, z, MaxBounds x,
// y, z.
constexpr std::size_t kScaleField = 0;
constexpr std::size_t kMinBoundsField = 1;
constexpr std::size_t kMaxBoundsField = 4;
constexpr double kLimit = 1e6;

// Turns a refused value into the index of its field, so that the right one is marked: MaxBounds on
// axis 2 is 4 + 2 = 6, the last field.
std::size_t fieldOf(const PlaceProblem& problem) {
    switch (problem.Of) {
    case PlaceProblem::Value::Scale:
        return kScaleField;
    case PlaceProblem::Value::MinBounds:
        return kMinBoundsField + std::size_t(problem.Axis);
    case PlaceProblem::Value::MaxBounds:
        return kMaxBoundsField + std::size_t(problem.Axis);
    }
    return kScaleField;
}

} // namespace

PlacementDialog::PlacementDialog(QWidget* parent, const PlacementDialogRequest& request)
    : QDialog(parent), m_request(request) {
    setObjectName(QStringLiteral("PlacementDialog"));
    setWindowTitle(QStringLiteral("Placement"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Section \"%1\"").arg(QString::fromLatin1(request.SectionName)), this));
    // The rows must be added in the order of the field constants, since the other methods find a
    // field by its index alone.
    auto* form = new QFormLayout;
    m_fields.addRow(form, this, QStringLiteral("Scale"), QStringLiteral("Scale"), 1,
                    NumberRange{0, kLimit, true, QString()});
    const NumberRange bounds{-kLimit, kLimit, false, QStringLiteral("model units")};
    m_fields.addRow(form, this, QStringLiteral("MinBounds"), QStringLiteral("MinBounds"), 3,
                    bounds);
    m_fields.addRow(form, this, QStringLiteral("MaxBounds"), QStringLiteral("MaxBounds"), 3,
                    bounds);
    layout->addLayout(form);
    m_fields.addRefusalLine(layout, this);
    auto* sit = new QPushButton(QStringLiteral("Sit on the Ground"), this);
    sit->setObjectName(QStringLiteral("SitOnGround"));
    // Push buttons in a dialog are auto-default, so without this Enter could press this button
    // instead of OK.
    sit->setAutoDefault(false);
    layout->addWidget(sit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // accept is virtual, so OK runs the override below with its checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(sit, &QPushButton::clicked, this, [this] {
        if (!m_fields.refuseFirstProblem())
            show(sittingOnGround(place()));
    });
    // Filled before the changed handler is set, so opening the dialog reports nothing.
    show(request.Place);
    m_fields.changed = [this] {
        if (m_showing || m_fields.firstProblem())
            return;
        // An unsettled conflict between values, such as a minimum above its maximum, keeps the
        // refusal on screen but does not hold back the report below.
        if (m_fields.refusing() && !placeProblem(place()))
            m_fields.clearRefusal();
        if (m_request.Changed)
            m_request.Changed(place());
    };
}

SectionPlace PlacementDialog::place() const {
    SectionPlace place;
    place.Scale = static_cast<float>(m_fields.value(kScaleField));
    for (std::size_t axis = 0; axis < 3; ++axis) {
        place.MinBounds[axis] = static_cast<float>(m_fields.value(kMinBoundsField + axis));
        place.MaxBounds[axis] = static_cast<float>(m_fields.value(kMaxBoundsField + axis));
    }
    return place;
}

void PlacementDialog::show(const SectionPlace& place) {
    // Holds back the handler while the fields are set one by one; otherwise it would report places
    // that mix old and new values. The call at the end reports the finished place once.
    m_showing = true;
    m_fields.set(kScaleField, place.Scale);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_fields.set(kMinBoundsField + axis, place.MinBounds[axis]);
        m_fields.set(kMaxBoundsField + axis, place.MaxBounds[axis]);
    }
    m_showing = false;
    if (m_fields.changed)
        m_fields.changed();
}

void PlacementDialog::accept() {
    if (m_fields.refuseFirstProblem())
        return;
    // Reached only when each field is valid by itself; this compares the values with one another.
    if (const auto problem = placeProblem(place()))
        return m_fields.refuse(fieldOf(*problem), QString::fromStdString(problem->Text));
    QDialog::accept();
}
