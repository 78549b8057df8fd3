#include "SliceViewPaint.h"

#include "FakeDialogs.h"

#include <gtest/gtest.h>

TEST(SliceViewPaint, blankWhileNotEditableWithoutTouchingTheCursor) {
    EditorFixture editor;
    EXPECT_EQ(prepareSliceViewPaint(editor.core), SliceViewPaint::Blank);
    EXPECT_EQ(editor.core.CurrentSection->CursorX, 0);
}

TEST(SliceViewPaint, movesTheCursorToTheLastSliceOfEveryAxisBeforePainting) {
    EditorFixture editor;
    editor.newVoxel(4, 6, 8);
    TVoxelSection& section = *editor.core.CurrentSection;
    section.SetX(1);
    section.SetY(2);
    section.SetZ(0);
    EXPECT_EQ(prepareSliceViewPaint(editor.core), SliceViewPaint::Paint);
    EXPECT_EQ(section.CursorX, 3);
    EXPECT_EQ(section.CursorY, 5);
    EXPECT_EQ(section.CursorZ, 7);
}

TEST(SliceViewPaint, keepsTheBoxWhenTheDocumentIsNotLoaded) {
    EditorFixture editor;
    editor.newVoxel();
    editor.core.Voxel->Loaded = false;
    EXPECT_EQ(prepareSliceViewPaint(editor.core), SliceViewPaint::Keep);
}
