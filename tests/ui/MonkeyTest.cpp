// A seeded monkey on the real window: random menu commands with dialogs
// answered at random, tool buttons, cube list choices, palette clicks in and
// out of the panel, presses, drags and releases with every button in every
// view and outside them, preview controls and timer ticks. After every action
// the invariants a user relies on are checked.
//
// KVADREL_MONKEY_SEED and KVADREL_MONKEY_STEPS replay or lengthen a run; a
// failure prints the seed, the step and the actions that led to it.

#include "MainWindow.h"
#include "PaintBox.h"
#include "ReferenceBuild.h"
#include "WindowParts.h"

#include <Errors.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a decimal number from the environment variable; unset or empty gives the fallback. Text
// that does not start with a number gives 0 rather than the fallback, because strtoull then
// converts nothing, and "12abc" gives 12.
uint64_t fromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Answers every question at random from the run's generator; remembers any
// failure report the user would have seen.
class MonkeyDialogs : public EditorDialogs {
public:
    // Keeps a reference to the caller's generator, not a copy, so answers and actions draw from
    // one sequence and a single seed replays both. The generator has to outlive this object.
    MonkeyDialogs(std::mt19937_64& random, const QString& folder)
        : m_random(random), m_folder(folder) {}

    // Grows for the whole run. broken() searches each entry for two phrases, so a report about,
    // say, an unreadable file does not fail the run by itself.
    std::vector<std::string> errorReports;
    // Stricter than errorReports: a single entry here makes broken() fail.
    std::vector<std::string> debugMessages;
    int messages = 0;

    // One answer in five each for cancelling, accepting unchanged and a bad width; the remaining
    // two in five give a valid new size.
    NewVoxelDialogResult showNewVoxelDialog(int32_t x, int32_t y, int32_t z) override {
        switch (pick(5)) {
        case 0:
            return {false, x, y, z, false}; // Cancel
        case 1:
            return {false, x, y, z}; // OK without a change
        case 2: {
            // Values on both sides of the valid range 1 to 255, with 256 just past its upper end.
            // Only the first axis gets one.
            const int32_t bad[] = {0, -3, 256, 1000, INT32_MIN};
            return {true, bad[pick(5)], size(), size()};
        }
        default:
            // The three draws run left to right, because a braced list fixes the order of
            // evaluation. As arguments in a plain function call their order could differ between
            // compilers and a seed would replay differently.
            return {true, size(), size(), size()};
        }
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override {
        // seed.svxl, bad.svxl and folder are made by the test before the run; saved.svxl exists
        // only once a save has picked it, and missing.svxl is offered by no save list. The number
        // given to pick() below has to match the length of this list, or it would read past the
        // end.
        const char* names[] = {"saved.svxl", "seed.svxl", "bad.svxl", "missing.svxl", "folder"};
        if (pick(6) == 0)
            return std::nullopt;
        return path(names[pick(5)]);
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override {
        // Two of the four names cannot be written as files: folder is a directory, and absent is a
        // directory that the test does not create. Saving therefore also goes through its failure
        // path.
        const char* names[] = {"saved.svxl", "other.svxl", "folder", "absent/x.svxl"};
        if (pick(5) == 0)
            return std::nullopt;
        return path(names[pick(4)]);
    }
    std::optional<std::string> chooseExportFile(const FileDialogRequest&) override {
        const char* names[] = {"out.vxl", "out.hva", "folder", "absent/x.vxl"};
        if (pick(5) == 0)
            return std::nullopt;
        return path(names[pick(4)]);
    }
    MessageResult showMessageBox(const MessageBoxRequest&) override {
        ++messages;
        return pick(2) == 0 ? MessageResult::Ok : MessageResult::Cancel;
    }
    // Each answer is equally likely. Save may lead on to chooseSaveFile, whose own random answer
    // can still be to cancel.
    SaveChangesAnswer askSaveChanges(const std::string&) override {
        const SaveChangesAnswer answers[] = {SaveChangesAnswer::Save, SaveChangesAnswer::Discard,
                                             SaveChangesAnswer::Cancel};
        return answers[pick(3)];
    }
    // Records the message first and then runs the base class, so the editor's usual handling still
    // takes place.
    void showDebugMessage(const std::string& message) override {
        debugMessages.push_back(message);
        EditorDialogs::showDebugMessage(message);
    }
    void showErrorReport(const std::string& text) override {
        errorReports.push_back(text);
        EditorDialogs::showErrorReport(text);
    }

private:
    // A number from 0 to n - 1; n must not be 0. The standard fixes the output of mt19937_64 but
    // not that of its distributions, so taking the remainder gives the same choices for a seed
    // with every standard library.
    uint64_t pick(uint64_t n) { return m_random() % n; }
    // Always at least 1: from 1 to 40 in one case out of three, otherwise from 1 to 12. Small
    // sections come up more often, which leaves fewer cells to compare after each step.
    int32_t size() { return 1 + static_cast<int32_t>(pick(3) == 0 ? pick(40) : pick(12)); }
    std::string path(const char* name) const {
        return QDir(m_folder).filePath(QString::fromLatin1(name)).toStdString();
    }

    std::mt19937_64& m_random;
    QString m_folder;
};

// The grid the reference build makes of the list; empty (never equal to a
// grid) when a cube reaches outside.
std::vector<uint32_t> rasterise(const CubeList& project, int sx, int sy, int sz) {
    // A cube outside the grid becomes an empty result instead of an exception, so broken() reports
    // it as a grid that differs and the history of actions still gets printed.
    try {
        return referenceCells(project, sx, sy, sz);
    } catch (const RangeError&) {
        return {};
    }
}

// Owns the generator, the dialogs and the window, and works in pairs of calls: act() performs one
// action and describes it, then broken() inspects the state it left. Nearly everything goes
// through the window's own widgets and actions, so the wiring between them and the editor core is
// tested as well.
class Monkey {
public:
    Monkey(uint64_t seed, const QString& folder)
        : m_random(seed), m_dialogs(m_random, folder), m_window(&m_dialogs) {
        // The window needs a real size and has to be shown: toolButton() and cubeListChoice() skip
        // hidden widgets, and anywhere() draws its points from widget sizes. Processing events
        // lets the layout settle first.
        m_window.resize(900, 640);
        m_window.show();
        QCoreApplication::processEvents();
    }

    // One random user action; its description goes to the history.
    std::string act() {
        std::ostringstream what;
        // Out of 14 draws, 2 are menu commands, 5 go to the other controls one each, and the
        // remaining 7, half of all actions, are mouse gestures in the views.
        switch (pick(14)) {
        case 0:
        case 1:
            menuCommand(what);
            break;
        case 2:
            toolButton(what);
            break;
        case 3:
            cubeListChoice(what);
            break;
        case 4:
            paletteClick(what);
            break;
        case 5:
            previewControl(what);
            break;
        case 6:
            timerTick(what);
            break;
        default:
            gesture(what);
            break;
        }
        // An action such as a right click may leave a popup menu open; it is closed so that the
        // next action starts without it.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // Three actions in four are followed by the next without a pass through the event loop, so
        // changes also pile up before they are painted.
        if (pick(4) == 0)
            QCoreApplication::processEvents(); // paints what the action changed
        return what.str();
    }

    // Empty when every invariant holds; otherwise what broke.
    std::string broken() {
        EditorCore& core = m_window.core();
        // Gathers every broken rule instead of stopping at the first, since one mistake often
        // shows in several places.
        std::ostringstream why;
        // The order of the corners is checked only for a defined box with no drag in progress;
        // while dragging, the minimum may lie beyond the maximum.
        if (!core.box().dragging() && core.box().defined() &&
            (core.box().box().MinX > core.box().box().MaxX ||
             core.box().box().MinY > core.box().box().MaxY ||
             core.box().box().MinZ > core.box().box().MaxZ))
            why << "box not normalised; ";
        const bool editMode = core.controls().command("tools.editMode").Checked;
        const int32_t cubeCount = core.project().cubeCount();
        // The selection and the mode must agree: edit mode needs a real cube, and outside it the
        // selection has to be kNoCube. With 3 cubes the highest index allowed is 2, so a selection
        // left behind by a deletion or an undo is caught here.
        if (core.edit().selectedCube() < kNoCube || core.edit().selectedCube() >= cubeCount ||
            (editMode && core.edit().selectedCube() == kNoCube) ||
            (!editMode && core.edit().selectedCube() != kNoCube))
            why << "SelectedCube " << core.edit().selectedCube() << " of " << cubeCount << "; ";
        if (core.isEditable()) {
            // The section's cells are compared with a grid built afresh from the cube list by
            // separate code. An edit that updates cells in place but misses one shows up at this
            // step, not at some later save.
            const SectionTailer& t = core.currentSection().Tailer;
            if (core.currentSection().Data != rasterise(core.cubes(), t.XSize, t.YSize, t.ZSize))
                why << "grid differs from the cube list; ";
        }
        // These controls must be enabled exactly while the project is editable, so both a control
        // left on and one left off count as broken.
        const bool editable = core.isEditable();
        for (QWidget* w :
             std::initializer_list<QWidget*>{findPart<QToolButton>(m_window, "preview.rotateMode"),
                                             findPart<QToolButton>(m_window, "preview.magnifier"),
                                             findPart<QToolButton>(m_window, "preview.rotateDown"),
                                             findPart<QToolButton>(m_window, "preview.rotateRight"),
                                             findPart<QToolButton>(m_window, "preview.rotateUp"),
                                             findPart<QToolButton>(m_window, "preview.rotateLeft"),
                                             findPart<QSpinBox>(m_window, "RotationStepBox"),
                                             findPart<QToolButton>(m_window, "tools.cubeMode"),
                                             findPart<QToolButton>(m_window, "tools.editMode"),
                                             findPart<QToolButton>(m_window, "tools.draw"),
                                             findPart<QToolButton>(m_window, "tools.erase"),
                                             findPart<QComboBox>(m_window, "CubeListBox")})
            if (w->isEnabled() != editable)
                why << w->objectName().toStdString() << " enabled " << w->isEnabled() << "; ";
        // The export submenu is checked through its menuAction(), the entry that stands for it in
        // the parent menu.
        for (QAction* a :
             {findPart<QAction>(m_window, "file.save"), findPart<QAction>(m_window, "file.saveAs"),
              findPart<QMenu>(m_window, "menu.export")->menuAction()})
            if (a->isEnabled() != editable)
                why << a->text().toStdString() << " enabled " << a->isEnabled() << "; ";
        const PreviewController& preview = core.preview();
        // The timer should run only for an editable project in continuous mode that turns about at
        // least one axis. If the mode is on but neither rotatingX() nor rotatingY() holds, an
        // active timer is an error.
        const bool turning =
            editable && preview.continuousMode() && (preview.rotatingX() || preview.rotatingY());
        if (findPart<QTimer>(m_window, "PreviewTimer")->isActive() != turning)
            why << "PreviewTimer active " << findPart<QTimer>(m_window, "PreviewTimer")->isActive()
                << "; ";
        if (!m_dialogs.debugMessages.empty())
            why << "debug box: " << m_dialogs.debugMessages.back() << "; ";
        // These two phrases mark failures inside the program rather than problems with a chosen
        // file, so no random input may bring them up.
        for (const std::string& report : m_dialogs.errorReports)
            if (report.find("Range check error") != std::string::npos ||
                report.find("Unknown error") != std::string::npos)
                why << "error report: " << report << "; ";
        return why.str();
    }

    EditorCore& core() { return m_window.core(); }

private:
    uint64_t pick(uint64_t n) { return m_random() % n; }

    // Entries that appear more than once are drawn more often: of the 24, createCube has 5,
    // editCube 3 and undo 2, while New and Open have one each.
    void menuCommand(std::ostringstream& what) {
        // Storing cubes is what the editing builds up to; New and Open,
        // which throw the work away, come less often.
        QAction* actions[] = {findPart<QAction>(m_window, "file.new"),
                              findPart<QAction>(m_window, "file.open"),
                              findPart<QAction>(m_window, "file.save"),
                              findPart<QAction>(m_window, "file.saveAs"),
                              findPart<QAction>(m_window, "file.export.tiberianSun"),
                              findPart<QAction>(m_window, "file.export.redAlert2"),
                              findPart<QAction>(m_window, "edit.undo"),
                              findPart<QAction>(m_window, "edit.redo"),
                              findPart<QAction>(m_window, "sliceView.createCube"),
                              findPart<QAction>(m_window, "sliceView.createCube"),
                              findPart<QAction>(m_window, "sliceView.createCube"),
                              findPart<QAction>(m_window, "sliceView.createCube"),
                              findPart<QAction>(m_window, "sliceView.createCube"),
                              findPart<QAction>(m_window, "sliceView.editCube"),
                              findPart<QAction>(m_window, "sliceView.editCube"),
                              findPart<QAction>(m_window, "sliceView.editCube"),
                              findPart<QAction>(m_window, "views.preview.reset"),
                              findPart<QAction>(m_window, "preview.magnifyOne"),
                              findPart<QAction>(m_window, "preview.magnifyTwo"),
                              findPart<QAction>(m_window, "preview.magnifyFour"),
                              findPart<QAction>(m_window, "preview.front"),
                              findPart<QAction>(m_window, "preview.cameo"),
                              findPart<QAction>(m_window, "preview.holeFix"),
                              findPart<QAction>(m_window, "edit.undo")};
        // std::size keeps the draw in step with the list, but adding or removing an entry changes
        // what an existing seed replays.
        QAction* action = actions[pick(std::size(actions))];
        what << "menu " << action->objectName().toStdString();
        action->trigger(); // a disabled item does nothing, as for the user
    }

    void toolButton(std::ostringstream& what) {
        QToolButton* buttons[] = {findPart<QToolButton>(m_window, "preview.rotateMode"),
                                  findPart<QToolButton>(m_window, "preview.magnifier"),
                                  findPart<QToolButton>(m_window, "preview.rotateDown"),
                                  findPart<QToolButton>(m_window, "preview.rotateUp"),
                                  findPart<QToolButton>(m_window, "preview.rotateRight"),
                                  findPart<QToolButton>(m_window, "preview.rotateLeft"),
                                  findPart<QToolButton>(m_window, "tools.cubeMode"),
                                  findPart<QToolButton>(m_window, "tools.editMode"),
                                  findPart<QToolButton>(m_window, "tools.draw"),
                                  findPart<QToolButton>(m_window, "tools.erase"),
                                  findPart<QToolButton>(m_window, "tools.deleteCube"),
                                  findPart<QToolButton>(m_window, "preview.magnifyNormal"),
                                  findPart<QToolButton>(m_window, "preview.magnifyDouble"),
                                  findPart<QToolButton>(m_window, "preview.magnifyFourfold")};
        QToolButton* button = buttons[pick(std::size(buttons))];
        what << "button " << button->objectName().toStdString();
        // click() does nothing on a disabled button but would still work on a hidden one, which a
        // user cannot reach. The description is already written, so a skipped click appears in the
        // history too.
        if (button->isEnabled() && button->isVisible())
            button->click();
    }

    void cubeListChoice(std::ostringstream& what) {
        QComboBox* list = findPart<QComboBox>(m_window, "CubeListBox");
        // One more than the number of entries: a list of 4 gives 0 to 4, and 4 means that nothing
        // is chosen. The extra value also keeps pick() from dividing by zero when the list is
        // empty.
        const int index = static_cast<int>(pick(static_cast<uint64_t>(list->count()) + 1));
        what << "cube list entry " << index << " of " << list->count();
        if (!list->isEnabled() || !list->isVisible() || index >= list->count())
            return;
        // setCurrentIndex() alone does not send activated(), which Qt keeps for choices made by
        // the user, so the signal is sent by hand. It goes out even when the entry was already
        // current, as it does for a real choice.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Mostly over the cells of the grid (drawn from the top left at zoom 4),
    // sometimes anywhere in the widget or outside it.
    QPoint anywhere(const QWidget* widget) {
        const int w = widget->width(), h = widget->height();
        switch (pick(6)) {
        case 0: // outside the widget, up to its size away
            // For a width of 100 this gives x from -100 to 200. The range takes in the widget
            // itself, so about one of these points in nine still lands inside.
            return {static_cast<int>(pick(3 * w + 1)) - w, static_cast<int>(pick(3 * h + 1)) - h};
        case 1:
        case 2: {
            const SectionTailer& t = core().currentSection().Tailer;
            // The longest side decides: a section of 10 x 4 x 6 gives 42, so points run from 0 to
            // 41 and reach just past the last cell, which ends at 39. The 1 in the list keeps the
            // range from shrinking to nothing.
            const int cells = 4 * std::max({int(t.XSize), int(t.YSize), int(t.ZSize), 1}) + 2;
            return {static_cast<int>(pick(cells)), static_cast<int>(pick(cells))};
        }
        default:
            // Runs up to w and h themselves, one pixel past the last one inside, so the far edges
            // are tried as well.
            return {static_cast<int>(pick(w + 1)), static_cast<int>(pick(h + 1))};
        }
    }

    Qt::MouseButton anyButton() {
        // The left button comes up three times in five, the right and the middle one once each.
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton,
                                           Qt::RightButton, Qt::MiddleButton};
        return buttons[pick(5)];
    }

    // Delivers the event straight to the target, even for a point outside it, just as a widget
    // keeps receiving the mouse while a button is held. For a press, held includes the new button;
    // for a release it no longer does; a move has no button of its own.
    static void send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    void paletteClick(std::ostringstream& what) {
        PaintBox* panel = findPart<PaintBox>(m_window, "cnvPalette");
        const Qt::MouseButton button = anyButton();
        // The two points are drawn separately, so a press inside the panel may be released outside
        // it and the other way round. The history shows only the release.
        const QPoint down = anywhere(panel), up = anywhere(panel);
        what << "palette " << button << " (" << up.x() << "," << up.y() << ")";
        send(panel, QEvent::MouseButtonPress, down, button, button);
        send(panel, QEvent::MouseButtonRelease, up, button, Qt::NoButton);
    }

    void previewControl(std::ostringstream& what) {
        QSpinBox* spin = findPart<QSpinBox>(m_window, "RotationStepBox");
        // From 1 to 99. It is drawn before the enabled check, so the sequence of random numbers
        // does not depend on that state.
        const int value = 1 + static_cast<int>(pick(99));
        what << "rotate step " << value;
        if (spin->isEnabled())
            spin->setValue(value);
    }

    void timerTick(std::ostringstream& what) {
        what << "timer tick";
        // Ticks are made by hand, so the preview advances without waiting for real time, but only
        // when the timer could have fired.
        if (findPart<QTimer>(m_window, "PreviewTimer")->isActive()) {
            PreviewController& preview = core().preview();
            m_window.command([&preview] { preview.tick(); });
        }
    }

    // Press, a few moves with the button held (some outside), release; or a
    // lone move with no button.
    void gesture(std::ostringstream& what) {
        // The slice views are listed twice and the preview once, so six gestures in seven go to
        // the slices.
        PaintBox* views[] = {findPart<PaintBox>(m_window, "PreviewBox"),
                             findPart<PaintBox>(m_window, "SliceAlongX"),
                             findPart<PaintBox>(m_window, "SliceAlongY"),
                             findPart<PaintBox>(m_window, "SliceAlongZ"),
                             findPart<PaintBox>(m_window, "SliceAlongX"),
                             findPart<PaintBox>(m_window, "SliceAlongY"),
                             findPart<PaintBox>(m_window, "SliceAlongZ")};
        PaintBox* view = views[pick(std::size(views))];
        what << view->objectName().toStdString();
        if (pick(6) == 0) {
            const QPoint at = anywhere(view);
            what << " hover (" << at.x() << "," << at.y() << ")";
            send(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            return;
        }
        const Qt::MouseButton button = anyButton();
        QPoint at = anywhere(view);
        what << " drag " << button << " (" << at.x() << "," << at.y() << ")";
        send(view, QEvent::MouseButtonPress, at, button, button);
        // The count is drawn once, from 0 to 4. With 0 the release falls on the point of the
        // press, which makes a plain click.
        for (uint64_t moves = pick(5); moves > 0; --moves) {
            at = anywhere(view);
            what << "-(" << at.x() << "," << at.y() << ")";
            send(view, QEvent::MouseMove, at, Qt::NoButton, button);
        }
        // Releases at the last point reached, wherever that is; a drag that ended outside the view
        // is finished there.
        send(view, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    // The order of these members matters. The dialogs refer to the generator and the window gets a
    // pointer to the dialogs, so each must be built after what it uses; destruction runs in
    // reverse and takes the window down first.
    std::mt19937_64 m_random;
    MonkeyDialogs m_dialogs;
    MainWindow m_window;
};

// Binary mode writes the bytes unchanged; in text mode Windows would put an extra byte before
// every byte of value 10.
void writeFile(const QString& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Repeats act() and broken() until the steps run out or a rule breaks, then checks that the run
// was not idle.
TEST(Monkey, randomUserActionsKeepTheEditorSound) {
    const uint64_t seed = fromEnvironment("KVADREL_MONKEY_SEED", 20261215);
    const uint64_t steps = fromEnvironment("KVADREL_MONKEY_STEPS", 3000);
    // Removes the folder and all that was saved in it at the end. It is declared before the
    // monkey, so the window is gone by then.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Files the open dialog may pick: a project, a broken one and a folder.
    writeFile(folder.filePath("seed.svxl"),
              {2, 0, 0, 0, 0, 0, 0, 0,  1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 2,
               0, 0, 0, 3, 0, 0, 0, 40, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0,
               0, 0, 2, 0, 0, 0, 2, 0,  0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 6, 4, 5});
    writeFile(folder.filePath("bad.svxl"), {9, 0, 0, 0, 1, 2});
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));

    Monkey monkey(seed, folder.path());
    std::deque<std::string> history;
    uint64_t editableSteps = 0;
    int32_t mostCubes = 0;
    for (uint64_t step = 0; step < steps; ++step) {
        history.push_back(monkey.act());
        editableSteps += monkey.core().isEditable() ? 1 : 0;
        mostCubes = std::max(mostCubes, monkey.core().project().cubeCount());
        // Keeps the last 12 descriptions, the failing action included, which bounds the memory of
        // a long run.
        if (history.size() > 12)
            history.pop_front();
        const std::string why = monkey.broken();
        if (!why.empty()) {
            std::ostringstream last;
            for (const std::string& action : history)
                last << "\n  " << action;
            // The step count printed is one more than the index, so a failure at index 41 prints
            // 42 and the replay ends on the failing action. FAIL() leaves the test at once, so
            // later steps never run on a broken state.
            FAIL() << "KVADREL_MONKEY_SEED=" << seed << " KVADREL_MONKEY_STEPS=" << step + 1 << ": "
                   << why << "\nlast actions:" << last.str();
        }
    }
    // The casts match %llu, since uint64_t is unsigned long on some platforms.
    std::printf("monkey: seed %llu, %llu actions, %llu of them editable, at most %d cubes\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(steps),
                static_cast<unsigned long long>(editableSteps), mostCubes);
    // The run must have reached the editing it is meant to shake.
    EXPECT_GT(editableSteps, steps / 2);
    // Compares the highest count seen, not the last one, because a late New or undo may empty the
    // list again.
    EXPECT_GT(mostCubes, 0);
}

} // namespace
