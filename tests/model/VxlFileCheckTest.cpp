// Which files' headers cannot describe a model, and the words they are
// refused with.

#include "DamagedVxlCases.h"

#include "VxlModel.h"

#include <gtest/gtest.h>

namespace {

// Runs the shared table through both forms of the check: the fault that checkVxlFile returns must
// match the table, and requireVxlFile must throw for exactly those cases whose fault is not None.
TEST(VxlFileCheck, headersThatCannotDescribeAModelAreNamedForWhatTheyAre) {
    for (const damagedvxl::Case& c : damagedvxl::cases()) {
        EXPECT_EQ(checkVxlFile(c.bytes), c.fault) << c.name;
        if (c.fault != VxlFileFault::None) {
            EXPECT_THROW(requireVxlFile(c.bytes, "unit.vxl"), VxlFileRefused) << c.name;
        } else {
            EXPECT_NO_THROW(requireVxlFile(c.bytes, "unit.vxl")) << c.name;
        }
    }
}

TEST(VxlFileCheck, everyFileItPassesStillReadsAsTheReaderReadsIt) {
    // The check refuses nothing the reader accepts from the table.
    for (const damagedvxl::Case& c : damagedvxl::cases()) {
        VxlModel document;
        const VxlResult loaded = document.loadFromBytes(c.bytes.data(), c.bytes.size(), "x.vxl");
        // Only files that load with at least one section bind the check. One that loads without
        // sections may still be refused, since it holds no model to show.
        if (loaded && !document.Sections.empty()) {
            EXPECT_EQ(checkVxlFile(c.bytes), VxlFileFault::None) << c.name;
        }
    }
}

TEST(VxlFileCheck, refusalsNameTheFile) {
    EXPECT_EQ(vxlFileRefusal("/mods/htnk.vxl", VxlFileFault::NotAModel),
              "/mods/htnk.vxl is not a Tiberian Sun or Red Alert 2 voxel model");
    EXPECT_EQ(vxlFileRefusal("cut.vxl", VxlFileFault::CutShort), "cut.vxl is cut short");
    EXPECT_EQ(vxlFileRefusal("fine.vxl", VxlFileFault::None), "");
    try {
        // Empty input counts as not being a model rather than as cut short, and the exception
        // carries the same words as vxlFileRefusal.
        requireVxlFile({}, "map.vxl");
        FAIL() << "an empty file was taken";
    } catch (const VxlFileRefused& refused) {
        EXPECT_STREQ(refused.what(), "map.vxl is not a Tiberian Sun or Red Alert 2 voxel model");
    }
}

} // namespace
