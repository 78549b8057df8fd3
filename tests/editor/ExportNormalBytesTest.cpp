// The normal bytes an export writes, worked out for the game view without
// writing: the same bytes the exported file holds, for every choice.

#include "ImportFixtures.h"

#include "ImportModels.h"

#include "VoxelProject.h"
#include "VxlImport.h"

#include <gtest/gtest.h>

namespace {

// Builds the project by way of real VXL bytes: the leg's cells are encoded, decoded as an import
// would do it and opened as section 0. The cells thus carry imported normals, which the last of
// the test's choices needs.
VoxelProject importedLeg() {
    const importmodels::Model m = importmodels::walkerLeg();
    const auto source = importfixtures::sectionOf("LEG", m.sizeX, m.sizeY, m.sizeZ, m.cells);
    const std::unique_ptr<VxlModel> document =
        decodeVxlForImport(importfixtures::vxlBytes({source}), "leg.vxl");
    VoxelProject project;
    project.open(templateDocument(), importSection(*document, 0), SliceViews::Skip);
    return project;
}

} // namespace

TEST(ExportNormalBytes, equalTheNormalsTheExportWritesForEveryGameAndChoice) {
    VoxelProject project = importedLeg();
    // A cube over part of the leg in another colour: those cells lose their
    // imported normal.
    project.edit().addCube(Cube{0, 0, 0, 3, 3, 3, 7, 1});
    // In the order of the trace below: neither computed nor imported, computed with radius 0,
    // computed with radius 5, and imported.
    const ExportNormals choices[] = {
        {false, 0, false}, {true, 0, false}, {true, 5, false}, {false, 0, true}};
    for (const Game game : {Game::TiberianSun, Game::RedAlert2})
        for (const ExportNormals& normals : choices) {
            SCOPED_TRACE(testing::Message()
                         << int(game) << " computed " << normals.Computed << " radius "
                         << normals.Radius << " imported " << normals.Imported);
            const std::vector<uint8_t> bytes = exportNormalBytes(project, 0, game, normals);
            const std::vector<uint8_t> file = exportBytes(project, game, normals);
            // The exported bytes are read back with the model loader, so the expected normals come
            // from the file itself and not from the function under test.
            auto back = std::make_unique<VxlModel>();
            ASSERT_TRUE(back->loadFromBytes(file.data(), file.size(), "export.vxl").ok());
            const VoxelSection& grid = project.sections().gridOf(0);
            const VoxelSection& written = *back->Sections.front();
            // There is one byte for each cell of the grid, empty ones included, addressed by
            // cellIndex(). Only used cells are compared.
            ASSERT_EQ(bytes.size(), grid.Data.size());
            int64_t compared = 0, nonZero = 0;
            for (int x = 0; x < grid.Tailer.XSize; ++x)
                for (int y = 0; y < grid.Tailer.YSize; ++y)
                    for (int z = 0; z < grid.Tailer.ZSize; ++z)
                        if (grid.isUsed(x, y, z)) {
                            const uint8_t expected = written.getVoxel(x, y, z).Normal;
                            ASSERT_EQ(bytes[grid.cellIndex(x, y, z)], expected)
                                << x << "," << y << "," << z;
                            ++compared;
                            nonZero += expected != 0;
                        }
            // These counts keep the test from passing on an empty grid or on zeros alone. With 60
            // cells compared, more than 15 must have a nonzero normal. The plain choice is exempt
            // from the second check.
            EXPECT_GT(compared, 50);
            if (normals.Computed || normals.Imported) {
                EXPECT_GT(nonZero, compared / 4);
            }
        }
}
