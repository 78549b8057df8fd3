#pragma once

// A test's script for the running editor, for tests that drive the real
// program from outside (it runs on the offscreen platform, where no input
// reaches it): the environment variable KVADREL_TEST_COMMANDS holds steps
// separated by spaces, run one after another once the window is shown.
// A step is a command's id ("tools.editMode"), triggered as its menu item
// or button is, or "answer:TEXT", which presses the button TEXT ("&Restore")
// of the message box that is open, waiting for one to open. Without the
// variable nothing happens.

class QWidget;

// Starts the script the environment holds, if any, over window.
void startCommandScript(QWidget& window);
