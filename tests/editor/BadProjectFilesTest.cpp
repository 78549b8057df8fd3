// Open on malformed and foreign project files: each either opens as exactly
// the project it holds, or is refused with a message naming the file, and a
// refusal leaves the project that was open, its title and the editable state
// untouched.

#include "BadProjectCases.h"
#include "FakeDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

Cube toCube(const badproject::Cube& c) {
    return Cube{c.x1, c.y1, c.z1, c.x2, c.y2, c.z2, c.colour, c.draw, {c.reserved0, c.reserved1}};
}

// Everything a refused Open must leave as it was.
struct Snapshot {
    std::string fileName, caption;
    std::vector<Cube> cubes;
    std::vector<uint32_t> grid;
    int32_t sizeX, sizeY, sizeZ;
    bool editable, save, export1, cubeList, editMode;

    explicit Snapshot(const EditorCore& core)
        : fileName(core.fileName()), caption(core.controls().Caption), cubes(core.cubes().Cubes),
          grid(core.currentSection().Data), sizeX(core.currentSection().Tailer.XSize),
          sizeY(core.currentSection().Tailer.YSize), sizeZ(core.currentSection().Tailer.ZSize),
          editable(core.isEditable()), save(core.controls().command("file.save").Enabled),
          export1(core.controls().menu("menu.export").Enabled),
          cubeList(core.controls().CubeListBox.Enabled),
          editMode(core.controls().command("tools.editMode").Checked) {}

    bool operator==(const Snapshot&) const = default;
};

TEST(BadProjectFiles, eachOpensAsWhatItHoldsOrIsRefusedWithTheEditorUntouched) {
    EditorFixture editor;
    editor.newVoxel(4, 4, 4);
    dragCells(editor.core, 2, 0, 0, 2, 2);
    editor.core.edit().createCubeFromBox();
    const std::string previous = editor.path("previous.svxl");
    editor.dialogs.saveAnswers.push_back(previous);
    editor.core.files().saveAs();
    editor.core.edit().enterEditMode(); // Edit Mode with the cube selected
    ASSERT_TRUE(editor.dialogs.messages.empty());

    for (const badproject::Case& c : badproject::cases()) {
        SCOPED_TRACE(c.name);
        const std::string file = editor.path("case.svxl");
        writeBytes(file, c.bytes);
        const Snapshot before(editor.core);
        editor.dialogs.messages.clear();
        const bool opened = editor.open(file);
        if (std::string(c.name) == "a VXL file") { // a model is imported, whatever its name
            EXPECT_TRUE(opened);
            EXPECT_EQ(editor.core.controls().Caption,
                      "Kvadrel - case.svxl (imported from case.svxl)");
            continue;
        }
        if (!c.opens) {
            EXPECT_FALSE(opened);
            ASSERT_EQ(editor.dialogs.messages.size(), 1u);
            EXPECT_NE(editor.dialogs.messages[0].Text.find(file), std::string::npos)
                << editor.dialogs.messages[0].Text;
            EXPECT_TRUE(Snapshot(editor.core) == before);
            continue;
        }
        ASSERT_TRUE(opened) << editor.dialogs.messages.back().Text;
        const badproject::Project& expected = *c.opens;
        EXPECT_EQ(editor.core.fileName(), file);
        EXPECT_EQ(editor.core.controls().Caption, "Kvadrel - " + file);
        ASSERT_EQ(editor.core.cubes().Cubes.size(), expected.cubes.size());
        for (std::size_t i = 0; i < expected.cubes.size(); ++i)
            EXPECT_EQ(editor.core.cubes().Cubes[i], toCube(expected.cubes[i])) << i;
        EXPECT_EQ(editor.core.currentSection().Tailer.XSize, expected.x);
        EXPECT_EQ(editor.core.currentSection().Tailer.YSize, expected.y);
        EXPECT_EQ(editor.core.currentSection().Tailer.ZSize, expected.z);
        EXPECT_TRUE(editor.core.isEditable());
        // Back to the previous project for the next case.
        ASSERT_TRUE(editor.open(previous));
        editor.core.edit().enterEditMode();
    }
}

} // namespace
