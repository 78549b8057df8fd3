// Where the palette file is found: beside the program, then in the installed
// data folder of the prefix the program lies in.

#include "PaletteLocation.h"

#include "FakeDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A scratch install prefix: PREFIX/bin for the programs and
// PREFIX/share/kvadrel for the data, as GNU install folders lay them out.
struct ScratchPrefix {
    QTemporaryDir root;
    std::string bin = make("bin");
    std::string data = make("share/kvadrel");

    std::string make(const QString& folder) {
        EXPECT_TRUE(QDir(root.path()).mkpath(folder));
        return QDir(root.path()).filePath(folder).toStdString();
    }
    static std::string in(const std::string& folder) { return folder + "/morkaii.vpal"; }
    static void put(const std::string& folder) {
        QFile::remove(QString::fromStdString(in(folder)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVADREL_BIN_DIR "/morkaii.vpal"),
                                QString::fromStdString(in(folder))));
    }
};

} // namespace

TEST(PaletteLocation, besideTheProgramFirstThenTheInstalledDataFolder) {
    struct Case {
        const char* what;
        bool beside;
        bool installed;
        bool expectBeside; // otherwise the installed one, when any
    };
    const Case cases[] = {
        {"neither", false, false, false},
        {"only installed", false, true, false},
        {"only beside", true, false, true},
        {"both", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchPrefix prefix;
        if (c.beside)
            ScratchPrefix::put(prefix.bin);
        if (c.installed)
            ScratchPrefix::put(prefix.data);
        const std::optional<std::string> found = findPaletteFile(prefix.bin);
        if (!c.beside && !c.installed) {
            EXPECT_FALSE(found) << *found;
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, ScratchPrefix::in(c.expectBeside ? prefix.bin : prefix.data));
    }
}

TEST(PaletteLocation, onlyFilesCountAndTheListNamesBothPlaces) {
    ScratchPrefix prefix;
    // A folder of that name beside the program is not the palette.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(ScratchPrefix::in(prefix.bin))));
    EXPECT_FALSE(findPaletteFile(prefix.bin));
    ScratchPrefix::put(prefix.data);
    EXPECT_EQ(findPaletteFile(prefix.bin), ScratchPrefix::in(prefix.data));
    EXPECT_EQ(
        paletteFileCandidates(prefix.bin),
        (std::vector<std::string>{ScratchPrefix::in(prefix.bin), ScratchPrefix::in(prefix.data)}));
    // A program folder named with a trailing separator finds the same file.
    EXPECT_EQ(findPaletteFile(prefix.bin + "/"), ScratchPrefix::in(prefix.data));
}

// The programs' folder is found without an application too (kvadrel-cli
// and the fuzzers have none): here the test program's own.
TEST(PaletteLocation, theRunningProgramsFolderIsItsOwn) {
    EXPECT_EQ(QFileInfo(QString::fromStdString(runningProgramDirectory())).canonicalFilePath(),
              QFileInfo(QStringLiteral(KVADREL_BIN_DIR)).canonicalFilePath());
}

TEST(PaletteLocation, editorStartsWithTheInstalledPaletteAndComplainsOnlyWithoutAny) {
    ScratchPrefix prefix;
    {
        EditorFixture f;
        f.core.setProgramDirectory(prefix.bin);
        f.core.windowShown();
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_EQ(f.dialogs.messages[0].Text, "morkaii.vpal Not found");
    }
    ScratchPrefix::put(prefix.data);
    EditorFixture f;
    f.core.setProgramDirectory(prefix.bin);
    f.core.windowShown();
    EXPECT_TRUE(f.dialogs.messages.empty());
    EXPECT_EQ(f.core.palette()[16], (Rgb{0xFF, 0, 0}));
}
