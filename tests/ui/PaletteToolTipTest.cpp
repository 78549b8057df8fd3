// The palette panel's tooltip names the cell under the pointer.

#include "MainWindow.h"
#include "WindowParts.h"

#include "PaintBox.h"
#include "PaletteToolTip.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// The point (141, 16) lies in column 7, since 141 / 20 is 7, and in row 1, so its entry is 7 * 32
// + 1 = 225, or 0x0E1. The point (159, 511) is the last pixel of the panel and gives the last
// entry, 255.
TEST(PaletteToolTip, eachCellShowsItsIndexInDecimalAndHexadecimal) {
    // A 160 x 512 panel: 8 columns of 20 pixels, 32 rows of 16 (entry = column * 32 + row).
    struct Case {
        int x, y;
        const char* text;
    };
    const Case cases[] = {{0, 0, "0 (0x000)"},
                          {5, 16 * 16 + 3, "16 (0x010)"},
                          {30, 0, "32 (0x020)"},
                          {159, 511, "255 (0x0FF)"},
                          {7 * 20 + 1, 16, "225 (0x0E1)"}};
    for (const Case& c : cases)
        EXPECT_EQ(PaletteToolTip::textAt(c.x, c.y, 160, 512), c.text) << c.x << "," << c.y;
}

TEST(PaletteToolTip, theWindowsPaletteNamesItsCellOnlyWhileEditable) {
    ScriptedDialogs dialogs;
    MainWindow window(&dialogs);
    window.show();
    QCoreApplication::processEvents();
    PaintBox* panel = findPart<PaintBox>(window, "cnvPalette");
    // Sends the tooltip request directly, so no pointer has to rest over the panel.
    const auto tipAt = [panel](QPoint at) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, at, panel->mapToGlobal(at));
        QApplication::sendEvent(panel, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // One and a half columns across and half a row down: the middle of column 1, row 0, which is
    // entry 32.
    const QPoint at(3 * panel->width() / 16, panel->height() / 64);
    // Grey shades before anything is loaded: no tooltip.
    EXPECT_EQ(tipAt(at), QString());
    window.command([&] { window.core().files().newProject(); });
    EXPECT_EQ(tipAt(at), "32 (0x020)");
}

} // namespace
