/*
 * Parses the program's arguments into a request that says whether to run, print or refuse, without
 * printing or exiting itself. The checks run in a fixed order: help, version, parse errors, then
 * the number of files. The first that applies fills Action and Output and returns; otherwise
 * Action keeps its default, Run.
 */
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#ifndef KVADREL_VERSION
#error "The build defines KVADREL_VERSION"
#endif

const char* kvadrelVersion() {
    return KVADREL_VERSION;
}

namespace {

std::string line(const QString& text) {
    std::string out = text.toStdString();
    // The empty test comes first because back() needs a character. Text that already ends in a
    // line feed gets no second one.
    if (out.empty() || out.back() != '\n')
        out += '\n';
    return out;
}

} // namespace

CommandLineRequest readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds voxel models for the VXL format of Tiberian Sun and Red Alert 2 "
                       "out of boxes."));
    // The parser's own help and version options print through
    // QCoreApplication and end the process; these only say what was asked.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(
        QStringLiteral("FILE.svxl"),
        QStringLiteral("The project to open once the window is shown; a VXL "
                       "file (*.vxl) or a MagicaVoxel file (*.vox) is imported."),
        QStringLiteral("[FILE.svxl]"));

    CommandLineRequest request;
    // The result is held back until help and version have been looked at, so an unknown option
    // beside --help still prints the help.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help)) {
        request.Action = CommandLineAction::Help;
        // The parser names the program as it was started (or not at all
        // before QCoreApplication exists): the usage line names it "kvadrel".
        QString text = parser.helpText();
        const qsizetype options = text.indexOf(QLatin1String(" [options]"));
        // Everything before " [options]" is replaced: "Usage: ./k [options] [FILE.svxl]" becomes
        // "Usage: kvadrel [options] [FILE.svxl]". Text of another shape is left as it is.
        if (text.startsWith(QLatin1String("Usage: ")) && options > 0)
            text.replace(0, options, QStringLiteral("Usage: kvadrel"));
        request.Output = line(text);
        return request;
    }
    if (parser.isSet(version)) {
        request.Action = CommandLineAction::Version;
        request.Output = std::string("kvadrel ") + kvadrelVersion() + '\n';
        return request;
    }
    if (!parsed) {
        request.Action = CommandLineAction::Refuse;
        request.Output = line(QStringLiteral("kvadrel: ") + parser.errorText() +
                              QStringLiteral("\nTry 'kvadrel --help' for more information."));
        return request;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        request.Action = CommandLineAction::Refuse;
        // The file names are put in last, so a "%1" inside a name is not taken for a place marker.
        request.Output = line(QStringLiteral("kvadrel: one project file at most, not %1: %2")
                                  .arg(files.size())
                                  .arg(files.join(QStringLiteral(", "))));
        return request;
    }
    // An empty argument leaves ProjectFile unset. From /work/a, "../m.svxl" becomes
    // "/work/m.svxl".
    if (files.size() == 1 && !files.front().isEmpty())
        request.ProjectFile =
            QDir::cleanPath(QFileInfo(files.front()).absoluteFilePath()).toStdString();
    return request;
}
