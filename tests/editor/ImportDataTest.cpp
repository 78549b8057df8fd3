// The import data a project keeps: stored after the sizes where plain
// readers do not see it, dropped with a message when damaged, and giving an
// export the imported section's records and normals back.

#include "ImportFixtures.h"

#include "ImportModels.h"

#include "ProjectStorage.h"
#include "VoxelProject.h"
#include "VxlImport.h"

#include <Errors.h>
#include <LittleEndian.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cstring>

namespace {

using importfixtures::SectionCells;

// Bit 16 of a cell word marks it used; the colour is in bits 8..15 and the normal in bits 0..7, so
// 0x12A07 is a used cell of colour 0x2A with normal 7.
constexpr uint32_t kUsed = 0x10000;

// For type 2 each normal is taken modulo 36, which keeps it in 0..35: 200 becomes 20. Only the low
// byte changes, so colours and used bits are the same for both types.
SectionCells legOfType(uint8_t normalsType) {
    const importmodels::Model m = importmodels::walkerLeg();
    SectionCells s = importfixtures::sectionOf("LEFT LEG", m.sizeX, m.sizeY, m.sizeZ, m.cells);
    s.normalsType = normalsType;
    if (normalsType == 2)
        for (uint32_t& c : s.cells)
            c = (c & ~0xFFu) | (c & 0xFFu) % 36;
    return s;
}

// Takes the whole import path: the section is written as a VXL file, decoded again, and its
// section 0 opened as a project over the template document. The project therefore holds what an
// import keeps, not the fixture's own values.
VoxelProject importedProject(const SectionCells& s) {
    const std::unique_ptr<VxlModel> document =
        decodeVxlForImport(importfixtures::vxlBytes({s}), "leg.vxl");
    VoxelProject project;
    project.open(templateDocument(), importSection(*document, 0), SliceViews::Skip);
    return project;
}

// A failed load is reported with EXPECT, as ASSERT cannot be used in a function that returns a
// value; the document is returned either way.
std::unique_ptr<VxlModel> decode(const std::vector<uint8_t>& bytes) {
    auto document = std::make_unique<VxlModel>();
    EXPECT_TRUE(document->loadFromBytes(bytes.data(), bytes.size(), "export.vxl").ok());
    return document;
}

// Asks for the imported normals. An export still computes the normal of a cell that no longer
// matches the import, as the repainting test shows.
ExportNormals importedNormals() {
    ExportNormals normals;
    normals.Imported = true;
    return normals;
}

ExportNormals computedNormals() {
    ExportNormals normals;
    normals.Computed = true;
    return normals;
}

// Compares bit patterns, since == would take 0.0 and -0.0 as equal and a NaN as unlike itself.
void expectSameBits(const float* a, const float* b, int n) {
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(a[i]), std::bit_cast<uint32_t>(b[i])) << i;
}

// Each normals type is paired with the game whose export keeps it: 2 with Tiberian Sun, 4 with Red
// Alert 2. The fixture's turned transform makes an export that fell back on an identity placement
// fail.
TEST(ImportData, exportForTheSameGameGivesBackEveryCellNormalAndTheSectionsRecords) {
    for (const uint8_t type : {uint8_t{4}, uint8_t{2}}) {
        SCOPED_TRACE(int(type));
        const SectionCells source = legOfType(type);
        const std::unique_ptr<VxlModel> sourceFile = decode(importfixtures::vxlBytes({source}));
        VoxelProject project = importedProject(source);
        const Game game = type == 2 ? Game::TiberianSun : Game::RedAlert2;
        const std::unique_ptr<VxlModel> back =
            decode(exportBytes(project, game, importedNormals()));
        ASSERT_EQ(back->Sections.size(), 1u);
        const VoxelSection& in = *sourceFile->Sections.front();
        const VoxelSection& out = *back->Sections.front();
        EXPECT_EQ(out.Data, in.Data);
        EXPECT_EQ(std::memcmp(out.Header.Name, in.Header.Name, 16), 0);
        EXPECT_EQ(out.Header.Number, in.Header.Number);
        expectSameBits(&out.Tailer.Scale, &in.Tailer.Scale, 1);
        expectSameBits(&out.Tailer.Transform[0][0], &in.Tailer.Transform[0][0], 12);
        expectSameBits(out.Tailer.MinBounds, in.Tailer.MinBounds, 3);
        expectSameBits(out.Tailer.MaxBounds, in.Tailer.MaxBounds, 3);
        EXPECT_EQ(out.Tailer.NormalsType, type);
    }
}

TEST(ImportData, repaintedCellsAndTheOtherGameGetComputedNormals) {
    VoxelProject project = importedProject(legOfType(4));
    // The other game: every normal computed.
    EXPECT_EQ(exportBytes(project, Game::TiberianSun, importedNormals()),
              exportBytes(project, Game::TiberianSun, computedNormals()));

    // Recolour the first cube: its visible cells take computed normals, the
    // rest keep the imported ones.
    Cube first = project.cube(0);
    // At 255 the cast wraps to 0, which still differs from the old colour.
    first.Colour = static_cast<uint8_t>(first.Colour + 1);
    project.edit().replaceCube(0, first);
    const std::unique_ptr<VxlModel> kept =
        decode(exportBytes(project, Game::RedAlert2, importedNormals()));
    const std::unique_ptr<VxlModel> computed =
        decode(exportBytes(project, Game::RedAlert2, computedNormals()));
    const ImportedCells& imported = project.sections().imported().front().Cells;
    const VoxelSection& section = *kept->Sections.front();
    int keptCells = 0, recomputed = 0;
    for (int x = 0; x < section.gridX(); ++x)
        for (int y = 0; y < section.gridY(); ++y)
            for (int z = 0; z < section.gridZ(); ++z) {
                const uint32_t c = section.cell(x, y, z);
                if (!(c & kUsed))
                    continue;
                const auto was = imported.at(x, y, z);
                // A cell keeps its imported normal only if the import had a cell here and the
                // colour is unchanged. Any other used cell must equal the fully computed export in
                // its whole word.
                if (was && was->Colour == uint8_t(c >> 8)) {
                    EXPECT_EQ(uint8_t(c), was->Normal);
                    ++keptCells;
                } else {
                    EXPECT_EQ(c, computed->Sections.front()->cell(x, y, z));
                    ++recomputed;
                }
            }
    // Without these counts the loop could pass with one of its two branches never reached.
    EXPECT_GT(keptCells, 0);
    EXPECT_GT(recomputed, 0);
}

// Count, cubes and sizes, and nothing after them.
struct PlainProject {
    int32_t count = 0;
    std::vector<uint8_t> cubes;
    uint8_t sizes[3] = {};
};

// Works out the layout apart from the project's own reader: 4 bytes of count, 28 per cube, 3 of
// sizes. With 2 cubes the list is bytes 4..59 and the sizes are 60..62. The bytes must hold at
// least 7 + 28 * count, so the caller checks the length first.
PlainProject readPlainly(const std::vector<uint8_t>& bytes) {
    PlainProject p;
    p.count = readInt32LE(bytes.data());
    p.cubes.assign(bytes.begin() + 4, bytes.begin() + 4 + 28 * p.count);
    std::memcpy(p.sizes, bytes.data() + 4 + 28 * p.count, 3);
    return p;
}

TEST(ImportData, plainReadersSeeTheCubeListAndProjectsWithoutImportStayAsTheyWere) {
    const VoxelProject project = importedProject(legOfType(4));
    const std::vector<uint8_t> bytes = projectBytes(project);
    const std::size_t plainSize = 7 + 28 * std::size_t(project.cubeCount());
    ASSERT_GT(bytes.size(), plainSize);
    const PlainProject plain = readPlainly(bytes);
    EXPECT_EQ(plain.count, project.cubeCount());
    EXPECT_EQ(plain.sizes[2], project.sizeZ());
    // The same cubes and sizes written without import data must be an exact prefix of the imported
    // project's file: import data only adds bytes at the end.
    const std::vector<uint8_t> withoutImport =
        writeProjectFile(project.cubes(), plain.sizes[0], plain.sizes[1], plain.sizes[2]);
    EXPECT_EQ(withoutImport.size(), plainSize);
    EXPECT_TRUE(std::equal(withoutImport.begin(), withoutImport.end(), bytes.begin()));
    // A project that was never imported: no bytes after the sizes.
    const VoxelProject plainProject = projectFromBytes(withoutImport, "plain.svxl");
    EXPECT_FALSE(plainProject.sections().isImported());
    EXPECT_EQ(projectBytes(plainProject), withoutImport);
}

TEST(ImportData, aSavedProjectOpensWithItsImportData) {
    VoxelProject project = importedProject(legOfType(4));
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("leg.svxl").toStdString();
    saveProject(project, path);
    // The file must hold the same bytes as the project gives in memory, and the reopened project
    // must then export the same bytes too, so nothing an export uses is lost on the way.
    const std::vector<uint8_t> read = readProjectBytes(path);
    EXPECT_EQ(read, projectBytes(project));
    VoxelProject reopened = projectFromBytes(read, path);
    ASSERT_TRUE(reopened.sections().isImported());
    EXPECT_EQ(reopened.sections().imported().front().Cells,
              project.sections().imported().front().Cells);
    EXPECT_EQ(exportBytes(reopened, Game::RedAlert2, importedNormals()),
              exportBytes(project, Game::RedAlert2, importedNormals()));
}

struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>& bytes, std::size_t extension)> apply;
    const char* message; // a part of the message, or nullptr for none
};

TEST(ImportData, damagedImportDataIsDroppedWithAMessageAndTheCubesStillOpen) {
    const VoxelProject project = importedProject(legOfType(4));
    const std::vector<uint8_t> good = projectBytes(project);
    const std::size_t at = 7 + 28 * std::size_t(project.cubeCount());
    // The edits at e + 4 and e + 6 change one byte each, yet must be reported as a version and a
    // section count, not as a checksum mismatch. Keeping 9 bytes ends inside the head; keeping 100
    // ends after it.
    const std::vector<Damage> damages = {
        {"a changed cell", [](auto& b, std::size_t e) { b[e + 40] ^= 0x40; },
         "does not match its checksum"},
        {"cut short", [](auto& b, std::size_t e) { b.resize(e + 100); }, "is cut short"},
        {"inside its head", [](auto& b, std::size_t e) { b.resize(e + 9); },
         "ends inside its head"},
        {"a newer version", [](auto& b, std::size_t e) { b[e + 4] = 3; }, "version 3"},
        {"no sections", [](auto& b, std::size_t e) { b[e + 6] = 0; }, "names 0 sections"},
        {"another grid",
         [&](auto& b, std::size_t e) {
             // Writes a whole new extension, so it is well formed in itself and only its grid
             // disagrees with the project's sizes.
             ImportedSection other = project.sections().imported().front();
             other.Tailer.XSize = 5, other.Tailer.YSize = 5, other.Tailer.ZSize = 5;
             other.Cells = ImportedCells();
             // 5 * 5 * 5 = 125 cells take 125 bits, so 16 bytes. No bit is set, so the list that
             // follows is empty.
             other.Cells = *ImportedCells::fromBits({5, 5, 5}, std::vector<uint8_t>(16, 0), {});
             const std::vector<uint8_t> ext = writeImportExtension(std::span(&other, 1));
             b.resize(e);
             b.insert(b.end(), ext.begin(), ext.end());
         },
         "5 x 5 x 5"},
        {"other bytes",
         [](auto& b, std::size_t e) {
             b.resize(e);
             b.insert(b.end(), {'n', 'o', 't', 'e', 's'});
         },
         nullptr},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> bytes = good;
        damage.apply(bytes, at);
        const ProjectFileContents contents = readProject(bytes, "leg.svxl");
        EXPECT_TRUE(contents.Imported.empty());
        // Writing the contents again must give the file up to the import data byte for byte, so no
        // damage reaches the cubes or sizes.
        EXPECT_EQ(
            writeProjectFile(contents.Project, contents.XSize, contents.YSize, contents.ZSize),
            std::vector<uint8_t>(good.begin(), good.begin() + long(at)));
        if (damage.message == nullptr) {
            EXPECT_TRUE(contents.DroppedImport.empty());
            continue;
        }
        EXPECT_NE(contents.DroppedImport.find(damage.message), std::string::npos)
            << contents.DroppedImport;
        EXPECT_NE(contents.DroppedImport.find("were dropped"), std::string::npos);
    }
}

} // namespace
