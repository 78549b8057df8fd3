// kvadrel-cli with models of several sections: import brings every section
// and the motion file beside the model, export writes them all back byte for
// byte, info describes the project.

#include "../editor/ImportFixtures.h"

#include "HvaFile.h"

#include "CliRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

namespace {

using importfixtures::SectionCells;

// Cells with i % 4 == 1 stay 0, which makes them empty; the others have bit 16 set and are used.
// In the 3x4x2 part 6 of 24 cells stay empty, which gives the 18 used cells the tests look for.
// colour must stay at 249 or below, or adding i % 7 would carry into bit 16.
SectionCells part(std::string name, int sx, int sy, int sz, uint32_t colour) {
    std::vector<uint32_t> cells(std::size_t(sx) * std::size_t(sy) * std::size_t(sz));
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (i % 4 != 1)
            cells[i] = 0x10000u | (colour + uint32_t(i % 7)) << 8 | uint32_t(i * 7 % 244);
    return importfixtures::sectionOf(std::move(name), sx, sy, sz, std::move(cells));
}

class SectionsCommand : public testing::Test {
protected:
    void SetUp() override {
        // Sizes, names and colour ranges all differ, so sections that were swapped or mixed up
        // would change the exported bytes.
        const std::vector<SectionCells> sections = {part("body", 8, 6, 5, 30),
                                                    part("left foot", 3, 4, 2, 60),
                                                    part("gun barrel", 2, 2, 9, 90)};
        m_vxl = importfixtures::vxlBytes(sections);
        std::vector<std::array<char, kHvaNameSize>> names;
        std::vector<std::vector<HvaMatrix>> motion(sections.size());
        for (std::size_t s = 0; s < sections.size(); ++s) {
            // The braces zero the array, so the bytes after a short name are 0. The copy does not
            // check the length: a name may have at most kHvaNameSize characters.
            std::array<char, kHvaNameSize> name{};
            std::copy(sections[s].name.begin(), sections[s].name.end(), name.begin());
            names.push_back(name);
            for (int f = 0; f < 5; ++f) {
                // The angle grows with both frame and section: section 0 never turns, section 2
                // reaches 0.2 * 4 * 2 = 1.6 radians in frame 4. Different motion per section and
                // frame makes a wrong order visible.
                const float a = 0.2f * float(f) * float(s);
                motion[s].push_back({std::cos(a), 0, std::sin(a), float(f), 0, 1, 0, 0,
                                     -std::sin(a), 0, std::cos(a), 0.5f * float(s)});
            }
        }
        m_hva = writeHva("mech", names, motion);
        writeFile(file("mech.vxl"), m_vxl);
        // The motion file has the model's base name and folder because the import commands name
        // just mech.vxl and have to find it from there.
        writeFile(file("mech.hva"), m_hva);
    }
    std::string file(const std::string& name) const { return (m_scratch.path() / name).string(); }
    CliRun run(const std::vector<std::string>& arguments) {
        return runKvadrelCli(arguments, m_scratch.path());
    }

    ScratchFolder m_scratch{"kvadrel-sections-"};
    std::vector<uint8_t> m_vxl;
    std::vector<uint8_t> m_hva;
};

TEST_F(SectionsCommand, importAndExportGiveBackEverySectionAndFrame) {
    const CliRun imported = run({"import", file("mech.vxl"), file("mech.svxl")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("body: "), std::string::npos) << imported.out;
    EXPECT_NE(imported.out.find("left foot: 18 used cells"), std::string::npos) << imported.out;
    EXPECT_NE(imported.out.find("gun barrel: "), std::string::npos);
    EXPECT_NE(imported.out.find("motion: 5 frames"), std::string::npos);

    const CliRun exported =
        run({"export", "--hva", file("back.hva"), file("mech.svxl"), file("back.vxl")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(readFile(file("back.vxl")), m_vxl);
    std::vector<uint8_t> hva = readFile(file("back.hva"));
    // The motion file carries its own name: "back" here, "mech" before.
    ASSERT_EQ(hva.size(), m_hva.size());
    // The first 16 bytes hold the name and are skipped. The size check must come first, since this
    // form of std::equal takes no end for the second range and would read past it.
    EXPECT_TRUE(std::equal(hva.begin() + 16, hva.end(), m_hva.begin() + 16));

    const CliRun info = run({"info", file("mech.svxl")});
    ASSERT_EQ(info.status, 0) << info.err;
    for (const char* line :
         {"sections 3\n", "frames 5\n", "section 1 left foot\n", "  size 3x4x2\n",
          "  imported left foot, 18 used cells\n", "section 2 gun barrel\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
}

TEST_F(SectionsCommand, oneSectionAndADamagedMotionFileAreImportedWithoutMotion) {
    const CliRun one = run({"import", "--section", "2", file("mech.vxl"), file("gun.svxl")});
    ASSERT_EQ(one.status, 0) << one.err;
    // rfind with position 0 matches only at the start, so no line for another section may come
    // before this one.
    EXPECT_EQ(one.out.rfind("gun barrel: ", 0), 0u) << one.out;
    const CliRun oneInfo = run({"info", file("gun.svxl")});
    EXPECT_NE(oneInfo.out.find("sections 1\n"), std::string::npos) << oneInfo.out;
    // mech.hva is still intact at this point, so the 0 shows that importing a single section
    // leaves the motion out.
    EXPECT_NE(oneInfo.out.find("frames 0\n"), std::string::npos);

    std::vector<uint8_t> cut = m_hva;
    // Losing seven bytes is enough to have the whole motion file refused: the import still
    // succeeds and warns on stderr, but reports no frames at all.
    cut.resize(cut.size() - 7);
    writeFile(file("mech.hva"), cut);
    const CliRun imported = run({"import", file("mech.vxl"), file("mech.svxl")});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.err.find("mech.hva"), std::string::npos) << imported.err;
    EXPECT_NE(imported.err.find("imported without it"), std::string::npos) << imported.err;
    EXPECT_EQ(imported.out.find("motion:"), std::string::npos);
    const CliRun exported = run({"export", file("mech.svxl"), file("back.vxl")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(readFile(file("back.vxl")), m_vxl);
}

TEST_F(SectionsCommand, infoNamesDroppedSectionData) {
    ASSERT_EQ(run({"import", file("mech.vxl"), file("mech.svxl")}).status, 0);
    std::vector<uint8_t> bytes = readFile(file("mech.svxl"));
    // A byte of the last section record, before the imported file's block.
    const std::string tag = "KVFI";
    const auto block = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    // Without the tag, block would be the end of the file and the next step would change some
    // other byte than one of a section record.
    ASSERT_NE(block, bytes.end());
    *(block - 3) ^= 0x01;
    writeFile(file("damaged.svxl"), bytes);
    const CliRun info = run({"info", file("damaged.svxl")});
    ASSERT_EQ(info.status, 0) << info.err;
    // One damaged byte in the last record costs more than that section: of three, one is left, and
    // info still ends with status 0 and gives the reason.
    EXPECT_NE(info.out.find("sections 1\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("dropped The import data after the cube list does not match its "
                            "checksum"),
              std::string::npos)
        << info.out;
}

} // namespace
