/*
 * Checks the three results of prepareViewPaint: Blank while nothing is editable, Paint once the
 * cursor has been moved to the last slice of each axis, and Keep while the project is editable but
 * its document did not load.
 */
#include "SliceViewPaint.h"

#include "FakeDialogs.h"

#include <gtest/gtest.h>

TEST(SliceViewPaint, blankWhileNotEditableWithoutTouchingTheCursor) {
    EditorFixture editor;
    EXPECT_EQ(editor.core.prepareViewPaint(), SliceViewPaint::Blank);
    EXPECT_EQ(editor.core.currentSection().CursorX, 0);
}

TEST(SliceViewPaint, movesTheCursorToTheLastSliceOfEveryAxisBeforePainting) {
    EditorFixture editor;
    editor.newVoxel(4, 6, 8);
    // The cursor wherever the section's own code left it.
    auto& section = const_cast<VoxelSection&>(editor.core.currentSection());
    // Off the last slices, 3, 5 and 7 for a 4 x 6 x 8 voxel, so the checks below hold only if
    // prepareViewPaint moves the cursor.
    section.setX(1);
    section.setY(2);
    section.setZ(0);
    EXPECT_EQ(editor.core.prepareViewPaint(), SliceViewPaint::Paint);
    EXPECT_EQ(section.CursorX, 3);
    EXPECT_EQ(section.CursorY, 5);
    EXPECT_EQ(section.CursorZ, 7);
}

TEST(SliceViewPaint, keepsTheBoxWhenTheDocumentDidNotLoad) {
    EditorFixture editor;
    editor.newVoxel();
    const std::string file = editor.path("broken.vxl");
    writeBytes(file, std::vector<uint8_t>(40, 0x41));
    editor.core.files().openVoxelFile(file);
    ASSERT_FALSE(editor.core.project().document().isLoaded());
    ASSERT_TRUE(editor.core.isEditable());
    EXPECT_EQ(editor.core.prepareViewPaint(), SliceViewPaint::Keep);
}
