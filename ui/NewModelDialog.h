#pragma once

#include "EditorDialogs.h"
#include "NewModelForm.h"

#include <QDialog>

#include <functional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The New Voxel dialog: asks for the grid size of a new voxel. The rules live
// in NewModelForm; this class shows them. The section dialog is the same
// dialog with a name row above the sizes (configureForSection). In the New Voxel dialog neither
// button is the default or the cancel button, so Enter and Escape press neither, and the title
// bar has no buttons: the dialog closes through OK or Cancel. In the section dialog Enter
// presses OK and Escape Cancel.
class NewModelDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewModelDialog(QWidget* parent = nullptr);

    NewModelForm& form() { return m_form; }

    // Set up as the New command shows it: caption " New Voxel File", only the
    // New Size group visible across the dialog, the current sizes, Changed.
    void configureForNew(int32_t sizeX, int32_t sizeY, int32_t sizeZ);

    // Set up for a section command (SectionDialogRequest): its title, the
    // name row when the request asks for a name, the New Size group when it
    // asks for a size, the Current Size group beside it for Resize.
    void configureForSection(const SectionDialogRequest& request);
    // The name row's text, one byte a character (Latin-1).
    std::string sectionName() const;

    // Shows the "Error" box of OK; replaceable so that the box can be scripted.
    std::function<void(const QString&)> showError;

    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QGroupBox* grpNewSize = nullptr;
    QGroupBox* grpCurrentSize = nullptr;
    QLineEdit* txtNewX = nullptr;
    QLineEdit* txtNewY = nullptr;
    QLineEdit* txtNewZ = nullptr;
    QLineEdit* txtCurrentX = nullptr;
    QLineEdit* txtCurrentY = nullptr;
    QLineEdit* txtCurrentZ = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void formActivate();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void showTexts();
    void readTexts();

    NewModelForm m_form;
    bool m_forSection = false; // configured for a section command
};
