// The editor's side of importing: File > "Import VXL..." with the section
// chooser, the unsaved-changes guard, the project's unwritten name, the
// command line and drops, refusals, the "Imported" normals choice, damaged
// import data, "Pick Cube" and "Go to Cube...".

#include "../model/DamagedVxlCases.h"
#include "FakeDialogs.h"
#include "ImportFixtures.h"

#include "CommandTable.h"
#include "ProjectFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using importfixtures::SectionCells;
using importfixtures::sectionOf;

// Bit 16 marks a cell as used; below it, bits 8 to 15 hold the colour and bits 0 to 7 the normal.
constexpr uint32_t kUsed = 0x10000;

// Nothing is masked, so both arguments must lie within 0 to 255: a normal of 256 would run into
// the colour. cell(40, 5) gives 0x12805.
uint32_t cell(int colour, int normal) {
    return kUsed | uint32_t(colour) << 8 | uint32_t(normal);
}

// A body of two colours with a notch, and a thin turret whose name has a
// space, each with hand-set normals.
std::vector<SectionCells> tankSections() {
    // x is the outermost index and z the fastest, so (1, 2, 3) is at (1 * 6 + 2) * 4 + 3 = 35.
    // builtColours and exportedNormals walk a section in the same order, which lets the tests
    // compare flat lists.
    std::vector<uint32_t> body(8 * 6 * 4, 0);
    // The notch leaves out x 6 and 7 at z 2 and 3 for all six y, 24 of the 192 cells. The
    // remainder keeps normals within 0 to 35, and cells next to each other along an axis get
    // different ones.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y)
            for (int z = 0; z < 4; ++z)
                if (!(x > 5 && z > 1))
                    body[(std::size_t(x) * 6 + y) * 4 + z] =
                        cell(z < 2 ? 40 : 70, (x * 7 + y * 3 + z) % 36);
    std::vector<uint32_t> turret(3 * 3 * 5, 0);
    for (int z = 0; z < 5; ++z)
        turret[(std::size_t(1) * 3 + 1) * 5 + z] = cell(17, 2 + z);
    // This cell shares no face with the column at x 1, y 1 and has its own colour, so the section
    // is neither one colour nor one plain bar.
    turret[0] = cell(90, 30);
    return {sectionOf("BODY", 8, 6, 4, body), sectionOf("TUR RET", 3, 3, 5, turret)};
}

struct ImportFixture : EditorFixture {
    // path() belongs to the base class, which is constructed before this member. The constructor
    // body then writes the file, so each test starts with it on disk.
    std::string vxl = path("htnk.vxl");
    ImportFixture() { writeBytes(vxl, importfixtures::vxlBytes(tankSections())); }

    // The built section's used cells as [x][y][z] values (colour, used bit).
    std::vector<uint32_t> builtColours() const {
        // The mask drops the normal byte: 0x12805 becomes 0x12800.
        const VoxelSection& s = core.currentSection();
        std::vector<uint32_t> out;
        for (int x = 0; x < s.gridX(); ++x)
            for (int y = 0; y < s.gridY(); ++y)
                for (int z = 0; z < s.gridZ(); ++z)
                    out.push_back(s.cell(x, y, z) & 0x1FF00);
        return out;
    }
};

// The expected side for builtColours. Unused cells stay in the list as 0, so a comparison covers
// the shape as well as the colours.
std::vector<uint32_t> coloursOf(const SectionCells& s) {
    std::vector<uint32_t> out;
    for (uint32_t c : s.cells)
        out.push_back(c & 0x1FF00);
    return out;
}

TEST(EditorImport, theChosenSectionOpensExactlyUnderTheFilesNameWithoutBeingWritten) {
    ImportFixture f;
    // The fake dialogs answer from lists filled beforehand, so both answers are queued before
    // importVxl runs. Section answer 1 counts from 0 and means TUR RET.
    f.dialogs.openAnswers.push_back(f.vxl);
    f.dialogs.sectionAnswers.push_back(1);
    f.core.files().importVxl();

    ASSERT_EQ(f.dialogs.sectionsShown.size(), 1u);
    const std::vector<VxlSectionSummary>& listed = f.dialogs.sectionsShown.front();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].Name, "BODY");
    // 192 cells less the 24 of the notch: 168.
    EXPECT_EQ(listed[0].UsedCells, 8u * 6 * 4 - 2 * 6 * 2);
    EXPECT_EQ(listed[1].Name, "TUR RET");
    EXPECT_EQ(listed[1].SizeZ, 5);
    // Five cells in the column and the one in the corner.
    EXPECT_EQ(listed[1].UsedCells, 6u);
    EXPECT_TRUE(f.dialogs.messages.empty());

    EXPECT_TRUE(f.core.isEditable());
    EXPECT_EQ(f.core.fileName(), "htnk.svxl");
    EXPECT_EQ(f.core.controls().Caption, "Kvadrel - htnk.svxl (imported from htnk.vxl)");
    EXPECT_EQ(f.builtColours(), coloursOf(tankSections()[1]));
    // The project has a name at this point but no file, and still it does not count as changed.
    EXPECT_FALSE(f.core.files().hasUnsavedChanges());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(f.path("htnk.svxl"))));
    EXPECT_TRUE(f.core.controls().command("file.export.importedNormals").Visible);
    EXPECT_TRUE(f.core.controls().command("file.export.importedNormals").Checked);

    // Save asks for a name in the VXL's folder, offering the title; a
    // project file of that name in the current folder is never touched.
    f.dialogs.saveAnswers.push_back(f.path("htnk.svxl"));
    ASSERT_TRUE(f.core.files().save());
    const FileDialogRequest& asked = f.dialogs.fileRequests.back();
    EXPECT_EQ(asked.ProposedName, "htnk.svxl");
    EXPECT_EQ(asked.Folder, QFileInfo(QString::fromStdString(f.vxl)).absolutePath().toStdString());
    ProjectFileContents saved;
    std::string error;
    // The file is read back from disk, which shows that the import data was written and holds the
    // chosen section alone.
    const std::vector<uint8_t> bytes = readBytes(f.path("htnk.svxl"));
    ASSERT_TRUE(readProjectFile(bytes.data(), bytes.size(), saved, error)) << error;
    ASSERT_EQ(saved.Imported.size(), 1u);
    EXPECT_EQ(saved.Imported.front().name(), "TUR RET");
    // The full path has now replaced the bare name from the import.
    EXPECT_EQ(f.core.fileName(), f.path("htnk.svxl"));
}

TEST(EditorImport, whatIsNotImportedChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(ImportFixture&)> act;
        // Whether the case has to end in a message box: a cancel is silent, a refusal is not.
        bool message;
    } cases[] = {
        {"the chooser cancelled",
         [](ImportFixture& f) {
             f.dialogs.openAnswers.push_back(f.vxl);
             f.dialogs.sectionAnswers.push_back(std::nullopt);
             f.core.files().importVxl();
         },
         false},
        {"the file dialog cancelled", [](ImportFixture& f) { f.core.files().importVxl(); }, false},
        {"a file the reader refuses",
         [](ImportFixture& f) {
             std::vector<uint8_t> bytes = readBytes(f.vxl);
             // Half of the file keeps its beginning, so it is the reader that has to notice the
             // missing rest.
             bytes.resize(bytes.size() / 2);
             writeBytes(f.path("cut.vxl"), bytes);
             EXPECT_FALSE(f.core.files().importVxl(f.path("cut.vxl")));
         },
         true},
        {"a missing file",
         [](ImportFixture& f) { EXPECT_FALSE(f.core.files().importVxl(f.path("gone.vxl"))); },
         true},
        {"Cancel on unsaved changes",
         [](ImportFixture& f) {
             // Deleting one of the two cubes gives the guard a real change to ask about. The count
             // of questions asked then shows that the import stopped at that guard.
             f.core.edit().enterEditMode();
             f.core.edit().deleteSelectedCube();
             f.dialogs.saveChangesAnswers.push_back(SaveChangesAnswer::Cancel);
             EXPECT_FALSE(f.core.files().importVxl(f.vxl));
             EXPECT_EQ(f.dialogs.saveChangesAsked.size(), 1u);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps queued answers and messages from reaching the next
        // one.
        ImportFixture f;
        ASSERT_TRUE(
            f.openCubes({Cube{0, 0, 0, 2, 2, 2, 40, 1, {}}, Cube{1, 1, 1, 3, 3, 3, 9, 1, {}}}));
        // In this case the deletion must survive the cancelled import: one cube is left and the
        // project is still unsaved. The other cases keep both cubes and have nothing to save.
        const bool unsaved = std::string(c.name) == "Cancel on unsaved changes";
        c.act(f);
        EXPECT_EQ(f.dialogs.messages.empty(), !c.message);
        EXPECT_FALSE(f.core.project().sections().isImported());
        EXPECT_EQ(f.core.fileName(), f.path("cubes.svxl"));
        EXPECT_EQ(f.core.cubes().Cubes.size(), unsaved ? 1u : 2u);
        EXPECT_EQ(f.core.files().hasUnsavedChanges(), unsaved);
    }
}

TEST(EditorImport, theCommandLineAndADropImportAVxlFile) {
    {
        ImportFixture f;
        // This call hands over the path; the import itself happens in openStartupProject.
        f.core.files().setStartupProject(f.vxl);
        ASSERT_TRUE(f.core.files().openStartupProject());
        EXPECT_EQ(f.core.fileName(), "htnk.svxl");
        EXPECT_EQ(f.builtColours(), coloursOf(tankSections()[0])); // the first by default
    }
    ImportFixture f;
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(f.vxl))});
    ASSERT_TRUE(f.core.files().acceptsDrop(drop));
    // A drop goes through the section chooser too, so this answer picks the turret where the
    // command line case above got the body.
    f.dialogs.sectionAnswers.push_back(1);
    ASSERT_TRUE(f.core.files().dropProject(drop));
    EXPECT_EQ(f.builtColours(), coloursOf(tankSections()[1]));
}

TEST(EditorImport, aFileThatIsNoModelIsAWarningNamingIt) {
    ImportFixture f;
    ASSERT_TRUE(f.openCubes({Cube{0, 0, 0, 2, 2, 2, 40, 1, {}}}));
    const std::string file = f.path("unit.vxl");
    // Each pair holds the bytes of a file and the exact message expected for it. Cases without a
    // fault are left out, since every file here has to be refused.
    std::vector<std::pair<std::vector<uint8_t>, std::string>> cases;
    for (const damagedvxl::Case& c : damagedvxl::cases())
        if (c.fault != VxlFileFault::None)
            cases.emplace_back(c.bytes,
                               // Told by its first bytes, a .vox file is read as MagicaVoxel's.
                               c.bytes.size() >= 4 && std::equal(c.bytes.begin(), c.bytes.begin() + 4, "VOX ")
                                   ? file + " is not a MagicaVoxel model (its first chunk is \"SSSS\", not MAIN)."
                                   : vxlFileRefusal(file, c.fault) + ".");
    // A sound header over a body the reader refuses (a span's closing count).
    std::vector<uint8_t> badSpan = damagedvxl::templateBytes();
    badSpan[1630 + 10] = 7; // the first run says 4 voxels, closes with 7
    // Here the message has two parts: the general refusal, then the reader's own reason in
    // brackets.
    cases.emplace_back(badSpan, vxlFileRefusal(file, VxlFileFault::NotAModel) +
                                    " (Could not read Voxel Section Tailer[1]).");
    for (const auto& [bytes, text] : cases) {
        // Every round overwrites the same path, so the messages name one file and differ by the
        // fault. Clearing the list afterwards makes the count below that of this round.
        writeBytes(file, bytes);
        f.dialogs.messages.clear();
        EXPECT_FALSE(f.core.files().importVxl(file));
        ASSERT_EQ(f.dialogs.messages.size(), 1u) << text;
        EXPECT_EQ(f.dialogs.messages[0].Text, text);
        EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::Warning) << text;
        EXPECT_EQ(f.dialogs.messages[0].Caption, "Kvadrel");
        EXPECT_EQ(f.dialogs.messages[0].Buttons, MessageButtons::Ok) << text;
        EXPECT_EQ(f.core.fileName(), f.path("cubes.svxl"));
        EXPECT_FALSE(f.core.project().sections().isImported());
    }
}

TEST(EditorImport, aDroppedFolderIsAnsweredWithAMessage) {
    ImportFixture f;
    ASSERT_TRUE(f.openCubes({Cube{0, 0, 0, 2, 2, 2, 40, 1, {}}}));
    // One folder is named like a model and the other has no ending, so the answer cannot depend on
    // the name.
    for (const char* name : {"x.vxl", "models"}) {
        const std::string folder = f.path(name);
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        QMimeData drop;
        drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder))});
        // The drop is accepted at first so that dropProject gets to run and can explain the
        // refusal in a message.
        EXPECT_TRUE(f.core.files().acceptsDrop(drop)) << name;
        f.dialogs.messages.clear();
        EXPECT_FALSE(f.core.files().dropProject(drop)) << name;
        ASSERT_EQ(f.dialogs.messages.size(), 1u) << name;
        // rfind with position 0 can match at the very start and nowhere else, so this checks how
        // the text begins and leaves the rest of the wording open.
        EXPECT_EQ(f.dialogs.messages[0].Text.rfind(folder + " is a folder.", 0), 0u);
        EXPECT_EQ(f.dialogs.messages[0].Icon, MessageIcon::Warning);
        EXPECT_EQ(f.core.fileName(), f.path("cubes.svxl"));
    }
}

// The normal bytes of every used cell of the exported file's first section.
std::vector<uint8_t> exportedNormals(const std::string& path) {
    VxlModel document;
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a function
    // with a result does not allow.
    EXPECT_TRUE(document.loadFromFile(path).ok());
    std::vector<uint8_t> normals;
    const VoxelSection& s = *document.Sections.front();
    // Unused cells are skipped, and the cast to uint8_t keeps the lowest byte, the normal: 0x12805
    // gives 5.
    for (int x = 0; x < s.gridX(); ++x)
        for (int y = 0; y < s.gridY(); ++y)
            for (int z = 0; z < s.gridZ(); ++z)
                if (s.cell(x, y, z) & kUsed)
                    normals.push_back(uint8_t(s.cell(x, y, z)));
    return normals;
}

TEST(EditorImport, exportsKeepImportedNormalsUntilTheChoiceIsTurnedOff) {
    ImportFixture f;
    ASSERT_TRUE(f.core.files().importVxl(f.vxl));
    std::vector<uint8_t> imported;
    const std::vector<SectionCells> sections = tankSections();
    // No section answer was queued, so the import took the first section. Its used cells are
    // collected in storage order, the order exportedNormals returns.
    for (uint32_t c : sections[0].cells)
        if (c & kUsed)
            imported.push_back(uint8_t(c));
    ASSERT_TRUE(f.core.files().exportFor(Game::RedAlert2, f.path("kept.vxl")));
    EXPECT_EQ(exportedNormals(f.path("kept.vxl")), imported);

    // Off, with Compute Normals off: every normal 0, as for any project.
    f.core.colours().setImportedNormals(false);
    EXPECT_FALSE(f.core.colours().importedNormals());
    ASSERT_TRUE(f.core.files().exportFor(Game::RedAlert2, f.path("zero.vxl")));
    // The count stays at 168: turning the choice off clears the values but keeps the cells.
    EXPECT_EQ(exportedNormals(f.path("zero.vxl")), std::vector<uint8_t>(imported.size(), 0));
}

TEST(EditorImport, damagedImportDataOpensTheCubesWithAMessageAndWritesNothing) {
    ImportFixture f;
    ASSERT_TRUE(f.core.files().importVxl(f.vxl));
    f.dialogs.saveAnswers.push_back(f.path("tank.svxl"));
    ASSERT_TRUE(f.core.files().saveAs());
    std::vector<uint8_t> bytes = readBytes(f.path("tank.svxl"));
    // The import data cut short (the imported file's block after it goes too).
    const std::string tag = "KVFI";
    const auto block = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    // Without the tag, the cut below would take just the last five bytes of the file and damage
    // some other part.
    ASSERT_NE(block, bytes.end());
    // With the tag at byte 1000, 995 bytes would remain: the tagged block is gone, and so are the
    // last five bytes of the data before it.
    bytes.resize(std::size_t(block - bytes.begin()) - 5);
    writeBytes(f.path("tank.svxl"), bytes);
    // Counted before openProject replaces the list, to show that the cubes survive the damage.
    const std::size_t cubes = f.core.cubes().Cubes.size();

    ASSERT_TRUE(f.core.files().openProject(f.path("tank.svxl")));
    // The messages were not cleared before, so this also shows that the import and the save raised
    // none.
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_NE(f.dialogs.messages[0].Text.find("dropped"), std::string::npos);
    EXPECT_EQ(f.core.cubes().Cubes.size(), cubes);
    EXPECT_FALSE(f.core.project().sections().isImported());
    EXPECT_FALSE(f.core.controls().command("file.export.importedNormals").Visible);
    // The bytes on disk are still the damaged ones: opening drops the import data in memory and
    // leaves the file alone.
    EXPECT_EQ(readBytes(f.path("tank.svxl")), bytes);
}

} // namespace
