// File > "Open Recent" of the main window: built after "Open", mirrored from
// the core's state in syncWithCore, its choices forwarded to the core.

#include "FrmMainS3D.h"

#include "RecentMenu.h"

#include <QMenu>

void TFrmMainS3D::buildRecentMenu() {
    OpenRecent1 = new RecentMenu(File1);
    const QList<QAction*> items = File1->actions();
    const qsizetype open = items.indexOf(Open2);
    QAction* after = open >= 0 && open + 1 < items.size() ? items[open + 1] : nullptr;
    File1->insertMenu(after, OpenRecent1);
    EditorCore& core = *m_core;
    OpenRecent1->onOpen = [this, &core](const std::string& path) {
        command([&core, path] { core.openRecentProject(path); });
    };
    OpenRecent1->onClear = [this, &core] { command([&core] { core.clearRecentProjects(); }); };
}
