// Start-up, the editable state and the reset after every load.

#include "FakeDialogs.h"
#include "PaletteFile.h"

#include <TemplateVxl.h>

#include <gtest/gtest.h>

#include <optional>

#include <cstring>

namespace {

// Drives an EditorCore with scripted dialogs and reads the results from its ControlState, dialog
// messages and palette. The usual path is setProgramDirectory, then windowShown, which loads
// morkaii.vpal from that directory, then New or a file load, which makes the editor editable when
// it succeeds. Palette failures differ in how far windowShown gets, so the tests tell them apart
// by the message and by whether the panels leave the system colour.
TEST(EditorStartup, startsNotEditableInCubeModeWithColour16) {
    FakeDialogs dialogs;
    EditorCore core(dialogs);
    EXPECT_FALSE(core.isEditable());
    EXPECT_EQ(core.controls().Caption, "Kvadrel");
    EXPECT_EQ(core.colours().activeColour(), 16);
    EXPECT_EQ(core.controls().ActiveColourLabel, "16 (0x010)");
    // No palette has been loaded yet, so the panel is black even though entry 16 of the file in
    // KVADREL_BIN_DIR is red.
    EXPECT_EQ(core.controls().ActiveColourPanel, (Rgb{0, 0, 0}));
    const ControlState& c = core.controls();
    for (const char* id : {"file.save", "file.saveAs", "preview.rotateMode", "preview.magnifier",
                           "preview.rotateDown", "preview.rotateUp", "preview.rotateRight",
                           "preview.rotateLeft", "sliceView.createCube"})
        EXPECT_FALSE(c.command(id).Enabled) << id;
    EXPECT_FALSE(c.menu("menu.export").Enabled);
    EXPECT_FALSE(c.RotationStepBox.Enabled);
    EXPECT_FALSE(c.PreviewTimerEnabled);
    // One EXPECT_FALSE over an || chain demands that all five controls are disabled; a failure
    // does not tell which one was not.
    EXPECT_FALSE(c.command("tools.cubeMode").Enabled || c.command("tools.editMode").Enabled ||
                 c.command("tools.draw").Enabled || c.command("tools.erase").Enabled ||
                 c.CubeListBox.Enabled);
    EXPECT_TRUE(c.command("tools.cubeMode").Checked && c.command("tools.draw").Checked);
    EXPECT_TRUE(c.command("sliceView.createCube").Visible);
    EXPECT_FALSE(c.command("sliceView.editCube").Visible || c.CubeListBox.Visible ||
                 c.command("tools.deleteCube").Visible || c.menu("menu.views").Visible);
    EXPECT_TRUE(c.PaletteLabel.SystemColours);
    EXPECT_EQ(core.currentSection().gridX(), 0); // the start-up section, no grid
    // currentSection() can be read before any project is loaded, although the document has no
    // sections yet.
    EXPECT_TRUE(core.project().document().Sections.empty());
}

TEST(EditorStartup, missingPaletteFileIsReportedOnceAndPanelsTurnBlack) {
    EditorFixture f;
    f.core.setProgramDirectory(f.folder.path().toStdString());
    f.core.windowShown();
    // ASSERT rather than EXPECT, because messages[0] below may only be indexed once a message
    // exists.
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].Text, "morkaii.vpal Not found");
    EXPECT_EQ(f.dialogs.messages[0].Caption, "MORKA II ERROR");
    EXPECT_EQ(f.dialogs.messages[0].Buttons, MessageButtons::Ok);
    EXPECT_FALSE(f.dialogs.messages[0].OwnedByWindow);
    // A missing file does not stop windowShown: the panels still go over to the palette's
    // background entry, which is black here because nothing was read.
    EXPECT_FALSE(f.core.controls().MainPanel.SystemColour);
    EXPECT_EQ(f.core.controls().LeftViews.Colour, (Rgb{0, 0, 0}));
    EXPECT_EQ(f.core.palette()[16], (Rgb{0, 0, 0}));
}

TEST(EditorStartup, loadsThePaletteBesideTheProgram) {
    EditorFixture f;
    f.core.setProgramDirectory(KVADREL_BIN_DIR);
    f.core.windowShown();
    EXPECT_TRUE(f.dialogs.messages.empty());
    EXPECT_EQ(f.core.palette()[16], (Rgb{0xFF, 0, 0}));
    EXPECT_EQ(f.core.controls().RightViews.Colour, f.core.palette()[256]);
}

TEST(EditorStartup, badPaletteKeyIsReportedAndPanelsStillTakeTheBackground) {
    EditorFixture f;
    std::vector<uint8_t> bytes(kPaletteFileSize, 0x40);
    // The first byte counts the characters of the key. 17 does not match the 18 characters of the
    // key in the short-file test, and the 0x40 bytes after it do not spell that key either.
    bytes[0] = 17;
    writeBytes(f.path("morkaii.vpal"), bytes);
    f.core.setProgramDirectory(f.folder.path().toStdString());
    f.core.windowShown();
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].Text, "Error: Invalid Palette Key");
    EXPECT_EQ(f.dialogs.messages[0].Caption, "Palette File Error");
    EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::None);
    EXPECT_EQ(f.core.palette()[0], (Rgb{0, 0, 0}));
    EXPECT_FALSE(f.core.controls().MainPanel.SystemColour);
}

TEST(EditorStartup, shortPaletteFileEndsFormShowWithAnErrorReport) {
    EditorFixture f;
    std::vector<uint8_t> bytes(1902, 0x33);
    // A valid key, so that loading gets past the key check and fails only when the colours run
    // out. 18 is the length of the text copied in behind this byte.
    bytes[0] = 18;
    std::memcpy(bytes.data() + 1, "MORKA PALETTE v1.0", 18);
    writeBytes(f.path("morkaii.vpal"), bytes);
    f.core.setProgramDirectory(f.folder.path().toStdString());
    f.core.windowShown();
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].Caption, "Kvadrel");
    EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::Error);
    EXPECT_EQ(f.dialogs.messages[0].Text.back(), '.');
    // Entries read before the data ends are kept: 548 is still filled with 0x33, while 549 has its
    // start-up black.
    EXPECT_EQ(f.core.palette()[548], (Rgb{0x33, 0x33, 0x33}));
    EXPECT_EQ(f.core.palette()[549], (Rgb{0, 0, 0}));
    EXPECT_TRUE(f.core.controls().MainPanel.SystemColour); // the last step did not run
}

TEST(EditorStartup, newMakesTheEditorEditableAndResetsTheView) {
    EditorFixture f;
    f.core.setProgramDirectory(KVADREL_BIN_DIR);
    f.core.windowShown();
    f.newVoxel();
    EXPECT_TRUE(f.core.isEditable());
    const ControlState& c = f.core.controls();
    EXPECT_EQ(c.Caption, "Kvadrel - unnamed.svxl");
    EXPECT_TRUE(c.command("file.save").Enabled && c.command("file.saveAs").Enabled &&
                c.menu("menu.export").Enabled && c.CubeListBox.Enabled);
    EXPECT_TRUE(c.command("preview.rotateMode").Enabled && c.command("preview.rotateLeft").Enabled);
    // The preview's timer runs only while the model turns.
    EXPECT_FALSE(c.PreviewTimerEnabled);
    f.core.preview().rotateLeft();
    EXPECT_TRUE(f.core.controls().PreviewTimerEnabled);
    for (const CaptionLabelState* label : {&c.PaletteLabel, &c.RotationLabel, &c.ToolsLabel}) {
        EXPECT_FALSE(label->SystemColours);
        EXPECT_EQ(label->Background, (Rgb{0, 0, 128}));
        EXPECT_EQ(label->Text, (Rgb{255, 255, 0}));
    }
    EXPECT_EQ(c.ActiveColourPanel, (Rgb{0xFF, 0, 0})); // colour 16 in full colour
    // Cursor on the last slice, zoom 4, every view looking back (1, 3, 5).
    const VoxelSection& s = f.core.currentSection();
    // New made a grid of ten cells a side, so the last index is 9.
    EXPECT_EQ(s.CursorX, 9);
    EXPECT_EQ(s.CursorY, 9);
    EXPECT_EQ(s.CursorZ, 9);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s.Viewport[k].Zoom, 4);
        EXPECT_EQ(s.Views[k]->directionNumber(), 2 * k + 1);
    }
    EXPECT_EQ(f.core.preview().angleX(), 180);
    EXPECT_EQ(f.core.preview().angleY(), 90);
    EXPECT_TRUE(f.core.preview().continuousMode());
    // Labels stay highlighted once the editor has been editable: a New to
    // another size is not editable while it resizes the grid.
    std::optional<ControlState> whileResizing;
    // Only the first notification that arrives while the editor is not editable is kept, as a
    // copy, since the live state changes again when New finishes.
    f.core.setChangeListener([&](EditorChange) {
        if (!f.core.isEditable() && !whileResizing)
            whileResizing = f.core.controls();
    });
    f.newVoxel(20, 3, 5);
    ASSERT_TRUE(whileResizing.has_value());
    EXPECT_FALSE(whileResizing->PaletteLabel.SystemColours);
    EXPECT_FALSE(whileResizing->command("file.save").Enabled);
    EXPECT_EQ(whileResizing->ActiveColourPanel, (Rgb{0xFF, 0, 0}));
}

TEST(EditorStartup, everyLoadMakesColour16ActiveAgain) {
    EditorFixture f;
    f.newVoxel(1, 1, 1);
    // Entries run down the columns of the 158 by 153 panel. Point (25, 2) lies at the top, just
    // right of the first column, which ends at 31, so it gives 32.
    f.core.colours().pickPaletteColour(25, 2, 158, 153);
    EXPECT_EQ(f.core.colours().activeColour(), 32);
    f.newVoxel();
    EXPECT_EQ(f.core.colours().activeColour(), 16);
    EXPECT_FALSE(f.core.box().defined());
}

TEST(EditorStartup, oneCellGridPutsTheCursorAtTheOrigin) {
    EditorFixture f;
    f.newVoxel(1, 1, 1);
    EXPECT_EQ(f.core.currentSection().CursorX, 0);
    EXPECT_EQ(f.core.currentSection().CursorZ, 0);
}

TEST(EditorPalettePanel, picksOnlyWhileEditableAndShowsGreyBefore) {
    EditorFixture f;
    f.core.setProgramDirectory(KVADREL_BIN_DIR);
    f.core.windowShown();
    f.core.colours().pickPaletteColour(25, 2, 158, 153);
    // The same click selects 32 once the editor is editable; here it is ignored.
    EXPECT_EQ(f.core.colours().activeColour(), 16);
    EXPECT_EQ(f.core.colours().paletteCellColour(16), greyColour(f.core.palette()[16]));
    f.newVoxel();
    EXPECT_EQ(f.core.colours().paletteCellColour(16), f.core.palette()[16]);
    // Each axis is clamped: X -30 goes to the first column and Y 9000 to the bottom row, which is
    // entry 31.
    f.core.colours().pickPaletteColour(-30, 9000, 158, 153); // outside: nearest entry
    EXPECT_EQ(f.core.colours().activeColour(), 31);
    EXPECT_EQ(f.core.controls().ActiveColourLabel, "31 (0x01F)");
    EXPECT_EQ(f.core.controls().ActiveColourPanel, f.core.palette()[31]);
}

} // namespace

namespace {

TEST(EditorModelFailures, debugBoxEndsOnlyTheCommand) {
    EditorFixture f;
    // The template with its first span's closing count spoiled.
    const auto tmpl = templateVxl();
    std::vector<uint8_t> bytes(tmpl.begin(), tmpl.end());
    bytes[1630 + 10] = 9;
    const std::string file = f.path("bad.vxl");
    writeBytes(file, bytes);
    f.core.files().openVoxelFile(file);
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a starts-with test; the text
    // after the prefix is left open.
    EXPECT_EQ(f.dialogs.messages[0].Text.rfind("Debug:\n", 0), 0u);
    EXPECT_EQ(f.dialogs.messages[0].Caption, "Error");
    EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::Error);
    EXPECT_EQ(f.dialogs.messages[0].Buttons, MessageButtons::OkCancel);
    EXPECT_FALSE(f.core.isEditable());
    // The editor goes on: New works afterwards.
    f.newVoxel();
    EXPECT_TRUE(f.core.isEditable());
    // Still the one message from the failed load: New added none.
    EXPECT_EQ(f.dialogs.messages.size(), 1u);
}

} // namespace
