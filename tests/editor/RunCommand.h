#pragma once

// Runs a command-table entry as the window does for a click on its item,
// with no window behind it (no view under the pointer).

#include "CommandTable.h"
#include "EditorCore.h"

#include <cstddef>

struct NoWindow : CommandWindow {
    int viewUnderPointer() const override { return -1; }
    void closeWindow() override {}
};

inline void runTableCommand(EditorCore& core, const char* id) {
    NoWindow window;
    commandTable()[static_cast<std::size_t>(commandIndex(id))].Run(core, CommandInput{window});
}
