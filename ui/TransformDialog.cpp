/*
 * Builds a form of six number fields for a section's pose and reports each valid edit through the
 * request's callback while the dialog is open. Fields 0 to 2 hold the translation and 3 to 5 the
 * turn, an order that the constructor and pose() must share.
 */
#include "TransformDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TransformDialog::TransformDialog(QWidget* parent, const TransformDialogRequest& request)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TransformDialog"));
    setWindowTitle(QStringLiteral("Section Transform"));
    auto* layout = new QVBoxLayout(this);
    // Frames are counted from 0 inside and from 1 in the title, so Frame 0 reads "frame 1".
    auto* title = new QLabel(QStringLiteral("Section \"%1\" in frame %2")
                                 .arg(QString::fromLatin1(request.SectionName))
                                 .arg(request.Frame + 1),
                             this);
    title->setObjectName(QStringLiteral("SectionAndFrame"));
    layout->addWidget(title);
    auto* form = new QFormLayout;
    m_fields.addRow(form, this, QStringLiteral("Translation"), QStringLiteral("Translation"), 3,
                    NumberRange{-1e6, 1e6, false, QStringLiteral("motion file units")});
    m_fields.addRow(form, this, QStringLiteral("Turn"), QStringLiteral("Turn"), 3,
                    NumberRange{-360, 360, false, QStringLiteral("degrees")});
    layout->addLayout(form);
    m_fields.addRefusalLine(layout, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // accept is virtual, so this connection reaches the override below and its range check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The fields are filled before the callback is set, so the starting values are not reported as
    // edits.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_fields.set(axis, request.Pose.Translation[axis]);
        m_fields.set(3 + axis, request.Pose.Turn[axis]);
    }
    // Changed is copied into the lambda because the request is only a reference and may be gone
    // when a field is edited.
    m_fields.changed = [this, changed = request.Changed] {
        if (m_fields.firstProblem())
            return;
        m_fields.clearRefusal();
        if (changed)
            changed(pose());
    };
}

MotionPose TransformDialog::pose() const {
    MotionPose pose;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        pose.Translation[axis] = m_fields.value(axis);
        pose.Turn[axis] = m_fields.value(3 + axis);
    }
    return pose;
}

// A refused value skips the base call, which leaves the dialog open.
void TransformDialog::accept() {
    if (!m_fields.refuseFirstProblem())
        QDialog::accept();
}
