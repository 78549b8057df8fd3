// The window does not shrink below the size at which every control of the
// tool column and every view keeps room of its own.

#include "MainWindow.h"
#include "WindowParts.h"

#include "PaintBox.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(MinimumSize, everyControlStaysVisibleAndNothingOverlapsAtTheSmallestSize) {
    ScriptedDialogs dialogs;
    MainWindow window(&dialogs);
    window.show();
    window.resize(200, 150); // asked far below the minimum
    QCoreApplication::processEvents();
    ASSERT_EQ(window.size(), window.minimumSize());
    ASSERT_GT(window.minimumSize().height(), 150);

    // Edit Mode's controls shown too, as they are while editing.
    findPart<QComboBox>(window, "CubeListBox")->show();
    findPart<QToolButton>(window, "tools.deleteCube")->show();
    QCoreApplication::processEvents();

    QWidget* tools = findPart<QWidget>(window, "ToolPanel");
    const char* column[] = {"RotationLabel", "RotationPanel", "ToolsLabel",  "ToolsPanel",
                            "PaletteLabel",  "cnvPalette",    "PalettePanel"};
    QRect above;
    for (const char* name : column) {
        QWidget* part = findPart<QWidget>(window, name);
        const QRect place(part->mapTo(tools, QPoint(0, 0)), part->size());
        EXPECT_TRUE(part->isVisible()) << name;
        EXPECT_GT(place.height(), 0) << name;
        EXPECT_GE(place.top(), above.bottom() + 1) << name << " overlaps the part above it";
        EXPECT_LE(place.bottom(), tools->height() - 1) << name << " runs off the column";
        above = place;
    }
    // Every cell of the palette's 32 rows keeps at least two pixels.
    EXPECT_GE(findPart<PaintBox>(window, "cnvPalette")->height(), 64);
    // The cube list and Delete Cube stay inside the tools panel.
    QWidget* panel = findPart<QWidget>(window, "ToolsPanel");
    for (const char* name : {"CubeListBox", "tools.deleteCube"}) {
        QWidget* part = findPart<QWidget>(window, name);
        EXPECT_LE(part->geometry().bottom(), panel->height() - 1) << name;
    }
    for (const char* name : {"PreviewBox", "SliceAlongX", "SliceAlongY", "SliceAlongZ"}) {
        PaintBox* view = findPart<PaintBox>(window, name);
        EXPECT_GE(view->width(), 100) << name;
        EXPECT_GE(view->height(), 100) << name;
    }
}

} // namespace
