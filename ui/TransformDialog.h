#pragma once

// Motion > "Section Transform...": the current section's translation (in the
// motion file's units) and turn about each axis (degrees) in the current
// frame (TransformDialogRequest); each change of a field is passed to the
// request's Changed while every field holds a number in its range. OK with
// a value out of its range keeps the dialog open, the field marked and why
// written below the fields.

#include "EditorDialogs.h"
#include "NumberFields.h"

#include <QDialog>

class TransformDialog : public QDialog {
public:
    TransformDialog(QWidget* parent, const TransformDialogRequest& request);
    // The pose the fields show (those left alone as given).
    MotionPose pose() const;
    void accept() override;

private:
    NumberFields m_fields;
};
