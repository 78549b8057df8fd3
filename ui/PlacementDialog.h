#pragma once

// Sections > "Placement...": the current section's scale and bounds
// (PlacementDialogRequest), each change passed to the request's Changed at
// once; "Sit on the Ground" puts the bounds on the ground, centred.

#include "EditorDialogs.h"
#include "NumberFields.h"

#include <QDialog>

class PlacementDialog : public QDialog {
public:
    PlacementDialog(QWidget* parent, const PlacementDialogRequest& request);
    // The values the fields show (those left alone as given).
    SectionPlace place() const;
    void show(const SectionPlace& place);

private:
    const PlacementDialogRequest& m_request;
    NumberFields m_fields;
    bool m_showing = false;
};
