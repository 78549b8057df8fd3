// File > "Open Recent" of the main window: built after "Open", mirrored from
// the core's state in syncWithCore, its choices forwarded to the core.

#include "FrmMainS3D.h"

#include "RecentMenu.h"

#include <QMenu>

void TFrmMainS3D::buildRecentMenu() {
    QMenu* file = menu("File1");
    OpenRecent1 = new RecentMenu(file);
    const QList<QAction*> items = file->actions();
    const qsizetype open = items.indexOf(file->findChild<QAction*>(QStringLiteral("Open2")));
    QAction* after = open >= 0 && open + 1 < items.size() ? items[open + 1] : nullptr;
    file->insertMenu(after, OpenRecent1);
    EditorCore& core = *m_core;
    OpenRecent1->onOpen = [this, &core](const std::string& path) {
        command([&core, path] { core.openRecentProject(path); });
    };
    OpenRecent1->onClear = [this, &core] { command([&core] { core.clearRecentProjects(); }); };
}
