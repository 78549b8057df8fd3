#pragma once

// A main window shown at 900 x 640 with scripted dialogs, for tests that
// drive it as a user does.

#include "MainWindow.h"
#include "ScriptedDialogs.h"
#include "WindowParts.h"

#include <QAction>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

class ShownWindow : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        window = std::make_unique<MainWindow>(&dialogs);
        window->resize(900, 640);
        window->show();
        QCoreApplication::processEvents();
    }
    EditorCore& core() { return window->core(); }
    // File > New, the New Voxel dialog answering with that size.
    void newVoxel(int x, int y, int z) {
        dialogs.newVoxelAnswers.push_back({true, x, y, z});
        findPart<QAction>(*window, "file.new")->trigger();
    }
};
