/*
 * Runs the steps of an environment variable against the editor window, one per timer pass.
 * startCommandScript() splits the variable and sets the first timer; runNext() handles the first
 * step, removes it when done and sets the next timer. The shared Script lives as long as a pending
 * timer holds it.
 */
#include "CommandScript.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

constexpr int kStepMilliseconds = 50;

struct Script {
    // Becomes null when the window is destroyed, which ends the script at the next pass.
    QPointer<QWidget> Window;
    QStringList Steps;
};

// Presses the button text of the open message box; false when none is open.
bool answer(const QString& text) {
    // Another kind of modal dialog gives null here too. A box without a button of that text also
    // gives false, and the step is tried again.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
        return false;
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}

void runNext(const std::shared_ptr<Script>& script) {
    if (script->Window.isNull() || script->Steps.isEmpty())
        return;
    const QString step = script->Steps.constFirst();
    bool done = true;
    const char* said = "ran";
    if (step.startsWith(QLatin1String("answer:"))) {
        // "answer:" has 7 characters, so "answer:&Restore" looks for "&Restore".
        done = answer(step.mid(7));
    } else if (auto* button = script->Window->findChild<QAbstractButton*>(step)) {
        button->click(); // a tool button's command
    } else if (auto* action = script->Window->findChild<QAction*>(step)) {
        action->trigger();
    } else {
        // An unknown step still counts as done: it is reported and dropped, so it cannot hold up
        // the rest.
        said = "found no command";
    }
    if (done) {
        std::fprintf(stderr, "kvadrel: %s %s\n", said, qPrintable(step));
        script->Steps.removeFirst();
    }
    // Steps that open a box run inside its loop: the timer keeps going there.
    QTimer::singleShot(kStepMilliseconds, [script] { runNext(script); });
}

} // namespace

void startCommandScript(QWidget& window) {
    const QString steps = qEnvironmentVariable("KVADREL_TEST_COMMANDS");
    if (steps.isEmpty())
        return;
    auto script = std::make_shared<Script>();
    script->Window = &window;
    script->Steps = steps.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QTimer::singleShot(kStepMilliseconds, [script] { runNext(script); });
}
