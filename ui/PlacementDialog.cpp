#include "PlacementDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PlacementDialog::PlacementDialog(QWidget* parent, const PlacementDialogRequest& request)
    : QDialog(parent), m_request(request) {
    setObjectName(QStringLiteral("PlacementDialog"));
    setWindowTitle(QStringLiteral("Placement"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Section \"%1\"").arg(QString::fromLatin1(request.SectionName)), this));
    auto* form = new QFormLayout;
    constexpr double kLimit = 1e6;
    m_fields.addRow(form, this, QStringLiteral("Scale:"), QStringLiteral("Scale"), 1, 0, kLimit, 5);
    m_fields.addRow(form, this, QStringLiteral("MinBounds:"), QStringLiteral("MinBounds"), 3,
                    -kLimit, kLimit, 4);
    m_fields.addRow(form, this, QStringLiteral("MaxBounds:"), QStringLiteral("MaxBounds"), 3,
                    -kLimit, kLimit, 4);
    layout->addLayout(form);
    auto* sit = new QPushButton(QStringLiteral("Sit on the Ground"), this);
    sit->setObjectName(QStringLiteral("SitOnGround"));
    sit->setAutoDefault(false);
    layout->addWidget(sit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(sit, &QPushButton::clicked, this, [this] { show(sittingOnGround(place())); });
    show(request.Place);
    m_fields.changed = [this] {
        if (!m_showing && m_request.Changed)
            m_request.Changed(place());
    };
}

SectionPlace PlacementDialog::place() const {
    SectionPlace place;
    place.Scale = static_cast<float>(m_fields.value(0));
    for (std::size_t axis = 0; axis < 3; ++axis) {
        place.MinBounds[axis] = static_cast<float>(m_fields.value(1 + axis));
        place.MaxBounds[axis] = static_cast<float>(m_fields.value(4 + axis));
    }
    return place;
}

void PlacementDialog::show(const SectionPlace& place) {
    m_showing = true;
    m_fields.set(0, place.Scale);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_fields.set(1 + axis, place.MinBounds[axis]);
        m_fields.set(4 + axis, place.MaxBounds[axis]);
    }
    m_showing = false;
    if (m_fields.changed)
        m_fields.changed();
}
