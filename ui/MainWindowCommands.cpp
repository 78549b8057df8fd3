// The main window's commands: its menus, pop-up menus, keys and the tool
// buttons' clicks, built from the command table and connected in one loop;
// their states mirrored from controls().

#include "MainWindow.h"

#include "SliceViewInput.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <map>
#include <stdexcept>
#include <string>

// Controls and menus sit in two vectors indexed like the command table and the menu table; that
// shared index ties a click to its entry and a state to its widget. buildCommands() fills both, so
// it must run after the tool panel's buttons exist and before menu() is asked for anything, since
// menu() throws for an unknown or still unbuilt id. A click then goes through runCommand() into
// the guarded command(), while mirrorCommands() writes the states it is given back to the
// controls.
QMenu* MainWindow::menu(const char* id) const {
    const int index = menuIndex(id);
    QMenu* found = index >= 0 ? m_menus[static_cast<std::size_t>(index)] : nullptr;
    if (found == nullptr)
        throw std::logic_error(std::string("no menu ") + id);
    return found;
}

QMenu* MainWindow::buildMenu(int index) {
    // A reference to the slot itself, so the assignments below fill m_menus. It survives the
    // recursive call because the vector already has its full size.
    QMenu*& made = m_menus[static_cast<std::size_t>(index)];
    if (made != nullptr)
        return made;
    const MenuEntry& entry = menuTable()[static_cast<std::size_t>(index)];
    const QString text = QString::fromLatin1(entry.Text);
    if (entry.Popup) {
        made = new QMenu(this);
    } else if (*entry.Parent == '\0') {
        made = menuBar()->addMenu(text);
    } else {
        // Making the parent on demand lets the table list a submenu ahead of its parent; the null
        // check above keeps either from being made twice.
        QMenu* parent = buildMenu(menuIndex(entry.Parent));
        if (entry.SeparatorBefore)
            parent->addSeparator();
        made = parent->addMenu(text);
    }
    made->setObjectName(QString::fromLatin1(entry.Id));
    return made;
}

QAction* MainWindow::buildCommandAction(const CommandEntry& entry) {
    QAction* action = nullptr;
    if (entry.Place == CommandPlace::Menu) {
        QMenu* into = buildMenu(menuIndex(entry.Menu));
        if (entry.SeparatorBefore)
            into->addSeparator();
        action = into->addAction(QString::fromLatin1(entry.Text));
    } else {
        action = new QAction(this);
    }
    action->setObjectName(QString::fromLatin1(entry.Id));
    // Having a Checked function is what makes an entry a toggle; mirrorCommands() applies the same
    // test.
    action->setCheckable(entry.Checked != nullptr);
    const QList<QKeySequence> keys =
        QKeySequence::listFromString(QString::fromLatin1(entry.Keys), QKeySequence::PortableText);
    if (!keys.isEmpty()) {
        action->setShortcuts(keys);
        // The keys work while the menus are closed, wherever the focus is.
        action->setShortcutContext(Qt::WindowShortcut);
        // The window must hold the action itself, or a key of a pop-up menu's entry or of an entry
        // without a menu would have no window to work in.
        addAction(action);
    }
    return action;
}

void MainWindow::buildCommands() {
    m_menus.assign(menuTable().size(), nullptr);
    std::map<std::string, QActionGroup*> radioGroups;
    const std::span<const CommandEntry> table = commandTable();
    for (const CommandEntry& entry : table) {
        if (entry.Place == CommandPlace::ToolButton) {
            // The search goes through nested panels, so only the object name counts: it must equal
            // the entry's Id.
            auto* button = ToolPanel->findChild<QToolButton*>(QString::fromLatin1(entry.Id));
            if (button == nullptr)
                throw std::logic_error(std::string("no tool button ") + entry.Id);
            if (*entry.Text != '\0')
                button->setToolTip(QString::fromLatin1(entry.Text));
            button->setCheckable(entry.Checked != nullptr);
            m_commandControls.push_back(button);
            continue;
        }
        // Entries that are neither button nor menu item, such as view clicks, get an action too,
        // which keeps m_commandControls in step with the table.
        QAction* action = buildCommandAction(entry);
        if (entry.RadioGroup != nullptr) {
            QActionGroup*& group = radioGroups[entry.RadioGroup];
            // The group is made at the first action of its name and belongs to that action's
            // parent; the map is needed only during this loop.
            if (group == nullptr)
                group = new QActionGroup(action->parent());
            group->addAction(action);
        }
        m_commandControls.push_back(action);
    }
    // Makes the menus that no command entry has asked for; finished ones are left as they are.
    for (std::size_t i = 0; i < m_menus.size(); ++i)
        buildMenu(static_cast<int>(i));
    for (std::size_t i = 0; i < table.size(); ++i)
        connectCommand(i);
}

void MainWindow::connectCommand(std::size_t index) {
    QObject* control = m_commandControls[index];
    if (auto* button = qobject_cast<QToolButton*>(control)) {
        // Neither clicked nor triggered is emitted by setChecked(), so mirroring a checked state
        // does not run the command again.
        connect(button, &QToolButton::clicked, this,
                [this, index](bool checked) { runCommand(index, checked); });
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        connect(action, &QAction::triggered, this,
                [this, index](bool checked) { runCommand(index, checked); });
    }
}

void MainWindow::runCommand(std::size_t index, bool checked) {
    command([this, index, checked] {
        commandTable()[index].Run(*m_core, CommandInput{*this, checked});
    });
}

bool MainWindow::runViewClick(int view, int x, int y) {
    const std::span<const CommandEntry> table = commandTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CommandEntry& entry = table[i];
        // The first enabled entry in table order wins; one without an Enabled function counts as
        // enabled.
        if (entry.Place != CommandPlace::ViewClick ||
            (entry.Enabled != nullptr && !entry.Enabled(*m_core)))
            continue;
        command([this, i, view, x, y] {
            commandTable()[i].Run(*m_core, CommandInput{*this, false, view, x, y});
        });
        // Also reached when the command failed, because command() has caught the error: the click
        // is used up either way.
        return true;
    }
    return false;
}

void MainWindow::mirrorCommands(const ControlState& c) {
    const std::span<const CommandEntry> table = commandTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // States are read by table index, so c needs one for each table row.
        const ActionState& state = c.Commands[i];
        const bool checkable = table[i].Checked != nullptr;
        if (auto* action = qobject_cast<QAction*>(m_commandControls[i])) {
            if (table[i].Caption != nullptr) {
                // A file's name: an "&" in it is shown, not a mnemonic.
                action->setText(QString::fromStdString(state.Text)
                                    .replace(QLatin1Char('&'), QStringLiteral("&&")));
            }
            action->setEnabled(state.Enabled);
            action->setVisible(state.Visible);
            if (checkable)
                action->setChecked(state.Checked);
        } else if (auto* button = qobject_cast<QToolButton*>(m_commandControls[i])) {
            button->setEnabled(state.Enabled);
            button->setVisible(state.Visible);
            if (checkable)
                button->setChecked(state.Checked);
        }
    }
    for (std::size_t i = 0; i < m_menus.size(); ++i) {
        // The menu action is the menu's title in the bar or parent menu, so this hides or greys
        // the title and leaves the entries' own states alone.
        m_menus[i]->menuAction()->setEnabled(c.Menus[i].Enabled);
        m_menus[i]->menuAction()->setVisible(c.Menus[i].Visible);
    }
}

int MainWindow::viewUnderPointer() const {
    // -1 stands for no view, and is also the answer before the view input exists.
    return m_viewInput != nullptr ? m_viewInput->viewUnderPointer() : -1;
}

void MainWindow::closeWindow() {
    // close() sends a close event, so closeEvent() can still refuse.
    close();
}
