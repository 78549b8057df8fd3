#include "NormalQuantizer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(NormalQuantizer, nearestIsTheLargestDotProductTiesToTheLowerIndex) {
    // A tie: (1,1,0) is equally close to entries 1 and 2; 0 is worse.
    const NormalVector table[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    EXPECT_EQ(nearestNormalIndex(table, 1, 1, 0), 1);
    EXPECT_EQ(nearestNormalIndex(table, 0, 5, 1), 2);
    EXPECT_EQ(nearestNormalIndex(table, -3, 1, 1), 3);
    EXPECT_EQ(nearestNormalIndex(table, 0, 0, 2), 0);
    const NormalQuantizer quantizer(table);
    EXPECT_EQ(quantizer.nearest(1, 1, 0), 1);
    EXPECT_EQ(quantizer.nearest(0, 5, 1), 2);
    EXPECT_EQ(quantizer.nearest(-3, 1, 1), 3);
}

// The quick answer equals the full search for every kind of direction the
// estimator gives (integer sums, axes, face diagonals of the cube map) and
// for random real ones.
TEST(NormalQuantizer, agreesWithTheFullSearch) {
    std::mt19937 random(12);
    for (auto table : {tiberianSunNormals(), redAlert2Normals()}) {
        const NormalQuantizer quantizer(table);
        std::size_t checked = 0;
        for (int x = -6; x <= 6; ++x)
            for (int y = -6; y <= 6; ++y)
                for (int z = -6; z <= 6; ++z) {
                    if (x == 0 && y == 0 && z == 0)
                        continue;
                    ASSERT_EQ(quantizer.nearest(x, y, z), nearestNormalIndex(table, x, y, z))
                        << x << " " << y << " " << z;
                    ++checked;
                }
        std::uniform_int_distribution<int> large(-900, 900);
        std::normal_distribution<double> real(0.0, 1.0);
        for (int i = 0; i < 200000; ++i, ++checked) {
            const double x = i % 2 ? large(random) : real(random);
            const double y = i % 2 ? large(random) : real(random);
            const double z = i % 2 ? large(random) : real(random);
            ASSERT_EQ(quantizer.nearest(x, y, z), nearestNormalIndex(table, x, y, z))
                << x << " " << y << " " << z;
        }
        EXPECT_GT(checked, 200000u);
        // A few candidates per cell, not the whole table.
        EXPECT_LT(quantizer.meanCandidates(), 12.0);
    }
}

TEST(NormalQuantizer, rejectsEmptyAndOversizedTables) {
    EXPECT_THROW(NormalQuantizer(std::span<const NormalVector>()), std::invalid_argument);
    const std::vector<NormalVector> big(257, NormalVector{0, 0, 1});
    EXPECT_THROW(NormalQuantizer{big}, std::invalid_argument);
}

} // namespace
