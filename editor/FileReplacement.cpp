// Asking before a save or an export replaces a file.

#include "FileReplacement.h"

#include "EditorCore.h"

#include "ProjectExport.h"

#include <QFileInfo>
#include <QString>

namespace {

// What replacing the imported file with this write does to it.
std::string importedEffect(WrittenFile written, bool sameNormals) {
    // Shared by both game exports for the case where the normals type stays the same, when the
    // rewriting is all there is to tell.
    const char* cubes = "rewrites it from the project's cubes";
    switch (written) {
    case WrittenFile::Project:
        return "replacing it with the project file leaves a Kvadrel project there, which the "
               "games cannot load";
    case WrittenFile::TiberianSun:
        return std::string("replacing it with the Tiberian Sun export ") +
               (sameNormals ? cubes : "changes its normals");
    case WrittenFile::RedAlert2:
        return std::string("replacing it with the Red Alert 2 export ") +
               (sameNormals ? cubes : "changes its normals");
    case WrittenFile::MagicaVoxel:
        return "replacing it with the MagicaVoxel export changes its colours to the nearest "
               "colours of the palette in use";
    case WrittenFile::Motion:
        return "replacing it with the motion file export writes the project's frames over it";
    }
    // Each enumerator returns above, so this is reached only by a value outside the enumeration;
    // the sentence would then have no effect named in it.
    return {};
}

// Only these two writes put a motion file beside the target, so only they need that second file
// checked.
bool isModel(WrittenFile written) {
    return written == WrittenFile::TiberianSun || written == WrittenFile::RedAlert2;
}

bool sameFile(const QString& a, const std::string& b) {
    const QString first = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath resolves links and relative parts, so two spellings of one file compare
    // equal. It is empty for a file that does not exist; without the isEmpty test two missing
    // files would count as the same one.
    return !first.isEmpty() && first == QFileInfo(QString::fromStdString(b)).canonicalFilePath();
}

} // namespace

// Builds the text from up to two parts and counts them to choose "it" or "them". With Target
// "cc.vxl" existing but not imported from, and Motion "cc.hva", replaced is 2 and the text reads
// "cc.vxl already exists. The export also replaces its motion file cc.hva. Do you want to replace
// them?"
std::string replaceQuestion(WrittenFile written, const ReplacedFiles& files) {
    std::string text;
    int replaced = 0;
    if (files.TargetExists) {
        ++replaced;
        // Looked at only when the target exists, so ImportedFrom has no effect on a new name.
        if (files.ImportedFrom)
            text = files.Target +
                   (written == WrittenFile::Motion
                        ? " is the motion file this project was imported with; "
                        : " is the file this project was imported from; ") +
                   importedEffect(written, files.SameNormals) + ".";
        else
            text = files.Target + " already exists.";
    }
    if (!files.Motion.empty()) {
        ++replaced;
        // The motion file can exist without the target, for example when only cc.hva is there; the
        // sentence then has to stand alone, without "also" and the leading space.
        text += files.TargetExists ? " The export also replaces its motion file " + files.Motion + "."
                                   : "The motion file " + files.Motion + " already exists.";
    }
    // The empty text is a signal: chooseFileToWrite takes it as leave to write without asking.
    if (replaced == 0)
        return {};
    return text + (replaced == 1 ? " Do you want to replace it?" : " Do you want to replace them?");
}

// Loops until the dialog is cancelled or a name is accepted, either because it replaces nothing or
// because the user agreed. The request is taken by value since a refused name is written back into
// it for the next round.
std::optional<std::string> EditorCore::chooseFileToWrite(WrittenFile written,
                                                         FileDialogRequest request) {
    for (;;) {
        std::optional<std::string> path;
        switch (written) {
        case WrittenFile::Project:
            path = m_dialogs.chooseSaveFile(request);
            break;
        case WrittenFile::Motion:
            path = m_dialogs.chooseMotionFile(request);
            break;
        // Both game exports and the MagicaVoxel export share the export dialog.
        default:
            path = m_dialogs.chooseExportFile(request);
            break;
        }
        if (!path)
            return std::nullopt;
        const std::string question = replaceQuestion(written, replacedBy(written, *path));
        if (question.empty() || m_dialogs.askReplaceFile(replaceFileRequest(question)))
            return path;
        // Back to the dialog, on the name it returned.
        const QFileInfo chosen(QString::fromStdString(*path));
        request.Folder = chosen.absolutePath().toStdString();
        request.ProposedName = chosen.fileName().toStdString();
    }
}

ReplacedFiles EditorCore::replacedBy(WrittenFile written, const std::string& path) const {
    const QFileInfo target(QString::fromStdString(path));
    ReplacedFiles files;
    files.Target = target.fileName().toStdString();
    files.TargetExists = target.exists();
    if (isModel(written)) {
        const QFileInfo motion(QString::fromStdString(motionFileFor(path)));
        // Stays empty when there is no such file, which is how replaceQuestion knows to leave it
        // out.
        if (motion.exists())
            files.Motion = motion.fileName().toStdString();
        const auto imported = m_project.sections().imported();
        // The first imported section's normals type stands for the whole file. A project without
        // imported sections gets false, so the text never claims unchanged normals without a type
        // to compare.
        files.SameNormals =
            !imported.empty() &&
            imported.front().Tailer.NormalsType ==
                normalsTypeFor(written == WrittenFile::TiberianSun ? Game::TiberianSun
                                                                   : Game::RedAlert2);
    }
    if (m_importedFrom && files.TargetExists) {
        // A motion export is compared with the motion file belonging to the imported model, since
        // that is the file it could overwrite.
        const std::string source =
            written == WrittenFile::Motion ? motionFileFor(*m_importedFrom) : *m_importedFrom;
        files.ImportedFrom = sameFile(target.filePath(), source);
    }
    return files;
}
