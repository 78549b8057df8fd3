#pragma once

// Sections > "Placement...": the current section's scale and bounds
// (PlacementDialogRequest), each change passed to the request's Changed at
// once while every field holds a number in its range; "Sit on the Ground"
// puts the bounds on the ground, centred. OK with a value refused (a field
// out of its range, a scale of 0, a MinBounds above its MaxBounds) keeps
// the dialog open with every value as typed, the field marked and why
// written below the fields.

#include "EditorDialogs.h"
#include "NumberFields.h"

#include <QDialog>

class PlacementDialog : public QDialog {
public:
    PlacementDialog(QWidget* parent, const PlacementDialogRequest& request);
    // The values the fields show (those left alone as given).
    SectionPlace place() const;
    void show(const SectionPlace& place);
    void accept() override;

private:
    const PlacementDialogRequest& m_request;
    NumberFields m_fields;
    bool m_showing = false;
};
