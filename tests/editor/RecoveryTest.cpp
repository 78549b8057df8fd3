// Recovery after a crash: the copy kept while the project has unsaved
// changes, removed when it is saved or replaced; copies left behind offered
// at the next start and restored section for section and cube for cube;
// two editors side by side; a damaged copy set aside.

#include "FakeDialogs.h"
#include "RecoveryFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Both cubes lie on the main diagonal of the grid and share cells 2 to 3 on each axis, so their
// order in the list matters.
const Cube kFirst{0, 0, 0, 3, 3, 3, 16, 1, {0, 0}};
const Cube kSecond{2, 2, 2, 9, 9, 9, 40, 1, {0, 0}};

// An editor keeping its recovery copies in the folder given.
struct KeepingEditor : EditorFixture {
    // With the default of two zero times no test has to wait. The timing test passes {2s, 30s}:
    // the first is the delay after a change, the second the interval since the last copy. EXPECT
    // is used because a constructor can't return early as ASSERT does.
    explicit KeepingEditor(const QString& copies, RecoveryTiming timing = {0ms, 0ms}) {
        EXPECT_TRUE(core.recovery().keepCopies(copies.toStdString(), timing));
    }
    std::string copy() const { return core.recovery().copies().path(); }
    // Waits for outstanding work on the copy before looking at the disk; without the wait the
    // answer could describe the state before the last copy or removal.
    bool hasCopy() {
        core.recovery().copies().wait();
        return QFileInfo::exists(QString::fromStdString(copy()));
    }
    // A box drawn over cells (1, 1)..(4, 6) of the view along Z, made a cube.
    void drawCube() {
        dragCells(core, 2, 1, 1, 4, 6);
        core.edit().createCubeFromBox();
    }
};

// A copy as an editor that is gone left it: its own name, no lock held.
std::string leaveBehind(const std::string& copy, const QString& folder, const char* name) {
    // Call this while the editor is still alive and after hasCopy(), since a clean exit deletes
    // the editor's own file. QFile::copy() doesn't overwrite, so the name must not be in use in
    // the folder.
    const QString left = QDir(folder).filePath(QString::fromLatin1(name));
    EXPECT_TRUE(QFile::copy(QString::fromStdString(copy), left));
    return left.toStdString();
}

TEST(Recovery, aCopyIsDueAfterAChangeAndAtMostOnceAnInterval) {
    QTemporaryDir state;
    KeepingEditor e(state.path(), {2s, 30s});
    ASSERT_TRUE(e.openCubes({kFirst}));
    // Opening a project is no change, so nothing is scheduled yet.
    EXPECT_FALSE(e.core.recovery().due());
    // Read before the edit, so that the due time can be held between two clock readings: at least
    // before + 2s, and at most 2s after the moment of the check.
    const auto before = std::chrono::steady_clock::now();
    e.drawCube();
    ASSERT_TRUE(e.core.recovery().due());
    EXPECT_GE(*e.core.recovery().due(), before + 2s);
    EXPECT_LE(*e.core.recovery().due(), std::chrono::steady_clock::now() + 2s);

    // Pointer moves and repaints change nothing: no copy is made of them.
    e.core.recovery().takeCopy();
    EXPECT_TRUE(e.hasCopy());
    e.core.pointer().pointerMoved(2, 5, 5);
    EXPECT_FALSE(e.core.recovery().due());

    // The next change waits for the interval since the last copy.
    const auto copied = std::chrono::steady_clock::now();
    e.drawCube();
    ASSERT_TRUE(e.core.recovery().due());
    // The clock was read a little after the copy was taken, so the due time falls slightly short
    // of copied + 30s; one second of slack allows for that.
    EXPECT_GE(*e.core.recovery().due(), copied + 29s);
}

TEST(Recovery, theCopyHoldsTheUnsavedWorkAndSavingNewOrOpenRemovesIt) {
    QTemporaryDir state;
    KeepingEditor e(state.path());
    ASSERT_TRUE(e.openCubes({kFirst}));
    e.core.recovery().takeCopy();
    EXPECT_FALSE(e.hasCopy()) << "nothing unsaved, nothing kept";

    e.drawCube();
    e.core.recovery().takeCopy();
    ASSERT_TRUE(e.hasCopy());
    // The copy lies directly in the folder given to keepCopies(), not beside the project.
    EXPECT_EQ(QFileInfo(QString::fromStdString(e.copy())).absolutePath(),
              QFileInfo(state.path()).absoluteFilePath());
    // The header names the project's path although no file was ever written there, as the check
    // further down shows.
    const RecoveryContents read = readRecoveryFile(readBytes(e.copy()));
    EXPECT_EQ(read.Header.FileName, e.path("cubes.svxl"));
    ASSERT_EQ(read.Project.Project.Cubes.size(), 2u);
    EXPECT_EQ(read.Project.Project.Cubes[0], kFirst);
    // The box over cells (1, 1)..(4, 6) of the view along Z, every Z.
    EXPECT_EQ(read.Project.Project.Cubes[1], (Cube{1, 1, 0, 4, 6, 9, 16, 1, {0, 0}}));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(e.path("cubes.svxl"))))
        << "the recovery writes none of the user's files";

    e.dialogs.saveAnswers.push_back(e.path("saved.svxl"));
    ASSERT_TRUE(e.core.files().saveAs());
    EXPECT_FALSE(e.hasCopy());

    // New and Open remove it too (the unsaved work discarded when asked).
    for (const auto& replace : std::vector<std::function<void()>>{
             [&] { e.newVoxel(); }, [&] { e.openCubes({kSecond}); }}) {
        // Each round draws into whatever project the round before left open. The copy must be seen
        // to exist first, or its absence after the replacement would prove nothing.
        e.drawCube();
        e.core.recovery().takeCopy();
        ASSERT_TRUE(e.hasCopy());
        replace();
        EXPECT_FALSE(e.hasCopy());
    }
}

TEST(Recovery, aCleanExitRemovesTheCopyAndItsLock) {
    QTemporaryDir state;
    {
        // The inner scope ends the editor through its destructor, which stands for a clean exit
        // here.
        KeepingEditor e(state.path());
        ASSERT_TRUE(e.openCubes({kFirst}));
        e.drawCube();
        e.core.recovery().takeCopy();
        ASSERT_TRUE(e.hasCopy());
    }
    // An empty folder covers both the copy and its lock file, without the test having to know the
    // lock's name.
    EXPECT_TRUE(QDir(state.path()).entryList(QDir::Files).isEmpty());
}

// Builds a project with two sections, extra frames and a moved section, notes its bytes and leaves
// a copy behind. A second editor then restores that copy and is compared with the notes, first
// part by part and at last byte for byte.
TEST(Recovery, aCopyLeftBehindIsRestoredWithEverySectionFrameAndPlacement) {
    QTemporaryDir state;
    // Declared outside the scope because these values must outlive the editor that is about to
    // end.
    std::vector<uint8_t> original;
    HvaMatrix moved{};
    uint32_t frames = 0;
    int32_t frame = 0;
    std::string left;
    std::string name;
    {
        KeepingEditor crashed(state.path());
        ASSERT_TRUE(crashed.openCubes({kFirst, kSecond}));
        crashed.dialogs.sectionDialogAnswers.push_back(SectionDialogAnswer{"turret 1", 8, 8, 5});
        crashed.core.sections().newSection();
        crashed.drawCube();
        crashed.core.sections().sitOnGround();
        crashed.core.motion().addFrame();
        crashed.core.motion().addFrame();
        // Gives the new section a placement other than the identity. The ASSERT on moved below
        // confirms this, since a restore that lost the placement could otherwise pass unnoticed.
        crashed.core.motion().nudgeTranslation(0, 2.5);
        ASSERT_EQ(crashed.core.project().sections().sectionCount(), 2);
        frames = crashed.core.project().motion().frameCount();
        frame = crashed.core.project().motion().currentFrame();
        // The current frame must differ from 0, or a restore that forgot it and started at the
        // first frame would look right.
        ASSERT_GT(frame, 0);
        crashed.core.recovery().takeCopy();
        ASSERT_TRUE(crashed.hasCopy());
        original = projectBytes(crashed.core.project());
        name = crashed.path("cubes.svxl");
        moved = crashed.core.project().motion().transformOf(1, frame);
        ASSERT_NE(moved, kIdentityMatrix);
        // Taken before the scope closes: the destructor removes the editor's own copy, so only
        // this duplicate is left for the next start.
        left = leaveBehind(crashed.copy(), state.path(), "4242-1.recovery");
    }

    KeepingEditor next(state.path());
    next.core.windowShown();
    next.dialogs.restoreAnswers.push_back(RestoreAnswer::Restore);
    EXPECT_TRUE(next.core.recovery().offerRestore());
    ASSERT_EQ(next.dialogs.messages.size(), 0u);
    EXPECT_EQ(next.core.fileName(), name);
    // A restored project counts as unsaved, since its work exists only in the recovery copy until
    // the user saves it.
    EXPECT_TRUE(next.core.files().hasUnsavedChanges());
    EXPECT_TRUE(next.core.isEditable());
    const VoxelProject& project = next.core.project();
    ASSERT_EQ(project.sections().sectionCount(), 2);
    EXPECT_EQ(project.sections().sectionName(1), "turret 1");
    EXPECT_EQ(project.sections().cubesOf(0).Cubes, (std::vector<Cube>{kFirst, kSecond}));
    // The same drag as in the first section gives a top Z of 4 here instead of 9, because the new
    // section is only 5 cells high.
    EXPECT_EQ(project.sections().cubesOf(1).Cubes,
              (std::vector<Cube>{{1, 1, 0, 4, 6, 4, 16, 1, {0, 0}}}));
    EXPECT_EQ(project.sections().currentSection(), 1);
    EXPECT_EQ(project.motion().frameCount(), frames);
    EXPECT_EQ(project.motion().currentFrame(), frame);
    EXPECT_EQ(project.motion().transformOf(1, frame), moved);
    EXPECT_EQ(projectBytes(project), original);
    // The restored grid is built from the lists.
    EXPECT_NE(next.core.currentSection().cell(1, 1, 0) & 0x10000u, 0u);

    // The copy is this editor's now; the one left behind is gone.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(left)));
    EXPECT_TRUE(next.hasCopy());
    // Saving asks where (the file was never written) and removes the copy.
    next.dialogs.saveAnswers.push_back(next.path("restored.svxl"));
    ASSERT_TRUE(next.core.files().save());
    // Saving after the restore writes exactly the bytes the lost editor would have written.
    EXPECT_EQ(readBytes(next.path("restored.svxl")), original);
    EXPECT_FALSE(next.hasCopy());
}

// The three starts share one folder and depend on their order: Later must leave the copy for the
// next start, Discard removes it, and the last start then finds nothing to ask about.
TEST(Recovery, theQuestionNamesTheProjectAndTimeAndEachAnswerKeepsItsPromise) {
    QTemporaryDir state;
    std::string copy;
    RecoveryHeader header;
    {
        KeepingEditor crashed(state.path());
        ASSERT_TRUE(crashed.openCubes({kFirst}));
        crashed.drawCube();
        crashed.core.recovery().takeCopy();
        ASSERT_TRUE(crashed.hasCopy());
        header = readRecoveryFile(readBytes(crashed.copy())).Header;
        copy = leaveBehind(crashed.copy(), state.path(), "77-5.recovery");
    }
    // Taken holds milliseconds since the epoch, and fromMSecsSinceEpoch() turns them into local
    // time, so the question shows the user's own clock.
    EXPECT_EQ(restoreQuestion("cubes.svxl", header.Taken),
              "Restore the unsaved work of cubes.svxl from " +
                  QDateTime::fromMSecsSinceEpoch(header.Taken)
                      .toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                      .toStdString() +
                  "?");
    // Plays one start of the editor. The core lives only inside the call, so its own files are
    // gone again before the folder is checked; the dialogs come from outside so that the questions
    // asked can be read afterwards.
    const auto start = [&](RestoreAnswer answer, FakeDialogs& dialogs) {
        dialogs.restoreAnswers.push_back(answer);
        EditorCore core(dialogs);
        EXPECT_TRUE(core.recovery().keepCopies(state.path().toStdString()));
        return core.recovery().offerRestore();
    };
    FakeDialogs later;
    EXPECT_FALSE(start(RestoreAnswer::Later, later));
    ASSERT_EQ(later.restoreAsked.size(), 1u);
    EXPECT_EQ(later.restoreAsked[0], restoreQuestion("cubes.svxl", header.Taken));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(copy))) << "Later keeps it";

    FakeDialogs discard;
    EXPECT_FALSE(start(RestoreAnswer::Discard, discard));
    EXPECT_EQ(discard.restoreAsked.size(), 1u);
    EXPECT_TRUE(QDir(state.path()).entryList(QDir::Files).isEmpty()) << "Discard deletes it";

    FakeDialogs none;
    // The prepared Restore answer is never used: with no copy left there is no question, and false
    // means that nothing was restored.
    EXPECT_FALSE(start(RestoreAnswer::Restore, none));
    EXPECT_TRUE(none.restoreAsked.empty());
}

TEST(Recovery, twoEditorsSideBySideNeverTakeEachOthersCopy) {
    QTemporaryDir state;
    KeepingEditor first(state.path());
    KeepingEditor second(state.path());
    // Both editors run in the same process and use the same folder, so a name made from the
    // process number alone would clash here.
    ASSERT_NE(first.copy(), second.copy());
    for (KeepingEditor* editor : {&first, &second}) {
        ASSERT_TRUE(editor->openCubes({kFirst}));
        editor->drawCube();
        editor->core.recovery().takeCopy();
        ASSERT_TRUE(editor->hasCopy());
    }
    // A third start while both run: nothing to offer, nothing touched.
    KeepingEditor third(state.path());
    // Two copies lie in the folder, but their editors are still running, so neither counts as left
    // over.
    EXPECT_TRUE(third.core.recovery().copies().leftOver().empty());
    EXPECT_FALSE(third.core.recovery().offerRestore());
    EXPECT_TRUE(first.hasCopy());
    EXPECT_TRUE(second.hasCopy());
    // Saving in one removes only its own.
    first.dialogs.saveAnswers.push_back(first.path("first.svxl"));
    ASSERT_TRUE(first.core.files().saveAs());
    EXPECT_FALSE(first.hasCopy());
    EXPECT_TRUE(second.hasCopy());
}

TEST(Recovery, aCopyThatCannotBeReadIsNamedAndSetAsideNeverDeleted) {
    QTemporaryDir state;
    // The lambda ends this editor before the damaged files are written, so its own copy is gone
    // and only its bytes remain. It returns a value, which rules out ASSERT inside it.
    const std::vector<uint8_t> good = [&] {
        KeepingEditor crashed(state.path());
        EXPECT_TRUE(crashed.openCubes({kFirst}));
        crashed.drawCube();
        crashed.core.recovery().takeCopy();
        EXPECT_TRUE(crashed.hasCopy());
        return readBytes(crashed.copy());
    }();
    struct Damage {
        const char* Name;
        std::vector<uint8_t> Bytes;
        const char* Reason;
    };
    // Cutting off the last 9 bytes leaves the start intact, so the file is still recognised as a
    // recovery copy and fails only for its length.
    std::vector<uint8_t> cut(good.begin(), good.end() - 9);
    std::vector<uint8_t> badCount = good;
    // The project's cube count (after the magic, version, time, frame and
    // the three texts) made larger than the cubes held.
    const std::size_t countAt = 16 + 4 + 8 + 4 + 4 + good[32] + 4 + 4 + 4;
    // The project holds 2 cubes, the opened one and the drawn one, so a count of 9 asks for more
    // than there are.
    badCount[countAt] = 9;
    const std::vector<Damage> cases = {
        {"1-1.recovery", {'n', 'o', 'p', 'e'}, "it is not a recovery copy"},
        {"2-1.recovery", cut, "it ends early"},
        {"3-1.recovery", badCount, "its project: "},
    };
    // The files set aside in earlier rounds stay in the folder. Exactly one message per round
    // therefore also shows that a .damaged file isn't picked up again.
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = QDir(state.path()).filePath(QString::fromLatin1(c.Name));
        writeBytes(path.toStdString(), c.Bytes);
        KeepingEditor next(state.path());
        EXPECT_FALSE(next.core.recovery().offerRestore());
        ASSERT_EQ(next.dialogs.messages.size(), 1u);
        const MessageBoxRequest& message = next.dialogs.messages[0];
        EXPECT_EQ(message.Icon, MessageIcon::Warning);
        // The search text stops after the reason without a closing bracket, because the third
        // reason is only the beginning of a longer one.
        EXPECT_NE(message.Text.find("The recovery copy " + path.toStdString() +
                                    " could not be read (" + c.Reason),
                  std::string::npos)
            << message.Text;
        EXPECT_NE(message.Text.find("It was set aside as " + path.toStdString() + ".damaged."),
                  std::string::npos)
            << message.Text;
        EXPECT_FALSE(QFileInfo::exists(path));
        // Setting aside is a plain rename in effect: the bytes under the new name are the damaged
        // ones, unchanged.
        EXPECT_EQ(readBytes(path.toStdString() + ".damaged"), c.Bytes);
        // Not offered again.
        KeepingEditor after(state.path());
        EXPECT_FALSE(after.core.recovery().offerRestore());
        EXPECT_TRUE(after.dialogs.messages.empty());
    }
}

} // namespace
