#pragma once

#include "ControlState.h"

#include <QMenu>

#include <functional>
#include <string>

// File > "Open Recent" (object name "file.openRecent"): mirrors the core's
// RecentMenuState into its entries ("RecentProject1" newest, ...), a
// separator and "Clear List" ("file.openRecent.clear"). Choosing an entry or "Clear
// List" calls back; the menu itself decides nothing.
class RecentMenu : public QMenu {
    Q_OBJECT
public:
    explicit RecentMenu(QWidget* parent);

    // Rebuilds the entries when they differ from those shown.
    void mirror(const RecentMenuState& state);

    std::function<void(const std::string& path)> onOpen;
    std::function<void()> onClear;

private:
    QAction* m_clear = nullptr;
    std::vector<RecentProjectItem> m_shown;
};
