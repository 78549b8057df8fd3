// An imported model comes back byte for byte: import, save, open and export
// with nothing chosen give the same VXL file (its palette block, remap range
// and magic, names with bytes after their zero, either game's normals) and
// the same motion file (its name field and every section's, as read).

#include "FakeDialogs.h"
#include "HvaFile.h"
#include "ImportFixtures.h"
#include "ProjectExport.h"
#include "RunCommand.h"
#include "VoxelProject.h"
#include "VxlImport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using importfixtures::SectionCells;

// Cells of one section, each used cell with its own colour and a normal of
// the game's table (36 entries for Tiberian Sun, 244 for Red Alert 2).
SectionCells shaded(std::string name, int sx, int sy, int sz, unsigned seed, uint8_t type) {
    const unsigned normals = type == 2 ? 36 : 244;
    std::vector<uint32_t> cells(std::size_t(sx) * std::size_t(sy) * std::size_t(sz));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const unsigned h = unsigned(i) * 2654435761u ^ seed * 40503u;
        if (h % 5 < 2)
            continue;
        cells[i] = 0x10000u | (1 + (h >> 5) % 255) << 8 | (h >> 13) % normals;
    }
    SectionCells s = importfixtures::sectionOf(std::move(name), sx, sy, sz, std::move(cells));
    s.normalsType = type;
    s.scale = 0.083333f;
    return s;
}

// A model of three sections whose file header and names hold bytes no
// editor would write: a palette of noise, remap 80..95, one palette more,
// and section names with bytes after their zero.
std::vector<uint8_t> oddModel(uint8_t type) {
    std::vector<uint8_t> vxl = importfixtures::vxlBytes(
        {shaded("body", 12, 9, 7, 1, type), shaded("turret", 6, 6, 4, 2, type),
         shaded("barrel with gun", 9, 2, 2, 3, type)});
    vxl[16] = 2;                           // NumPalettes
    vxl[32] = 80, vxl[33] = 95;            // RemapStart, RemapEnd
    for (std::size_t i = 34; i < 802; ++i) // FilePalette
        vxl[i] = static_cast<uint8_t>(i * 37 + (i >> 3));
    for (std::size_t n = 0; n < 3; ++n) { // after each name's zero
        uint8_t* name = vxl.data() + 802 + 28 * n;
        for (std::size_t i = 15; name[i] == 0 && i > 0 && name[i - 1] == 0; --i)
            name[i] = static_cast<uint8_t>(0xA0 + i + n);
    }
    return vxl;
}

HvaName field(const char* text, const char* after) {
    HvaName bytes = hvaName(text);
    const std::size_t at = std::strlen(text) + 1;
    for (std::size_t i = 0; after[i] != 0 && at + i < kHvaNameSize; ++i)
        bytes[at + i] = after[i];
    return bytes;
}

// Two frames of a turning turret and a recoiling barrel; its name and
// section names with bytes after their zero.
std::vector<uint8_t> oddMotion() {
    std::vector<std::vector<HvaMatrix>> motion(3);
    for (std::size_t f = 0; f < 2; ++f) {
        const float a = 0.3f * float(f + 1);
        motion[0].push_back(kIdentityMatrix);
        motion[1].push_back(
            {std::cos(a), -std::sin(a), 0, 1.5f, std::sin(a), std::cos(a), 0, 0, 0, 0, 1, 4});
        motion[2].push_back({1, 0, 0, -0.5f * float(f), 0, 1, 0, 0, 0, 0, 1, 4.25f});
    }
    const HvaName names[] = {field("body", "\x7f\x01"), field("turret", "junk"),
                             field("barrel with gun", "")};
    return writeHvaFields(field("htnk", "ABCDEFGHIJ"), names, motion);
}

HvaContents readMotion(const std::vector<uint8_t>& bytes) {
    std::string problem;
    const std::optional<HvaContents> motion = readHva(bytes, problem);
    if (!motion)
        throw std::runtime_error(problem);
    return *motion;
}

// The project file an import of the model writes.
std::vector<uint8_t> importedProject(const std::vector<uint8_t>& vxl, const HvaContents* motion) {
    const std::unique_ptr<VxlModel> document = decodeVxlForImport(vxl, "htnk.vxl");
    return projectFileBytes(importModel(*document, motion));
}

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(ExactRoundTrip, importThenExportWithNothingChosenGivesBothFilesBack) {
    QTemporaryDir folder;
    const auto at = [&](const char* name) {
        return QDir(folder.path()).filePath(name).toStdString();
    };
    for (const uint8_t type : {uint8_t(2), uint8_t(4)}) {
        SCOPED_TRACE(int(type));
        const std::vector<uint8_t> vxl = oddModel(type);
        const std::vector<uint8_t> hva = oddMotion();
        const HvaContents motion = readMotion(hva);
        // Saved, opened and saved again: the project keeps what it read.
        const std::vector<uint8_t> saved =
            projectBytes(projectFromBytes(importedProject(vxl, &motion), "htnk.svxl"));
        writeAll(at("htnk.svxl"), saved);
        VoxelProject project = projectFromBytes(saved, "htnk.svxl");
        EXPECT_EQ(project.sections().importedGame(),
                  type == 2 ? Game::TiberianSun : Game::RedAlert2);

        ASSERT_EQ(exportProjectFile(at("htnk.svxl"), at("out.vxl"), std::nullopt,
                                    motionFileFor(at("out.vxl"))),
                  std::nullopt);
        EXPECT_EQ(readAll(at("out.vxl")), vxl);
        EXPECT_EQ(readAll(at("out.hva")), hva);
        EXPECT_EQ(motionBytes(project, "any name"), hva);
    }
}

TEST(ExactRoundTrip, theEditorsImportThenExportForTheFilesGameGivesBothFilesBack) {
    for (const uint8_t type : {uint8_t(2), uint8_t(4)}) {
        SCOPED_TRACE(int(type));
        EditorFixture f;
        const std::vector<uint8_t> vxl = oddModel(type);
        const std::vector<uint8_t> hva = oddMotion();
        writeAll(f.path("htnk.vxl"), vxl);
        writeAll(f.path("htnk.hva"), hva);
        f.dialogs.openAnswers.push_back(f.path("htnk.vxl"));
        f.dialogs.sectionAnswers.push_back(kAllSections);
        runTableCommand(f.core, "file.importVxl");
        ASSERT_TRUE(f.dialogs.messages.empty());
        ASSERT_EQ(f.core.project().sections().sectionCount(), 3);
        EXPECT_TRUE(f.core.controls().command("file.export.importedNormals").Checked);

        // The file's own game: both files as they were read.
        f.dialogs.exportAnswers.push_back(f.path("out.vxl"));
        runTableCommand(f.core, type == 2 ? "file.export.tiberianSun" : "file.export.redAlert2");
        EXPECT_EQ(readAll(f.path("out.vxl")), vxl);
        EXPECT_EQ(readAll(f.path("out.hva")), hva);
        // The other game: its own normals in the same model.
        f.dialogs.exportAnswers.push_back(f.path("other.vxl"));
        runTableCommand(f.core, type == 2 ? "file.export.redAlert2" : "file.export.tiberianSun");
        const std::vector<uint8_t> other = readAll(f.path("other.vxl"));
        ASSERT_EQ(other.size(), vxl.size());
        EXPECT_NE(other, vxl);
        EXPECT_EQ(readAll(f.path("other.hva")), hva);
        EXPECT_TRUE(f.dialogs.messages.empty());
    }
}

TEST(ExactRoundTrip, aSingleSectionWithoutMotionKeepsItsHeader) {
    const std::vector<uint8_t> vxl = oddModel(2);
    const std::unique_ptr<VxlModel> document = decodeVxlForImport(vxl, "htnk.vxl");
    for (int section = 0; section < 3; ++section) {
        VoxelProject project =
            projectFromBytes(projectFileBytes(importSection(*document, section)), "one.svxl");
        ExportNormals imported;
        imported.Imported = true;
        const std::vector<uint8_t> written = exportBytes(project, Game::TiberianSun, imported);
        // The file header but its body size, then the section's own records.
        ASSERT_GE(written.size(), 802u);
        EXPECT_TRUE(std::equal(written.begin(), written.begin() + 20, vxl.begin()));
        EXPECT_TRUE(std::equal(written.begin() + 32, written.begin() + 802, vxl.begin() + 32));
        EXPECT_TRUE(std::equal(written.begin() + 802, written.begin() + 830,
                               vxl.begin() + 802 + 28 * section));
    }
}

TEST(ExactRoundTrip, aRenamedSectionWritesItsNewNameAndTheOthersTheirFields) {
    const std::vector<uint8_t> hva = oddMotion();
    const HvaContents motion = readMotion(hva);
    VoxelProject project = projectFromBytes(importedProject(oddModel(4), &motion), "htnk.svxl");
    project.sections().renameSection(1, "cupola");
    const HvaContents written = readMotion(motionBytes(project, "htnk"));
    EXPECT_EQ(written.NameField, motion.NameField);
    EXPECT_EQ(written.SectionFields[0], motion.SectionFields[0]);
    EXPECT_EQ(written.SectionFields[1], hvaName("cupola"));
    EXPECT_EQ(written.SectionFields[2], motion.SectionFields[2]);
    // Renamed back, the section's field is the one it was imported with.
    project.sections().renameSection(1, "turret");
    EXPECT_EQ(motionBytes(project, "htnk"), hva);
}

TEST(ExactRoundTrip, projectsMadeInKvadrelAndOldProjectFilesAreAsBefore) {
    // A project made here carries no block after its cube list.
    VoxelProject fresh = projectFromBytes(std::vector<uint8_t>{0, 0, 0, 0, 10, 10, 10}, "new.svxl");
    EXPECT_EQ(projectBytes(fresh).size(), 7u);
    EXPECT_FALSE(fresh.sections().importedGame().has_value());
    const std::vector<uint8_t> newExport = exportBytes(fresh, Game::RedAlert2);

    // An imported project without the block (as saved before it existed)
    // opens with its sections and writes the editor's file header.
    const HvaContents motion = readMotion(oddMotion());
    std::vector<uint8_t> project = importedProject(oddModel(4), &motion);
    const std::size_t block = 16 + 802 + 17 + 17 * 3;
    ASSERT_EQ(std::string(project.end() - std::ptrdiff_t(block),
                          project.end() - std::ptrdiff_t(block) + 4),
              "KVFI");
    std::vector<uint8_t> old(project.begin(), project.end() - std::ptrdiff_t(block));
    VoxelProject opened = projectFromBytes(old, "old.svxl");
    EXPECT_EQ(opened.sections().sectionCount(), 3);
    EXPECT_FALSE(opened.importedFile().has_value());
    EXPECT_TRUE(std::equal(newExport.begin() + 32, newExport.begin() + 802,
                           exportBytes(opened, Game::RedAlert2).begin() + 32));

    // A damaged block is dropped with a sentence; the sections still open.
    project[project.size() - 5] ^= 0x40;
    ProjectFileContents contents = readProject(project, "damaged.svxl");
    EXPECT_FALSE(contents.File.has_value());
    EXPECT_NE(contents.DroppedImport.find("were dropped"), std::string::npos);
    EXPECT_EQ(contents.Sections.size(), 3u);
}

// Every VXL file of the reader's fuzz corpus that imports comes back as it
// was when it is written as the writer writes (as every game file is).
TEST(ExactRoundTrip, everyCorpusModelThatImportsComesBack) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KVADREL_VXL_CORPUS)) {
        const std::vector<uint8_t> vxl = readAll(entry.path().string());
        std::unique_ptr<VxlModel> document;
        ProjectFileContents contents;
        try {
            document = decodeVxlForImport(vxl, entry.path().string());
            contents = importModel(*document);
        } catch (const std::exception&) {
            continue;
        }
        VoxelProject project = projectFromBytes(projectFileBytes(contents), "corpus.svxl");
        ExportNormals imported;
        imported.Imported = true;
        EXPECT_EQ(exportBytes(project, project.sections().importedGame().value_or(Game::RedAlert2),
                              imported),
                  vxl)
            << entry.path();
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

} // namespace
