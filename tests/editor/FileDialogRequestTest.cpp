// The file dialogs open in the project's folder, propose its base name for
// the exports and are titled after what they export.

#include "FakeDialogs.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <utility>

namespace {

// Each test gets its own editor, scripted dialogs and temporary folder. The tests run file
// commands and then read dialogs.fileRequests, which the fake fills in call order before it looks
// for a scripted answer, so a cancelled dialog leaves its request there too.
class FileDialogRequests : public ::testing::Test, public EditorFixture {};

TEST_F(FileDialogRequests, exportsProposeTheProjectsBaseNameInItsFolder) {
    const std::string project = path("tank.svxl");
    writeBytes(project, writeProjectFile(CubeList{}, 10, 10, 10));
    ASSERT_TRUE(core.files().openProject(project));

    // No export answer is queued, so these three dialogs are cancelled and only their requests
    // remain to be checked.
    core.files().exportFor(Game::TiberianSun);
    core.files().exportFor(Game::RedAlert2);
    core.files().exportMotionFile();
    dialogs.saveAnswers.push_back(std::nullopt);
    core.files().saveAs();
    dialogs.openAnswers.push_back(std::nullopt);
    core.files().openProject();

    const std::string where = QDir(folder.path()).absolutePath().toStdString();
    struct Expect {
        const char* title;
        const char* proposed;
    };
    // One row per dialog, in the order of the calls above. Opening the project by its path adds no
    // row, because it asks for no file.
    const Expect expected[] = {{"Export for Tiberian Sun", "tank.vxl"},
                               {"Export for Red Alert 2", "tank.vxl"},
                               {"Export Motion File", "tank.hva"},
                               {"", "tank.svxl"}, // Save As: the project's own name
                               {"", ""}};
    // Stops the test on a wrong count, since the loop indexes fileRequests by the rows of
    // expected.
    ASSERT_EQ(dialogs.fileRequests.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(dialogs.fileRequests[i].Title, expected[i].title) << i;
        EXPECT_EQ(dialogs.fileRequests[i].ProposedName, expected[i].proposed) << i;
        EXPECT_EQ(dialogs.fileRequests[i].Folder, where) << i;
    }
}

TEST_F(FileDialogRequests, theMotionFileAloneProposesTheModelJustExported) {
    const std::string project = path("tank.svxl");
    writeBytes(project, writeProjectFile(CubeList{{Cube{0, 0, 0, 2, 3, 4, 40, 1}}}, 10, 10, 10));
    ASSERT_TRUE(core.files().openProject(project));
    ASSERT_TRUE(QDir(folder.path()).mkdir("mod"));
    const std::string mod = QDir(folder.path()).absoluteFilePath("mod").toStdString();
    // Relies on exportAnswers being empty: a leftover answer would be taken here and turn the
    // query into a real export. Each answer queued below is therefore used up by the export that
    // follows it.
    const auto proposal = [&] {
        core.files().exportMotionFile(); // cancelled
        return std::make_pair(dialogs.fileRequests.back().Folder,
                              dialogs.fileRequests.back().ProposedName);
    };
    const std::string where = QDir(folder.path()).absolutePath().toStdString();
    EXPECT_EQ(proposal(), std::make_pair(where, std::string("tank.hva")));

    // Exported, then a cancelled and a failed export: the last file written.
    dialogs.exportAnswers.push_back(mod + "/walker.vxl");
    core.files().exportFor(Game::TiberianSun);
    // Exporting the model also writes the .hva beside the .vxl.
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(mod + "/walker.hva")));
    dialogs.exportAnswers.push_back(std::nullopt);
    core.files().exportFor(Game::RedAlert2);
    // The parent folder is never created, so writing there fails and walker must stay the
    // remembered name.
    dialogs.exportAnswers.push_back(path("no such folder/other.vxl"));
    core.files().exportFor(Game::RedAlert2);
    EXPECT_EQ(proposal(), std::make_pair(mod, std::string("walker.hva")));

    // Another project has exported nothing yet.
    const std::string other = path("other.svxl");
    writeBytes(other, writeProjectFile(CubeList{}, 10, 10, 10));
    ASSERT_TRUE(core.files().openProject(other));
    EXPECT_EQ(proposal(), std::make_pair(where, std::string("other.hva")));
    newVoxel();
    dialogs.exportAnswers.push_back(mod + "/new unit.v2.vxl");
    core.files().exportFor(Game::RedAlert2);
    // Only the last extension is replaced: cutting at the first dot would give "new unit.hva". The
    // folder comes from the export, as this project has none of its own.
    EXPECT_EQ(proposal(), std::make_pair(mod, std::string("new unit.v2.hva")));
}

TEST_F(FileDialogRequests, anUnsavedProjectLeavesFolderAndNameToTheDialog) {
    newVoxel();
    core.files().exportFor(Game::RedAlert2);
    // The New dialog is recorded in newVoxelShownWith, so the export's request is the first one
    // here.
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].Folder, "");
    EXPECT_EQ(dialogs.fileRequests[0].ProposedName, "");
    EXPECT_EQ(dialogs.fileRequests[0].Title, "Export for Red Alert 2");
    // Save As proposes the name the title shows.
    core.files().saveAs();
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].ProposedName, "unnamed.svxl");
    EXPECT_EQ(dialogs.fileRequests[1].Folder, "");
}

} // namespace
