// Start-up, the editable state and the reset after every load.

#include "FakeDialogs.h"
#include "PaletteFile.h"

#include <TemplateVxl.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(EditorStartup, startsNotEditableInCubeModeWithColour16) {
    FakeDialogs dialogs;
    EditorCore core(dialogs);
    EXPECT_FALSE(core.IsEditable);
    EXPECT_EQ(core.Controls.Caption, "Kvadrel");
    EXPECT_EQ(core.ActiveColour, 16);
    EXPECT_EQ(core.Controls.lblActiveColour, "16 (0x010)");
    EXPECT_EQ(core.Controls.pnlActiveColour, (TRGB{0, 0, 0}));
    const ControlState& c = core.Controls;
    for (const WidgetState* w :
         {&c.Save1, &c.SaveAs1, &c.Export1, &c.SpeedButton1, &c.SpeedButton14, &c.btn3DRotateX,
          &c.btn3DRotateX2, &c.btn3DRotateY, &c.btn3DRotateY2, &c.spin3Djmp, &c.CreateCube1})
        EXPECT_FALSE(w->Enabled);
    EXPECT_FALSE(c.Timer1Enabled);
    EXPECT_FALSE(core.Preview.Enabled);
    EXPECT_FALSE(c.SpeedButton2.Enabled || c.SpeedButton3.Enabled || c.SpeedButton4.Enabled ||
                 c.SpeedButton5.Enabled || c.ComboBox1.Enabled);
    EXPECT_TRUE(c.SpeedButton2.Down && c.SpeedButton4.Down);
    EXPECT_TRUE(c.CreateCube1.Visible);
    EXPECT_FALSE(c.EditCube1.Visible || c.ComboBox1.Visible || c.SpeedButton6.Visible ||
                 c.Views1.Visible);
    EXPECT_TRUE(c.lblPalette.SystemColours);
    ASSERT_NE(core.CurrentSection, nullptr);
    EXPECT_TRUE(core.Voxel->Sections.empty());
}

TEST(EditorStartup, missingPaletteFileIsReportedOnceAndPanelsTurnBlack) {
    EditorFixture f;
    f.core.setProgramDirectory(f.folder.path().toStdString());
    f.core.FormShow();
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].Text, "morkaii.vpal Not found");
    EXPECT_EQ(f.dialogs.messages[0].Caption, "MORKA II ERROR");
    EXPECT_EQ(f.dialogs.messages[0].Buttons, MessageButtons::Ok);
    EXPECT_FALSE(f.dialogs.messages[0].OwnedByWindow);
    EXPECT_FALSE(f.core.Controls.MainPanel.SystemColour);
    EXPECT_EQ(f.core.Controls.LeftViews.Colour, (TRGB{0, 0, 0}));
    EXPECT_EQ(f.core.Palette[16], (TRGB{0, 0, 0}));
}

TEST(EditorStartup, loadsThePaletteBesideTheProgram) {
    EditorFixture f;
    f.core.setProgramDirectory(KVADREL_BIN_DIR);
    f.core.FormShow();
    EXPECT_TRUE(f.dialogs.messages.empty());
    EXPECT_EQ(f.core.PaletteKey, "MORKA PALETTE v1.0");
    EXPECT_EQ(f.core.Palette[16], (TRGB{0xFF, 0, 0}));
    EXPECT_EQ(f.core.Controls.RightViews.Colour, f.core.Palette[256]);
}

TEST(EditorStartup, badPaletteKeyIsReportedAndPanelsStillTakeTheBackground) {
    EditorFixture f;
    std::vector<uint8_t> bytes(kPaletteFileSize, 0x40);
    bytes[0] = 17;
    writeBytes(f.path("morkaii.vpal"), bytes);
    f.core.setProgramDirectory(f.folder.path().toStdString());
    f.core.FormShow();
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].Text, "Error: Invalid Palette Key");
    EXPECT_EQ(f.dialogs.messages[0].Caption, "Palette File Error");
    EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::None);
    EXPECT_EQ(f.core.Palette[0], (TRGB{0, 0, 0}));
    EXPECT_FALSE(f.core.Controls.MainPanel.SystemColour);
}

TEST(EditorStartup, shortPaletteFileEndsFormShowWithAnErrorReport) {
    EditorFixture f;
    std::vector<uint8_t> bytes(1902, 0x33);
    bytes[0] = 18;
    std::memcpy(bytes.data() + 1, "MORKA PALETTE v1.0", 18);
    writeBytes(f.path("morkaii.vpal"), bytes);
    f.core.setProgramDirectory(f.folder.path().toStdString());
    f.core.FormShow();
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].Caption, "Kvadrel");
    EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::Error);
    EXPECT_EQ(f.dialogs.messages[0].Text.back(), '.');
    EXPECT_EQ(f.core.Palette[548], (TRGB{0x33, 0x33, 0x33}));
    EXPECT_EQ(f.core.Palette[549], (TRGB{0, 0, 0}));
    EXPECT_TRUE(f.core.Controls.MainPanel.SystemColour); // the last step did not run
}

TEST(EditorStartup, newMakesTheEditorEditableAndResetsTheView) {
    EditorFixture f;
    f.core.setProgramDirectory(KVADREL_BIN_DIR);
    f.core.FormShow();
    f.core.SetIsEditable(false);
    f.newVoxel();
    EXPECT_TRUE(f.core.IsEditable);
    const ControlState& c = f.core.Controls;
    EXPECT_EQ(c.Caption, "Kvadrel - unnamed.svxl");
    EXPECT_TRUE(c.Save1.Enabled && c.SaveAs1.Enabled && c.Export1.Enabled && c.ComboBox1.Enabled);
    EXPECT_TRUE(c.SpeedButton1.Enabled && c.btn3DRotateY2.Enabled && c.Timer1Enabled);
    EXPECT_TRUE(f.core.Preview.Enabled);
    for (const CaptionLabelState* label : {&c.lblPalette, &c.lblrot, &c.lbltools}) {
        EXPECT_FALSE(label->SystemColours);
        EXPECT_EQ(label->Background, (TRGB{0, 0, 128}));
        EXPECT_EQ(label->Text, (TRGB{255, 255, 0}));
    }
    EXPECT_EQ(c.pnlActiveColour, (TRGB{0xFF, 0, 0})); // colour 16 in full colour
    // Cursor on the last slice, zoom 4, every view looking back (1, 3, 5).
    const TVoxelSection& s = *f.core.CurrentSection;
    EXPECT_EQ(s.CursorX, 9);
    EXPECT_EQ(s.CursorY, 9);
    EXPECT_EQ(s.CursorZ, 9);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s.Viewport[k].Zoom, 4);
        EXPECT_EQ(s.Views[k]->GetViewNum(), 2 * k + 1);
    }
    EXPECT_EQ(f.core.Preview.AngleX, 180);
    EXPECT_EQ(f.core.Preview.AngleY, 90);
    EXPECT_TRUE(f.core.Preview.AutoRotate);
    // Labels stay highlighted once the editor has been editable.
    f.core.SetIsEditable(false);
    EXPECT_FALSE(c.lblPalette.SystemColours);
    EXPECT_FALSE(c.Save1.Enabled);
    EXPECT_EQ(c.pnlActiveColour, (TRGB{0xFF, 0, 0}));
}

TEST(EditorStartup, everyLoadMakesColour16ActiveAgain) {
    EditorFixture f;
    f.newVoxel(1, 1, 1);
    f.core.cnvPaletteMouseUp(25, 2, 158, 153);
    EXPECT_EQ(f.core.ActiveColour, 32);
    f.newVoxel();
    EXPECT_EQ(f.core.ActiveColour, 16);
    EXPECT_FALSE(f.core.BoxDefined);
}

TEST(EditorStartup, oneCellGridPutsTheCursorAtTheOrigin) {
    EditorFixture f;
    f.newVoxel(1, 1, 1);
    EXPECT_EQ(f.core.CurrentSection->CursorX, 0);
    EXPECT_EQ(f.core.CurrentSection->CursorZ, 0);
}

TEST(EditorPalettePanel, picksOnlyWhileEditableAndShowsGreyBefore) {
    EditorFixture f;
    f.core.setProgramDirectory(KVADREL_BIN_DIR);
    f.core.FormShow();
    f.core.cnvPaletteMouseUp(25, 2, 158, 153);
    EXPECT_EQ(f.core.ActiveColour, 16);
    EXPECT_EQ(f.core.paletteCellColour(16), GreyColour(f.core.Palette[16]));
    f.newVoxel();
    EXPECT_EQ(f.core.paletteCellColour(16), f.core.Palette[16]);
    f.core.cnvPaletteMouseUp(-30, 9000, 158, 153); // outside: nearest entry
    EXPECT_EQ(f.core.ActiveColour, 31);
    EXPECT_EQ(f.core.Controls.lblActiveColour, "31 (0x01F)");
    EXPECT_EQ(f.core.Controls.pnlActiveColour, f.core.Palette[31]);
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
    f.core.OpenVoxelFile(file);
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0].Text.rfind("Debug:\n", 0), 0u);
    EXPECT_EQ(f.dialogs.messages[0].Caption, "Error");
    EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::Error);
    EXPECT_EQ(f.dialogs.messages[0].Buttons, MessageButtons::OkCancel);
    EXPECT_FALSE(f.core.IsEditable);
    // The editor goes on: New works afterwards.
    f.newVoxel();
    EXPECT_TRUE(f.core.IsEditable);
    EXPECT_EQ(f.dialogs.messages.size(), 1u);
}

} // namespace
