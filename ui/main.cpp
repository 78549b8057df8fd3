#include "FrmMainS3D.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The pictures are compiled into the window's static library.
    Q_INIT_RESOURCE(icons);
    QApplication::setApplicationName(QStringLiteral("Kvadrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kvadrel.svg")));

    TFrmMainS3D window;
    // Without a window manager a maximised window keeps its design size, so it
    // is given the whole screen first.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.setGeometry(screen->availableGeometry());
    }
    window.showMaximized();
    return QApplication::exec();
}
