/*
 * Answers the editor's requests for dialogs with Qt widgets, converting between the core's
 * std::string and enum types and Qt's own. The file dialogs are made once and reused through
 * runFileDialog, while the other questions build a dialog on the stack, run it modally and read
 * its values before it goes out of scope. Where a method returns an optional, nullopt means that
 * the user gave no answer. The guide window is the exception: it is not modal and stays for later
 * requests.
 */
#include "QtEditorDialogs.h"

#include "DocumentOpener.h"
#include "GuideWindow.h"
#include "NewModelDialog.h"
#include "PlacementDialog.h"
#include "SectionChooser.h"
#include "TransformDialog.h"
#include "UserSettings.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

// The first bar alone splits the text, so a filter should hold one description and one pattern; a
// text without a bar is returned as it is.
QString qtFileFilter(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        return text;
    }
    return text.left(bar) + QStringLiteral(" (") + text.mid(bar + 1) + QLatin1Char(')');
}

QtEditorDialogs::QtEditorDialogs(QWidget* window) : m_window(window) {
    Opener = new DocumentOpener(window);
    // The window is the parent of the file dialogs and deletes them, so the public pointers are
    // valid only as long as it lives.
    ProjectOpenDialog = new QFileDialog(window);
    ProjectOpenDialog->setObjectName(QStringLiteral("ProjectOpenDialog"));
    ProjectOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    ProjectOpenDialog->setFileMode(QFileDialog::ExistingFile);

    ProjectSaveDialog = new QFileDialog(window);
    ProjectSaveDialog->setObjectName(QStringLiteral("ProjectSaveDialog"));
    ExportSaveDialog = new QFileDialog(window);
    ExportSaveDialog->setObjectName(QStringLiteral("ExportSaveDialog"));
    MotionDialog = new QFileDialog(window);
    MotionDialog->setObjectName(QStringLiteral("MotionDialog"));
    for (QFileDialog* dialog : {ProjectSaveDialog, ExportSaveDialog, MotionDialog}) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // Accepts a name that does not exist yet, which a save needs.
        dialog->setFileMode(QFileDialog::AnyFile);
        // Saving replaces a file of the chosen name without asking.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    }
}

QtEditorDialogs::~QtEditorDialogs() = default;

// The form's values are copied after Cancel as well, so the caller has to look at Accepted before
// using them.
NewVoxelDialogResult QtEditorDialogs::showNewVoxelDialog(int32_t sizeX, int32_t sizeY,
                                                         int32_t sizeZ) {
    NewModelDialog dialog(m_window);
    dialog.configureForNew(sizeX, sizeY, sizeZ);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    NewVoxelDialogResult result;
    result.Accepted = accepted;
    result.Changed = dialog.form().Changed;
    result.SizeX = dialog.form().SizeX;
    result.SizeY = dialog.form().SizeY;
    result.SizeZ = dialog.form().SizeZ;
    return result;
}

// Sets up one of the kept dialogs for this request, runs it and returns the chosen path. The
// dialog outlives the call, so whatever is set here stays for the next run unless it is set again
// or put back.
std::optional<std::string> QtEditorDialogs::runFileDialog(QFileDialog* dialog,
                                                          const FileDialogRequest& request) {
    dialog->setNameFilter(qtFileFilter(request.Filter));
    // Qt appends this to a name typed without a suffix. It is set on each run, so an empty one
    // clears that of the run before.
    dialog->setDefaultSuffix(QString::fromStdString(request.DefaultSuffix));
    // A title asked for holds for this run of the dialog only.
    const QString title = dialog->windowTitle();
    if (!request.Title.empty()) {
        dialog->setWindowTitle(QString::fromStdString(request.Title));
    }
    // The project's folder, or the last folder a file was chosen in.
    const QString folder =
        QString::fromStdString(!request.Folder.empty() ? request.Folder : storedLastFolder());
    // A folder that has since been removed is skipped, and the dialog stays in the directory it
    // had.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        dialog->setDirectory(folder);
    }
    // Comes after setDirectory, so that a bare file name is taken to lie in the folder just set.
    if (!request.ProposedName.empty()) {
        dialog->selectFile(QString::fromStdString(request.ProposedName));
    }
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // Put back before the early return, so a cancelled run leaves no special title behind either.
    dialog->setWindowTitle(title);
    if (!accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString chosen = dialog->selectedFiles().constFirst();
    // Reached only after a choice, so cancelling does not change where the next request without a
    // folder starts. The stored folder is shared by all four file dialogs.
    storeLastFolder(chosen.toStdString());
    return chosen.toStdString();
}

// This and the three methods below differ only in the dialog they run; the accept and file modes
// were fixed in the constructor.
std::optional<std::string> QtEditorDialogs::chooseOpenFile(const FileDialogRequest& request) {
    return runFileDialog(ProjectOpenDialog, request);
}

std::optional<std::string> QtEditorDialogs::chooseSaveFile(const FileDialogRequest& request) {
    return runFileDialog(ProjectSaveDialog, request);
}

std::optional<std::string> QtEditorDialogs::chooseExportFile(const FileDialogRequest& request) {
    return runFileDialog(ExportSaveDialog, request);
}

std::optional<std::string> QtEditorDialogs::chooseMotionFile(const FileDialogRequest& request) {
    return runFileDialog(MotionDialog, request);
}

MessageResult QtEditorDialogs::showMessageBox(const MessageBoxRequest& request) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.Icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Error:
        icon = QMessageBox::Critical;
        break;
    case MessageIcon::Warning:
        icon = QMessageBox::Warning;
        break;
    case MessageIcon::Information:
        icon = QMessageBox::Information;
        break;
    }
    const QMessageBox::StandardButtons buttons = request.Buttons == MessageButtons::OkCancel
                                                     ? (QMessageBox::Ok | QMessageBox::Cancel)
                                                     : QMessageBox::Ok;
    // Without a parent the box is a top-level window of its own, not tied to the editor's window.
    QMessageBox box(icon, QString::fromStdString(request.Caption),
                    QString::fromStdString(request.Text), buttons,
                    request.OwnedByWindow ? m_window : nullptr);
    // Everything but Cancel counts as Ok, including closing a box that has OK as its only button.
    return box.exec() == QMessageBox::Cancel ? MessageResult::Cancel : MessageResult::Ok;
}

// Takes caption and text from saveChangesRequest but builds its own box, since showMessageBox
// offers no third button.
SaveChangesAnswer QtEditorDialogs::askSaveChanges(const std::string& fileName) {
    const MessageBoxRequest request = saveChangesRequest(fileName);
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(request.Caption),
                    QString::fromStdString(request.Text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_window);
    box.setObjectName(QStringLiteral("SaveChangesBox"));
    // Only the label changes; the button keeps its standard identity, which the switch below
    // relies on.
    box.button(QMessageBox::Save)->setText(QString::fromLatin1(kSaveButtonText));
    box.button(QMessageBox::Discard)->setText(QString::fromLatin1(kDiscardButtonText));
    box.button(QMessageBox::Cancel)->setText(QString::fromLatin1(kCancelButtonText));
    box.setDefaultButton(QMessageBox::Save);
    // Escape and the close button count as Cancel, so closing the box never discards changes.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChangesAnswer::Save;
    case QMessageBox::Discard:
        return SaveChangesAnswer::Discard;
    default:
        return SaveChangesAnswer::Cancel;
    }
}

bool QtEditorDialogs::openDocument(const std::string& path, std::function<void()> failed) {
    return Opener->open(QString::fromStdString(path), std::move(failed));
}

bool QtEditorDialogs::showDocumentWindow(const std::string& path) {
    // The QPointer turns null by itself when the guide window is destroyed, so a new one is made
    // then and no dangling pointer is used.
    if (m_guide == nullptr)
        m_guide = new GuideWindow(m_window);
    // Loaded before the window is shown: on failure a hidden window stays hidden, and one already
    // open is not brought forward.
    if (!m_guide->showDocument(QString::fromStdString(path)))
        return false;
    m_guide->show();
    // show() does nothing for a window that is already visible, so an open guide behind others
    // needs these two calls to come to the front.
    m_guide->raise();
    m_guide->activateWindow();
    return true;
}

void QtEditorDialogs::showAbout(const MessageBoxRequest& request) {
    QMessageBox::about(m_window, QString::fromStdString(request.Caption),
                       QString::fromStdString(request.Text));
}

std::optional<int> QtEditorDialogs::chooseSection(const std::vector<VxlSectionSummary>& sections) {
    SectionChooser chooser(sections, m_window);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    // Has to be tested before chosen(), because the list has a current row even while "All
    // sections" is selected.
    if (chooser.allSections())
        return kAllSections;
    // An accepted dialog with no row selected counts as no answer.
    if (chooser.chosen() < 0)
        return std::nullopt;
    return chooser.chosen();
}

std::optional<SectionDialogAnswer>
QtEditorDialogs::askSection(const SectionDialogRequest& request) {
    NewModelDialog dialog(m_window);
    // Replaces the dialog's object name, so that this use of NewModelDialog can be told from the
    // New Voxel one.
    dialog.setObjectName(QStringLiteral("SectionDialog"));
    dialog.configureForSection(request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    SectionDialogAnswer answer;
    // When the name was not asked for, the request's own name is handed back, so the answer can be
    // used the same way in both cases.
    answer.Name = request.AskName ? dialog.sectionName() : request.Name;
    answer.SizeX = dialog.form().SizeX;
    answer.SizeY = dialog.form().SizeY;
    answer.SizeZ = dialog.form().SizeZ;
    return answer;
}

// The request's Changed may already have been called while the dialog was open. Cancel sends no
// further call, so nullopt is the caller's sign to drop those values.
std::optional<SectionPlace> QtEditorDialogs::askPlacement(const PlacementDialogRequest& request) {
    PlacementDialog dialog(m_window, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.place();
}

std::optional<MotionPose> QtEditorDialogs::askTransform(const TransformDialogRequest& request) {
    TransformDialog dialog(m_window, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.pose();
}

std::optional<int> QtEditorDialogs::askCubeNumber(int count, int current) {
    bool accepted = false;
    // Both current and the result count from 1. The flag is needed because a cancelled getInt
    // still returns a number.
    const int number = QInputDialog::getInt(m_window, QStringLiteral("Go to Cube"),
                                            QStringLiteral("Cube number (1 to %1):").arg(count),
                                            current, 1, count, 1, &accepted);
    if (!accepted)
        return std::nullopt;
    return number;
}

std::optional<bool> QtEditorDialogs::askVoxScene(const VoxSceneRequest& request) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Import MagicaVoxel Scene"),
                    QStringLiteral("%1 places %2 %3 %4 %5.")
                        .arg(QString::fromStdString(request.FileName))
                        .arg(request.Models)
                        .arg(request.Models == 1 ? QStringLiteral("model") : QStringLiteral("models"))
                        .arg(request.Placements)
                        .arg(request.Placements == 1 ? QStringLiteral("time")
                                                     : QStringLiteral("times")),
                    QMessageBox::NoButton, m_window);
    box.setObjectName(QStringLiteral("VoxSceneBox"));
    box.setInformativeText(QStringLiteral(
        "Every placement becomes a section of its own (a project holds at most 64), or, "
        "flattened, all of them one section, later placements over earlier ones."));
    // The box owns the check box, so it can be read only while the box exists.
    auto* flatten = new QCheckBox(QStringLiteral("&Flatten the scene"), &box);
    flatten->setChecked(request.Flatten);
    box.setCheckBox(flatten);
    QPushButton* import = box.addButton(QStringLiteral("&Import"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(import);
    box.exec();
    // Import is a custom button without a StandardButton value, so the clicked button is compared
    // instead of the result of exec(). Cancel and Escape both end here.
    if (box.clickedButton() != import)
        return std::nullopt;
    return flatten->isChecked();
}
