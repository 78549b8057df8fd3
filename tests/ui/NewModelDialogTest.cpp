/*
 * Drives the size dialog with keystrokes and clicks and checks the form, the text fields and the
 * result it leaves behind. The dialog is first configured for New or for a section and then opened
 * without blocking; Enter and Escape act differently in the two setups. Error messages are caught
 * through showError, which has to be set before OK is pressed. One test leaves that handler alone
 * and answers the real message box from a timer instead.
 */
#include "NewModelDialog.h"

#include "ModalAnswer.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A dialog shown for New on a 10 x 12 x 14 section; the error box is recorded.
struct ShownDialog {
    NewModelDialog dialog;
    std::vector<QString> errors;

    ShownDialog() {
        dialog.configureForNew(10, 12, 14);
        // Takes the place of the real error box, which would block the click on OK until somebody
        // answered it.
        dialog.showError = [this](const QString& message) { errors.push_back(message); };
        dialog.open();
    }
    // Closes the dialog even when a test leaves it open after a rejected size.
    ~ShownDialog() { dialog.done(QDialog::Rejected); }

    // Sends the text key by key, so the field's limit on length applies as it does to a user.
    void type(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QStringList newTexts() const {
        return {dialog.txtNewX->text(), dialog.txtNewY->text(), dialog.txtNewZ->text()};
    }
};

} // namespace

TEST(NewModelDialog, showsOnlyTheNewSizeGroupFilledWithTheCurrentSize) {
    ShownDialog shown;
    NewModelDialog& d = shown.dialog;
    EXPECT_EQ(d.windowTitle(), " New Voxel File");
    EXPECT_EQ(d.grpNewSize->geometry(), QRect(7, 8, 201, 97));
    EXPECT_TRUE(d.grpCurrentSize->isVisibleTo(&d));
    // The group still counts as visible but is placed beyond the right edge, so only its position
    // keeps it out of sight.
    EXPECT_GE(d.grpCurrentSize->x(), d.width()); // outside the dialog
    EXPECT_EQ(shown.newTexts(), (QStringList{"10", "12", "14"}));
    EXPECT_EQ(d.txtCurrentY->text(), "12");
    EXPECT_FALSE(d.form().Changed); // activation cleared it
    shown.type(d.txtNewX, "1234");
    EXPECT_EQ(d.txtNewX->text(), "123"); // three characters at most
}

TEST(NewModelDialog, enterAndEscapePressNeitherButton) {
    ShownDialog shown;
    NewModelDialog& d = shown.dialog;
    EXPECT_FALSE(d.btnOK->isDefault() || d.btnOK->autoDefault());
    EXPECT_FALSE(d.btnCancel->isDefault() || d.btnCancel->autoDefault());
    shown.type(d.txtNewX, "20");
    QTest::keyClick(d.txtNewX, Qt::Key_Return);
    QTest::keyClick(d.txtNewX, Qt::Key_Enter);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    // The typed 20 is still only text; the form takes it when OK is clicked.
    EXPECT_EQ(d.form().SizeX, 10);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.form().Changed);
    EXPECT_EQ(d.form().SizeX, 20);
}

TEST(NewModelDialog, okValidatesEachAxisAsTyped) {
    struct Case {
        QStringList typed;
        bool closes;
        bool changed;
        QString message; // empty: no error box
        // Index of the field that gets the focus after an error. It and textsAfter are read only
        // for cases with a message; -1 and the empty list fill the others.
        int focusAxis;
        QStringList textsAfter;
        int sizeX, sizeY, sizeZ;
    };
    const QString range = QStringLiteral(" must be an integer number between 1 and 255");
    // A leading $ marks hexadecimal, so $FF is 255, and a leading space is accepted while a
    // trailing one is not. On an error only the offending field goes back to its old text: after
    // 20, abc, 14 the fields read 20, 12, 14. The form still holds 10, 12, 14, because no size is
    // stored unless all three are valid.
    const std::vector<Case> cases = {
        {{"10", "12", "14"}, true, false, "", -1, {}, 10, 12, 14},
        {{"20", "12", "14"}, true, true, "", -1, {}, 20, 12, 14},
        {{"$FF", " 7", "255"}, true, true, "", -1, {}, 255, 7, 255},
        {{"0", "12", "14"}, false, false, "x" + range, 0, {"10", "12", "14"}, 10, 12, 14},
        {{"20", "abc", "14"}, false, false, "y" + range, 1, {"20", "12", "14"}, 10, 12, 14},
        {{"20", "12", "256"}, false, false, "z" + range, 2, {"20", "12", "14"}, 10, 12, 14},
        {{"7 ", "12", "14"}, false, false, "x" + range, 0, {"10", "12", "14"}, 10, 12, 14},
    };
    // Each case gets a fresh dialog, so neither sizes nor recorded errors carry over.
    for (const Case& c : cases) {
        ShownDialog shown;
        NewModelDialog& d = shown.dialog;
        QLineEdit* const edits[] = {d.txtNewX, d.txtNewY, d.txtNewZ};
        for (int axis = 0; axis < 3; ++axis) {
            shown.type(edits[axis], c.typed[axis]);
        }
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        const QString row = c.typed.join(',');
        EXPECT_EQ(!d.isVisible(), c.closes) << row.toStdString();
        EXPECT_EQ(d.form().Changed, c.changed) << row.toStdString();
        EXPECT_EQ(d.form().SizeX, c.sizeX) << row.toStdString();
        EXPECT_EQ(d.form().SizeY, c.sizeY) << row.toStdString();
        EXPECT_EQ(d.form().SizeZ, c.sizeZ) << row.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(shown.errors.empty()) << row.toStdString();
            continue;
        }
        ASSERT_EQ(shown.errors.size(), 1u) << row.toStdString();
        EXPECT_EQ(shown.errors[0], c.message);
        EXPECT_EQ(d.focusWidget(), edits[c.focusAxis]) << row.toStdString();
        EXPECT_EQ(shown.newTexts(), c.textsAfter) << row.toStdString();
    }
}

TEST(NewModelDialog, errorBoxIsAnErrorWithOneOkButton) {
    NewModelDialog dialog;
    dialog.configureForNew(10, 12, 14);
    dialog.open();
    dialog.txtNewY->setText(QStringLiteral("0"));
    SeenMessageBox seen;
    // Has to be armed before the click: the box is modal, and mouseClick() returns only after the
    // timer has answered it.
    answerNextMessageBox(seen);
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(seen.title, "Error");
    EXPECT_EQ(seen.text, "y must be an integer number between 1 and 255");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtNewY->text(), "12");
    dialog.done(QDialog::Rejected);
}

TEST(NewModelDialog, cancelAndClosingLeaveChangedFalse) {
    ShownDialog shown;
    NewModelDialog& d = shown.dialog;
    shown.type(d.txtNewX, "30");
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.form().Changed);
    EXPECT_EQ(d.form().SizeX, 10);

    ShownDialog closed;
    // Set by hand, so the check below proves that closing clears the flag and does not merely
    // leave it alone.
    closed.dialog.form().Changed = true;
    closed.dialog.close();
    EXPECT_FALSE(closed.dialog.form().Changed);
}

TEST(NewModelDialog, inTheSectionDialogEnterIsOkAndEscapeIsCancel) {
    SectionDialogRequest request;
    request.Title = "New Section";
    request.Name = "Section 2";
    request.AskName = request.AskSize = true;
    request.SizeX = request.SizeY = request.SizeZ = 10;
    // The key is sent to the field that a user would be typing in, since Enter has to work from
    // the name row as well as from a size.
    const struct {
        const char* name;
        Qt::Key key;
        bool inName; // typed in the name row, else in a size field
        QDialog::DialogCode result;
    } cases[] = {
        {"Return in the name", Qt::Key_Return, true, QDialog::Accepted},
        {"Enter in a size", Qt::Key_Enter, false, QDialog::Accepted},
        {"Escape in the name", Qt::Key_Escape, true, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewModelDialog d;
        d.configureForSection(request);
        std::vector<QString> errors;
        d.showError = [&errors](const QString& message) { errors.push_back(message); };
        d.open();
        d.txtName->setText("turret");
        d.txtNewY->setText("12");
        QTest::keyClick(c.inName ? d.txtName : d.txtNewY, c.key);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), c.result);
        EXPECT_EQ(d.form().Changed, c.result == QDialog::Accepted);
        if (c.result == QDialog::Accepted) {
            EXPECT_EQ(d.sectionName(), "turret");
            EXPECT_EQ(d.form().SizeY, 12);
        }
        EXPECT_TRUE(errors.empty());
    }
    // Enter with a size out of range: OK's error box, the dialog stays.
    NewModelDialog d;
    // The flags and sizes come from the same request as above, so only the 0 typed below differs
    // from a valid entry.
    d.configureForSection(request);
    std::vector<QString> errors;
    d.showError = [&errors](const QString& message) { errors.push_back(message); };
    d.open();
    d.txtNewX->setText("0");
    QTest::keyClick(d.txtNewX, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(errors.size(), 1u);
    d.done(QDialog::Rejected);
}
