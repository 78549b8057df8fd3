// The window's side of sections: the Sections menu built from the command
// table and the section list beside the cube list mirror the core, and a
// choice in the list switches the current section.

#include "ShownWindow.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

namespace {

// Checks that the Sections menu and the SectionList combo box follow the core's sections, and that
// a choice in either changes the core. The tests use the window and scripted dialogs of
// ShownWindow: newVoxel makes a model with one section, then a queued section answer lets the New
// Section action add another. After each step the list, the enabled actions and the core's current
// section are compared. The last test measures whether a long name fits in the list and whether
// the list keeps clear of its neighbours.
class SectionsWindow : public ShownWindow {};

QStringList itemsOf(QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

TEST_F(SectionsWindow, theMenuAndTheListMirrorTheCore) {
    QMenu* menu = findPart<QMenu>(*window, "menu.sections");
    EXPECT_EQ(menu->title(), QStringLiteral("Sections"));
    QStringList captions;
    // Separators are left out, so the comparison fixes the order of the commands but not their
    // grouping.
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    EXPECT_EQ(captions, (QStringList{"New Section...", "Duplicate Section...", "Delete Section",
                                     "Rename Section...", "Resize Section...", "Move Section Up",
                                     "Move Section Down", "Previous Section", "Next Section",
                                     "Placement...", "Sit on the Ground"}));
    // After the Palette menu in the menu bar.
    const QList<QAction*> bar = window->menuBar()->actions();
    // Position in the menu bar of the menu with that object name, or -1 if there is none; an
    // action without a menu is passed over before its name is read.
    const auto at = [&bar](const char* id) {
        for (int i = 0; i < bar.size(); ++i)
            if (bar[i]->menu() != nullptr && bar[i]->menu()->objectName() == QLatin1String(id))
                return i;
        return -1;
    };
    EXPECT_EQ(at("menu.sections"), at("menu.palette") + 1);
    EXPECT_EQ(findPart<QAction>(*window, "sections.next")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    EXPECT_EQ(findPart<QAction>(*window, "sections.previous")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_PageUp));

    QComboBox* list = findPart<QComboBox>(*window, "SectionList");
    // Before a model exists there is nothing to add a section to.
    EXPECT_FALSE(findPart<QAction>(*window, "sections.new")->isEnabled());
    newVoxel(12, 12, 12);
    EXPECT_TRUE(findPart<QAction>(*window, "sections.new")->isEnabled());
    // The only section cannot be deleted, so a model keeps at least one.
    EXPECT_FALSE(findPart<QAction>(*window, "sections.delete")->isEnabled());
    EXPECT_FALSE(list->isVisible()); // one section: the tools look as before

    // Has to be queued before the trigger, because ScriptedDialogs cancels the section dialog when
    // no answer is left.
    dialogs.sectionAnswers.push_back({"turret", 8, 8, 6});
    findPart<QAction>(*window, "sections.new")->trigger();
    ASSERT_EQ(core().project().sections().sectionCount(), 2);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isEnabled());
    // DUMMY01 is the section newVoxel made; the new one comes after it and becomes current, at
    // index 1.
    EXPECT_EQ(itemsOf(list), (QStringList{"DUMMY01", "turret"}));
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_TRUE(findPart<QAction>(*window, "sections.delete")->isEnabled());
    // The current section is the last, so there is no next one to go to.
    EXPECT_FALSE(findPart<QAction>(*window, "sections.next")->isEnabled());

    // A choice in the list makes that section current.
    list->activated(0);
    EXPECT_EQ(core().project().sections().currentSection(), 0);
    // Emitting activated(0) does not move the combo box itself, so index 0 here shows that the
    // window updated the list from the core.
    EXPECT_EQ(list->currentIndex(), 0);
    // 12 is the first section's width; the turret's would be 8.
    EXPECT_EQ(core().currentSection().Tailer.XSize, 12);
    EXPECT_TRUE(findPart<QAction>(*window, "sections.next")->isEnabled());
    findPart<QAction>(*window, "sections.next")->trigger();
    EXPECT_EQ(list->currentIndex(), 1);

    // Deletes the turret, current again after Next Section, and the list hides once a single
    // section is left.
    findPart<QAction>(*window, "sections.delete")->trigger();
    EXPECT_EQ(core().project().sections().sectionCount(), 1);
    EXPECT_FALSE(list->isVisible());
    // Undo brings back the section with its name and its place, and makes it current again.
    findPart<QAction>(*window, "edit.undo")->trigger();
    EXPECT_EQ(itemsOf(list), (QStringList{"DUMMY01", "turret"}));
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SectionsWindow, theListShowsANameOfFifteenCharactersWhole) {
    newVoxel(12, 12, 12);
    dialogs.sectionAnswers.push_back({"HTNK_TURRET_BRL", 8, 8, 6});
    findPart<QAction>(*window, "sections.new")->trigger();
    QComboBox* list = findPart<QComboBox>(*window, "SectionList");
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->currentText(), "HTNK_TURRET_BRL");
    QStyleOptionComboBox option;
    // Takes over the list's size, font and state, so that the style computes the layout for this
    // very widget.
    option.initFrom(list);
    option.currentText = list->currentText();
    // The part of the box left for the text once the frame and the arrow are taken off; a name
    // wider than this would be cut.
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    EXPECT_GE(field.width(), list->fontMetrics().horizontalAdvance(list->currentText()));
    // Within its panel, clear of the cube list and the Delete Cube button.
    const QWidget* panel = list->parentWidget();
    // QRect::right() is the last column inside the rectangle, so in a panel 100 wide the limit is
    // 99; bottom() works the same way.
    EXPECT_LE(list->geometry().right(), panel->width() - 1);
    EXPECT_LE(list->geometry().bottom(), panel->height() - 1);
    // geometry() is relative to the parent widget, so these rectangles compare directly as long as
    // the widgets share the list's panel.
    for (const char* other : {"CubeListBox", "tools.deleteCube"})
        EXPECT_FALSE(list->geometry().intersects(findPart<QWidget>(*window, other)->geometry()))
            << other;
}

} // namespace
