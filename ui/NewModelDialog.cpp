/*
 * Lays out a small fixed dialog of x, y and z edits and carries their texts to and from m_form,
 * which holds the values and judges them. A caller configures it for a new voxel or for a section
 * before showing it; the show event then activates the form and fills the edits. OK reads the new
 * sizes into the form, shows the form's texts again, and either accepts or puts the keyboard in
 * the edit the form names. Cancelling and closing both tell the form before the dialog is
 * rejected.
 */
#include "NewModelDialog.h"

#include "ProjectSection.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 216;
constexpr int kClientHeight = 140;

// Three labelled edits of one group, at the dialog's fixed places.
void fillGroup(QGroupBox* group, QLineEdit* edits[3], bool readOnly) {
    static const char* const letters[] = {"x", "y", "z"};
    // Rows are 24 apart, at y 16, 40 and 64, so the last edit ends at 85 inside a group 97 high.
    // The group owns the widgets; edits only hands back pointers. The letters put in the edits are
    // placeholders until showTexts replaces them.
    for (int axis = 0; axis < 3; ++axis) {
        auto* label = new QLabel(QString::fromLatin1(letters[axis]), group);
        label->setGeometry(16, 16 + 24 * axis, 12, 21);
        auto* edit = new QLineEdit(QString::fromLatin1(letters[axis]), group);
        edit->setGeometry(32, 16 + 24 * axis, 49, 21);
        edit->setMaxLength(3);
        edit->setReadOnly(readOnly);
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, QColor(192, 192, 192));
        colours.setColor(QPalette::Text, Qt::black);
        edit->setPalette(colours);
        edits[axis] = edit;
    }
}

} // namespace

NewModelDialog::NewModelDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("New Voxel"));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(true);

    grpNewSize = new QGroupBox(QStringLiteral(" New Size "), this);
    grpNewSize->setGeometry(112, 8, 97, 97);
    QLineEdit* newEdits[3];
    fillGroup(grpNewSize, newEdits, false);
    txtNewX = newEdits[0];
    txtNewY = newEdits[1];
    txtNewZ = newEdits[2];

    grpCurrentSize = new QGroupBox(QStringLiteral(" Current Size "), this);
    grpCurrentSize->setGeometry(8, 8, 97, 97);
    // Disabling the group disables its edits too, which also takes them out of the tab order.
    grpCurrentSize->setEnabled(false);
    QLineEdit* currentEdits[3];
    fillGroup(grpCurrentSize, currentEdits, true);
    txtCurrentX = currentEdits[0];
    txtCurrentY = currentEdits[1];
    txtCurrentZ = currentEdits[2];

    lblName = new QLabel(QStringLiteral("Name"), this);
    lblName->setGeometry(8, 8, 40, 21);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(48, 8, 160, 21);
    // sectionName gives one byte for each character, so this limit on characters is also the limit
    // on the name's bytes.
    txtName->setMaxLength(static_cast<int>(kMaxSectionName));
    // The name row lies where the size groups are, so it stays hidden until configureForSection
    // makes room for it.
    lblName->hide();
    txtName->hide();

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setGeometry(32, 112, 65, 22);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setGeometry(122, 112, 57, 22);
    for (QPushButton* button : {btnOK, btnCancel}) {
        // A push button in a QDialog is auto-default from the start, and Enter would press it.
        // Both flags are cleared so that keyPressEvent alone decides what Enter does.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    setTabOrder(txtNewX, txtNewY);
    setTabOrder(txtNewY, txtNewZ);
    setTabOrder(txtNewZ, btnOK);
    setTabOrder(btnOK, btnCancel);

    showError = [this](const QString& message) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok,
                        this);
        box.exec();
    };

    connect(btnOK, &QPushButton::clicked, this, &NewModelDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &NewModelDialog::btnCancelClick);
}

void NewModelDialog::configureForNew(int32_t sizeX, int32_t sizeY, int32_t sizeZ) {
    setWindowTitle(QStringLiteral(" New Voxel File"));
    // The Current Size group stays "visible" but lies outside the dialog.
    grpCurrentSize->move(400, grpCurrentSize->y());
    grpCurrentSize->setVisible(true);
    // Widens the group over the place of both: from 7 to 208 in a client area 216 wide.
    grpNewSize->setGeometry(7, grpNewSize->y(), 201, grpNewSize->height());
    m_form.configureForNew(sizeX, sizeY, sizeZ);
}

void NewModelDialog::configureForSection(const SectionDialogRequest& request) {
    // From here on keyPressEvent lets Enter and Escape act as the buttons.
    m_forSection = true;
    setWindowTitle(QString::fromStdString(request.Title));
    // Rows from the top: the name, the size groups, the buttons.
    int top = 8;
    lblName->setVisible(request.AskName);
    txtName->setVisible(request.AskName);
    // Read as Latin-1, the reverse of sectionName, so a name left alone comes back with the same
    // bytes.
    txtName->setText(QString::fromLatin1(request.Name.c_str()));
    if (request.AskName)
        top += 30;
    grpNewSize->setVisible(request.AskSize);
    grpCurrentSize->setVisible(request.AskSize && request.ShowCurrentSize);
    if (request.AskSize) {
        grpCurrentSize->move(8, top);
        if (request.ShowCurrentSize)
            grpNewSize->setGeometry(112, top, 97, grpNewSize->height());
        else
            grpNewSize->setGeometry(7, top, 201, grpNewSize->height());
        top += grpNewSize->height() + 7;
    }
    btnOK->move(btnOK->x(), top);
    btnCancel->move(btnCancel->x(), top);
    // The height follows the rows asked for. With name and size, top goes 8, 38, 142 and the
    // height is 142 + 22 + 6 = 170. With size alone the buttons stay at 112 and the height at 140;
    // with the name alone they are 38 and 66.
    setFixedSize(kClientWidth, top + btnOK->height() + 6);
    setTabOrder(txtName, txtNewX);
    m_form.configureForNew(request.SizeX, request.SizeY, request.SizeZ);
    if (request.AskName)
        txtName->setFocus(Qt::OtherFocusReason);
}

std::string NewModelDialog::sectionName() const {
    // A section's name is bytes of the file's field: one byte a character.
    return txtName->text().toLatin1().toStdString();
}

void NewModelDialog::formActivate() {
    m_form.formActivate();
    showTexts();
}

// The form may call back with a message while it judges, so the error box appears before the texts
// are shown again. focusAxis is used only on a refusal and must then be 0 to 2, as it indexes the
// edits.
void NewModelDialog::btnOKClick() {
    readTexts();
    const NewModelForm::OkResult result = m_form.btnOKClick([this](const QString& message) {
        if (showError) {
            showError(message);
        }
    });
    showTexts();
    if (result.accepted) {
        accept();
        return;
    }
    QLineEdit* const edits[] = {txtNewX, txtNewY, txtNewZ};
    edits[result.focusAxis]->setFocus(Qt::OtherFocusReason);
    edits[result.focusAxis]->selectAll();
}

void NewModelDialog::btnCancelClick() {
    m_form.btnCancelClick();
    // Calls the base class directly, because this class's reject() would tell the form of the
    // cancel a second time.
    QDialog::reject();
}

void NewModelDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Activating the form then would replace what the user has typed.
    if (!event->spontaneous()) {
        formActivate();
    }
}

void NewModelDialog::keyPressEvent(QKeyEvent* event) {
    // New Voxel: neither button is default or cancel, Enter and Escape do
    // nothing. A section dialog: Enter is OK, Escape Cancel.
    switch (event->key()) {
    // Escape is accepted even when it does nothing, since QDialog's own handler would reject the
    // dialog.
    case Qt::Key_Escape:
        event->accept();
        if (m_forSection)
            btnCancelClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (m_forSection)
            btnOKClick();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// QDialog's close event calls reject() on a visible dialog, so a close by the window system comes
// through here and not through btnCancelClick.
void NewModelDialog::reject() {
    // Closing other than through OK leaves Changed false.
    m_form.btnCancelClick();
    QDialog::reject();
}

void NewModelDialog::showTexts() {
    QLineEdit* const news[] = {txtNewX, txtNewY, txtNewZ};
    QLineEdit* const currents[] = {txtCurrentX, txtCurrentY, txtCurrentZ};
    for (int axis = 0; axis < 3; ++axis) {
        news[axis]->setText(m_form.txtNew[axis]);
        currents[axis]->setText(m_form.txtCurrent[axis]);
    }
}

// Only the new sizes are read back; the current ones are read-only and flow from the form to the
// edits.
void NewModelDialog::readTexts() {
    m_form.txtNew = {txtNewX->text(), txtNewY->text(), txtNewZ->text()};
}
