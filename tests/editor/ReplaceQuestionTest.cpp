// Every save and export dialog asks before its choice replaces a file, and
// says so when the file is the one the project was imported from.

#include "FakeDialogs.h"
#include "ImportFixtures.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The tests use it as a whole project of one cube, which is why the last test can count cubes to
// tell which project a file holds.
const Cube kRedBox{1, 1, 1, 4, 4, 4, 16, 1, {0, 0}};

// Builds the question shared by the writes that land on the imported file, so a case spells out
// just the effect. The motion file has a different opening sentence and is therefore written in
// full in its case.
std::string replacedBy(const std::string& name, const std::string& effect) {
    return name + " is the file this project was imported from; " + effect +
           ". Do you want to replace it?";
}

TEST(ReplaceQuestion, textsForEveryWrite) {
    struct Case {
        WrittenFile Written;
        // Read from the cases below, the values are the chosen name, whether that file exists, the
        // name of a motion file that would be replaced too, whether the target is the imported
        // file, and whether the export keeps that file's kind of normals. The last one turns
        // "changes its normals" into "rewrites it from the project's cubes".
        ReplacedFiles Files;
        std::string Text;
    };
    // An empty text means there is nothing to ask, as for tank.svxl that does not exist yet. The
    // two files are judged apart: in the last case out.vxl is new but out.hva is there, so the
    // question names the motion file alone and says "it", while the case before it says "them".
    const Case cases[] = {
        {WrittenFile::Project, {"tank.svxl", false, "", false, false}, ""},
        {WrittenFile::Project, {"tank.svxl", true, "", false, false},
         "tank.svxl already exists. Do you want to replace it?"},
        {WrittenFile::RedAlert2, {"cc.vxl", true, "", true, false},
         replacedBy("cc.vxl", "replacing it with the Red Alert 2 export changes its normals")},
        {WrittenFile::TiberianSun, {"cc.vxl", true, "", true, false},
         replacedBy("cc.vxl", "replacing it with the Tiberian Sun export changes its normals")},
        {WrittenFile::TiberianSun, {"cc.vxl", true, "", true, true},
         replacedBy("cc.vxl",
                    "replacing it with the Tiberian Sun export rewrites it from the project's "
                    "cubes")},
        {WrittenFile::MagicaVoxel, {"robo.vox", true, "", true, false},
         replacedBy("robo.vox", "replacing it with the MagicaVoxel export changes its colours to "
                                "the nearest colours of the palette in use")},
        {WrittenFile::Motion, {"cc.hva", true, "", true, false},
         "cc.hva is the motion file this project was imported with; replacing it with the motion "
         "file export writes the project's frames over it. Do you want to replace it?"},
        {WrittenFile::Project, {"cc.vxl", true, "", true, false},
         replacedBy("cc.vxl", "replacing it with the project file leaves a Kvadrel project "
                              "there, which the games cannot load")},
        {WrittenFile::RedAlert2, {"out.vxl", true, "out.hva", false, false},
         "out.vxl already exists. The export also replaces its motion file out.hva. Do you want "
         "to replace them?"},
        {WrittenFile::RedAlert2, {"out.vxl", false, "out.hva", false, false},
         "The motion file out.hva already exists. Do you want to replace it?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceQuestion(c.Written, c.Files), c.Text);
}

struct ReplaceFixture : EditorFixture {
    // Queues the path the export dialog will answer with and then runs the export, so replace
    // answers have to be queued before this call. The result is a word instead of a bool to make a
    // failed comparison readable.
    std::string exportTo(Game game, const std::string& name) {
        dialogs.exportAnswers.push_back(path(name));
        return core.files().exportFor(game) ? "written" : "not written";
    }
};

TEST(ReplaceQuestion, anExportAsksOnlyWhenItWouldReplaceAndCancelGoesBackToTheDialog) {
    ReplaceFixture f;
    ASSERT_TRUE(f.openCubes({kRedBox}));
    // Neither out.vxl nor out.hva exists yet, so nothing is asked. This export leaves both behind,
    // which is why the next question mentions the motion file.
    EXPECT_EQ(f.exportTo(Game::RedAlert2, "out.vxl"), "written");
    EXPECT_TRUE(f.dialogs.replaceAsked.empty());
    const std::vector<uint8_t> first = readBytes(f.path("out.vxl"));

    // Not replaced: the dialog comes back on the same name; cancelling it
    // writes nothing.
    f.dialogs.replaceAnswers.push_back(false);
    // One refusal is queued and no second dialog answer, so the dialog that comes back counts as
    // cancelled and the export reports false.
    EXPECT_EQ(f.exportTo(Game::TiberianSun, "out.vxl"), "not written");
    ASSERT_EQ(f.dialogs.replaceAsked.size(), 1u);
    EXPECT_EQ(f.dialogs.replaceAsked[0], "out.vxl already exists. The export also replaces its "
                                         "motion file out.hva. Do you want to replace them?");
    EXPECT_EQ(f.dialogs.fileRequests.back().ProposedName, "out.vxl");
    // Compared as QFileInfo and not as text, so that two spellings of the same folder still count
    // as equal.
    EXPECT_EQ(QFileInfo(QString::fromStdString(f.dialogs.fileRequests.back().Folder)),
              QFileInfo(f.folder.path()));
    EXPECT_EQ(readBytes(f.path("out.vxl")), first);

    // Not replaced, then another name in the dialog that comes back.
    f.dialogs.replaceAnswers.push_back(false);
    f.dialogs.exportAnswers.push_back(f.path("other.vxl"));
    EXPECT_EQ(f.exportTo(Game::TiberianSun, "out.vxl"), "written");
    EXPECT_EQ(readBytes(f.path("out.vxl")), first);
    // A VXL file ends with the tailer of its last section, and the last byte of that tailer is the
    // normals type. With one section, the last byte of the file tells which game it was exported
    // for.
    EXPECT_EQ(readBytes(f.path("other.vxl")).back(), kNormalsTypeTiberianSun);

    // Replaced.
    f.dialogs.replaceAnswers.push_back(true);
    EXPECT_EQ(f.exportTo(Game::TiberianSun, "out.vxl"), "written");
    // The cubes are unchanged since the first export; the files must differ because the normals
    // type does.
    EXPECT_NE(readBytes(f.path("out.vxl")), first);
}

TEST(ReplaceQuestion, exportsOntoTheImportedFileSaySo) {
    ReplaceFixture f;
    // Each cell is a used flag, a colour and a normal: 0x11002 is colour 16 with normal 2, and
    // 0x11103 is colour 17 with normal 3.
    importfixtures::SectionCells body =
        importfixtures::sectionOf("body", 2, 1, 1, {0x11002u, 0x11103u});
    // Set to Tiberian Sun so that the two exports below get different texts: the Red Alert 2 one
    // changes the normals, the Tiberian Sun one keeps their type and is said to rewrite the cubes.
    body.normalsType = kNormalsTypeTiberianSun;
    writeBytes(f.path("cc.vxl"), importfixtures::vxlBytes({body}));
    ASSERT_TRUE(f.core.files().importVxl(f.path("cc.vxl")));
    const std::vector<uint8_t> source = readBytes(f.path("cc.vxl"));

    f.dialogs.replaceAnswers = {false, false};
    EXPECT_EQ(f.exportTo(Game::RedAlert2, "cc.vxl"), "not written");
    EXPECT_EQ(f.exportTo(Game::TiberianSun, "cc.vxl"), "not written");
    ASSERT_EQ(f.dialogs.replaceAsked.size(), 2u);
    EXPECT_EQ(f.dialogs.replaceAsked[0],
              replacedBy("cc.vxl", "replacing it with the Red Alert 2 export changes its normals"));
    EXPECT_EQ(f.dialogs.replaceAsked[1],
              replacedBy("cc.vxl", "replacing it with the Tiberian Sun export rewrites it from "
                                   "the project's cubes"));
    EXPECT_EQ(readBytes(f.path("cc.vxl")), source);

    // The motion file beside it: written by the first export that goes on,
    // then asked about as the imported one's.
    f.dialogs.exportAnswers.push_back(f.path("cc.hva"));
    // The first motion export finds no cc.hva and asks nothing, so this refusal stays queued for
    // the second one.
    f.dialogs.replaceAnswers.push_back(false);
    EXPECT_TRUE(f.core.files().exportMotionFile());
    f.dialogs.exportAnswers.push_back(f.path("cc.hva"));
    EXPECT_FALSE(f.core.files().exportMotionFile());
    EXPECT_EQ(f.dialogs.replaceAsked.back(),
              "cc.hva is the motion file this project was imported with; replacing it with the "
              "motion file export writes the project's frames over it. Do you want to replace "
              "it?");

    // Another project is no longer an import of cc.vxl.
    ASSERT_TRUE(f.openCubes({kRedBox}));
    f.dialogs.replaceAnswers.push_back(false);
    // cc.hva is still there from the motion export above, so the ordinary question names both
    // files.
    EXPECT_EQ(f.exportTo(Game::RedAlert2, "cc.vxl"), "not written");
    EXPECT_EQ(f.dialogs.replaceAsked.back(), "cc.vxl already exists. The export also replaces its "
                                             "motion file cc.hva. Do you want to replace them?");
}

TEST(ReplaceQuestion, saveAsAndTheMagicaVoxelExportAsk) {
    ReplaceFixture f;
    ASSERT_TRUE(f.openCubes({kRedBox}));
    ASSERT_TRUE(f.core.files().exportVox(f.path("robo.vox")));
    // Importing the file just exported makes robo.vox the source of this project, which the
    // question below depends on.
    ASSERT_TRUE(f.core.files().importVxl(f.path("robo.vox")));
    const std::vector<uint8_t> vox = readBytes(f.path("robo.vox"));

    f.dialogs.exportAnswers.push_back(f.path("robo.vox"));
    f.dialogs.replaceAnswers.push_back(false);
    EXPECT_FALSE(f.core.files().exportVox());
    EXPECT_EQ(f.dialogs.replaceAsked.back(),
              replacedBy("robo.vox", "replacing it with the MagicaVoxel export changes its "
                                     "colours to the nearest colours of the palette in use"));
    EXPECT_EQ(readBytes(f.path("robo.vox")), vox);

    // Save As onto an existing project: not replaced, then replaced.
    writeBytes(f.path("kept.svxl"), writeProjectFile(CubeList{}, 5, 5, 5));
    f.dialogs.saveAnswers = {f.path("kept.svxl"), f.path("kept.svxl")};
    f.dialogs.replaceAnswers = {false, true};
    EXPECT_TRUE(f.core.files().saveAs());
    // One question came from the MagicaVoxel export and two from Save As: the refusal brings the
    // dialog back, and its second answer is then accepted.
    EXPECT_EQ(f.dialogs.replaceAsked.size(), 3u);
    EXPECT_EQ(f.dialogs.replaceAsked.back(), "kept.svxl already exists. Do you want to replace it?");
    EXPECT_EQ(f.core.fileName(), f.path("kept.svxl"));
    // kept.svxl was written with no cubes, so finding one shows that the project really replaced
    // it.
    EXPECT_EQ(readProject(readBytes(f.path("kept.svxl")), "kept.svxl").Project.Cubes.size(), 1u);
}

} // namespace
