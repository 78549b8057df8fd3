// File > "Open Recent" of the main window: built after "Open", mirrored from
// the core's state in syncWithCore, its choices forwarded to the core.

#include "MainWindow.h"

#include "RecentMenu.h"

#include <QMenu>

void MainWindow::buildRecentMenu() {
    QMenu* file = menu("menu.file");
    RecentProjects = new RecentMenu(file);
    const QList<QAction*> items = file->actions();
    const qsizetype open = items.indexOf(file->findChild<QAction*>(QStringLiteral("file.open")));
    QAction* after = open >= 0 && open + 1 < items.size() ? items[open + 1] : nullptr;
    file->insertMenu(after, RecentProjects);
    EditorCore& core = *m_core;
    RecentProjects->onOpen = [this, &core](const std::string& path) {
        command([&core, path] { core.files().openRecentProject(path); });
    };
    RecentProjects->onClear = [this, &core] {
        command([&core] { core.files().clearRecentProjects(); });
    };
}
