/*
 * Keeps a submenu in step with a list of recent projects. The constructor builds the fixed tail, a
 * separator and the clear entry; mirror() then replaces the entries above it when the list has
 * changed, and m_shown remembers what was built last.
 */
#include "RecentMenu.h"

#include <QAction>

#include <algorithm>

RecentMenu::RecentMenu(QWidget* parent) : QMenu(QStringLiteral("Open Recent"), parent) {
    setObjectName(QStringLiteral("file.openRecent"));
    setToolTipsVisible(true);
    addSeparator();
    m_clear = addAction(QStringLiteral("Clear List"));
    m_clear->setObjectName(QStringLiteral("file.openRecent.clear"));
    connect(m_clear, &QAction::triggered, this, [this] {
        if (onClear) {
            onClear();
        }
    });
}

void RecentMenu::mirror(const RecentMenuState& state) {
    menuAction()->setEnabled(state.Enabled);
    m_clear->setEnabled(!state.Items.empty());
    const bool same =
        std::equal(state.Items.begin(), state.Items.end(), m_shown.begin(), m_shown.end(),
                   [](const RecentProjectItem& a, const RecentProjectItem& b) {
                       return a.Caption == b.Caption && a.Path == b.Path;
                   });
    if (same) {
        return;
    }
    // actions() returns a copy of the list, so removing entries inside the loop does not disturb
    // it.
    for (QAction* action : actions()) {
        if (action->objectName().startsWith(QLatin1String("RecentProject"))) {
            removeAction(action);
            // It may be the entry being triggered: it goes once that is over.
            action->setObjectName(QString());
            // Until the deletion happens the old action is still a child of the menu; its cleared
            // name keeps it from being found in place of the new entry.
            action->deleteLater();
        }
    }
    // With the old entries gone, the separator is first again. Inserting each item before it keeps
    // the order of the state.
    QAction* separator = actions().front();
    int number = 1;
    for (const RecentProjectItem& item : state.Items) {
        QString caption = QString::fromStdString(item.Caption);
        // An ampersand in a name is shown, not taken for a mnemonic.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        auto* action = new QAction(caption, this);
        action->setObjectName(QStringLiteral("RecentProject%1").arg(number++));
        const QString path = QString::fromStdString(item.Path);
        action->setToolTip(path);
        action->setStatusTip(path);
        // The handler holds its own copy of the path, since state may be gone when the entry is
        // chosen.
        const std::string chosen = item.Path;
        connect(action, &QAction::triggered, this, [this, chosen] {
            if (onOpen) {
                onOpen(chosen);
            }
        });
        insertAction(separator, action);
    }
    m_shown = state.Items;
}
