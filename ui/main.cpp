#include "CommandLine.h"
#include "CommandScript.h"
#include "MainWindow.h"
#include "ResourceIcon.h"
#include "UserSettings.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <cstdio>
#include <optional>

namespace {

// Prints what the command line asks to be printed; the exit status when the
// program ends here, nothing when the editor starts.
std::optional<int> answerCommandLine(const CommandLineRequest& request) {
    switch (request.Action) {
    case CommandLineAction::Run:
        return std::nullopt;
    case CommandLineAction::Help:
    case CommandLineAction::Version:
        std::fputs(request.Output.c_str(), stdout);
        return 0;
    case CommandLineAction::Refuse:
        std::fputs(request.Output.c_str(), stderr);
        return 1;
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // --help and --version are answered before Qt starts, so that they need no
    // display; anything else is read again once Qt has taken its own options.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (const CommandLineRequest early = readCommandLine(arguments);
        early.Action == CommandLineAction::Help || early.Action == CommandLineAction::Version) {
        return *answerCommandLine(early);
    }

    QApplication application(argc, argv);
    // The pictures are compiled into the window's static library.
    Q_INIT_RESOURCE(icons);
    nameUserSettings();
    QApplication::setApplicationVersion(QString::fromLatin1(kvadrelVersion()));
    QApplication::setWindowIcon(resourceIcon("kvadrel"));
    const CommandLineRequest request = readCommandLine(QApplication::arguments());
    if (const std::optional<int> status = answerCommandLine(request)) {
        return *status;
    }

    MainWindow window;
    window.core().files().recentFiles().keepIn(userSettings());
    window.core().recovery().keepCopies(defaultRecoveryFolder());
    if (request.ProjectFile) {
        window.core().files().setStartupProject(*request.ProjectFile);
    }
    // Without a window manager a maximised window keeps its design size, so it
    // is given the whole screen first.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
    startCommandScript(window);
    return QApplication::exec();
}
