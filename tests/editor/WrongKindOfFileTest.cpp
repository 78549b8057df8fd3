// A model given where a project is expected: File > Open, the command line
// and a drop tell a VXL or MagicaVoxel file by its first bytes, whatever its
// name, and import it; and every refusal of a file reads alike.

#include "FakeDialogs.h"
#include "ImportFixtures.h"
#include "VoxBytes.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// One 2 x 2 x 2 section with one used cell of colour 40.
std::vector<uint8_t> oneCellVxl() {
    std::vector<uint32_t> cells(8, 0);
    // Index 7 is cell (1, 1, 1), as (1 * 2 + 1) * 2 + 1 = 7. The shift binds before the ors,
    // giving 0x12803.
    cells[7] = 0x10000 | 40 << 8 | 3;
    return importfixtures::vxlBytes({importfixtures::sectionOf("HULL", 2, 2, 2, cells)});
}

// The grid is 3 wide where the VXL one is 2, so the width after an import shows which model was
// read.
voxbytes::Bytes oneVoxelVox() {
    return voxbytes::file(150, voxbytes::model(3, 3, 3, {{1, 1, 1, 4}}));
}

struct WrongKindFixture : EditorFixture {
    void expectImported(const std::string& from, const std::string& project, int sizeX) {
        EXPECT_TRUE(core.isEditable());
        EXPECT_EQ(core.fileName(), project);
        // A project imported from cc.dat reads "Kvadrel - cc.svxl (imported from cc.dat)".
        EXPECT_EQ(core.controls().Caption,
                  "Kvadrel - " + project + " (imported from " + from + ")");
        EXPECT_EQ(core.currentSection().gridX(), sizeX);
        EXPECT_FALSE(core.files().hasUnsavedChanges());
    }
};

TEST(WrongKindOfFile, openTheCommandLineAndADropImportAModelWhateverItsName) {
    {
        WrongKindFixture f;
        writeBytes(f.path("cc.dat"), oneCellVxl());
        // The answer must be queued before openProject asks for a file.
        f.dialogs.openAnswers.push_back(f.path("cc.dat"));
        ASSERT_TRUE(f.core.files().openProject());
        f.expectImported("cc.dat", "cc.svxl", 2);
        // The shift comes first, then the mask: 0x12803 >> 8 is 0x128, the used bit (now 0x100)
        // with colour 40. The normal is left out.
        EXPECT_EQ(f.core.currentSection().cell(1, 1, 1) >> 8 & 0x1FF, 0x100u | 40);
    }
    {
        WrongKindFixture f;
        // The name claims a project while the bytes are a MagicaVoxel model, so only the content
        // can decide.
        writeBytes(f.path("robo.svxl"), oneVoxelVox());
        f.core.files().setStartupProject(f.path("robo.svxl"));
        ASSERT_TRUE(f.core.files().openStartupProject());
        f.expectImported("robo.svxl", "robo.svxl", 3);
    }
    {
        WrongKindFixture f;
        writeBytes(f.path("unit.bin"), oneCellVxl());
        QMimeData drop;
        drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.path("unit.bin")))});
        ASSERT_TRUE(f.core.files().acceptsDrop(drop));
        ASSERT_TRUE(f.core.files().dropProject(drop));
        f.expectImported("unit.bin", "unit.svxl", 2);

        // A file of another name that is no model is not taken.
        writeBytes(f.path("notes.txt"), {'h', 'i', '\n'});
        // setUrls replaces the earlier list, so the drop now holds the text file alone.
        drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.path("notes.txt")))});
        EXPECT_FALSE(f.core.files().acceptsDrop(drop));
    }
    // Saved, the title is the project's own again.
    WrongKindFixture f;
    writeBytes(f.path("cc.vxl"), oneCellVxl());
    ASSERT_TRUE(f.core.files().importVxl(f.path("cc.vxl")));
    f.dialogs.saveAnswers.push_back(f.path("mine.svxl"));
    ASSERT_TRUE(f.core.files().saveAs());
    EXPECT_EQ(f.core.controls().Caption, "Kvadrel - " + f.path("mine.svxl"));
}

TEST(WrongKindOfFile, everyRefusalOfAFileIsAWarningThatNamesTheFileFirst) {
    std::vector<uint8_t> cutVxl = oneCellVxl();
    // The 92-byte tailer ends the file, so taking off 30 bytes cuts into it and leaves the headers
    // whole.
    cutVxl.resize(cutVxl.size() - 30);
    voxbytes::Bytes cutVox = oneVoxelVox();
    cutVox.resize(cutVox.size() - 3);
    // The first four bytes, low byte first, are the 5 that the refusal quotes.
    const std::vector<uint8_t> shortProject{5, 0, 0, 0, 10, 10, 10};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string said; // after the path
        bool viaImport;
    } cases[] = {
        {"cut.vxl", cutVxl, " is cut short.", true},
        {"cut.vox", cutVox, " is not a MagicaVoxel model (", true},
        {"text.vxl", {'h', 'i', '\n'}, " is not a Tiberian Sun or Red Alert 2 voxel model.", true},
        {"short.svxl", shortProject,
         " is not a Kvadrel project (the file holds fewer cubes than the 5 it announces).", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WrongKindFixture f;
        // A project is open beforehand, so the checks at the end can show that a refusal leaves
        // its name and its one cube as they were.
        ASSERT_TRUE(f.openCubes({Cube{0, 0, 0, 2, 2, 2, 40, 1, {}}}));
        writeBytes(f.path(c.name), c.bytes);
        EXPECT_FALSE(c.viaImport ? f.core.files().importVxl(f.path(c.name))
                                 : f.core.files().openProject(f.path(c.name)));
        // Exactly one message is expected; the assert also stops the test before an empty list is
        // indexed.
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        const MessageBoxRequest& message = f.dialogs.messages[0];
        EXPECT_EQ(message.Icon, MessageIcon::Warning);
        EXPECT_EQ(message.Caption, "Kvadrel");
        // rfind from position 0 can match only at the start, so this is a "begins with" test. What
        // follows is free, such as the reason in brackets for cut.vox, but the text must end with
        // a full stop.
        EXPECT_EQ(message.Text.rfind(f.path(c.name) + c.said, 0), 0u) << message.Text;
        EXPECT_EQ(message.Text.back(), '.');
        EXPECT_EQ(f.core.fileName(), f.path("cubes.svxl"));
        EXPECT_EQ(f.core.cubes().Cubes.size(), 1u);
    }
}

} // namespace
