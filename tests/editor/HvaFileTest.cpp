// The motion file: its bytes against an encoding written out here field by
// field, and the export command that writes it for the edited voxel.

#include "HvaFile.h"
#include "FakeDialogs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Little-endian bytes of an unsigned number and of an IEEE single.
void appendU32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
void appendFloat(std::vector<uint8_t>& out, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    appendU32(out, v);
}
void appendName(std::vector<uint8_t>& out, const std::string& name) {
    std::vector<uint8_t> field(16, 0);
    std::copy(name.begin(), name.end(), field.begin());
    out.insert(out.end(), field.begin(), field.end());
}

// One frame, identity for each section: 1.0f is 00 00 80 3F.
std::vector<uint8_t> referenceHva(const std::string& name,
                                  const std::vector<std::string>& sections) {
    std::vector<uint8_t> out;
    appendName(out, name);
    appendU32(out, 1);
    appendU32(out, static_cast<uint32_t>(sections.size()));
    for (const std::string& section : sections)
        appendName(out, section);
    for (std::size_t s = 0; s < sections.size(); ++s)
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                appendFloat(out, row == column ? 1.0f : 0.0f);
    return out;
}

std::array<char, kHvaNameSize> sectionName(const char* text, std::size_t size) {
    std::array<char, kHvaNameSize> name{};
    std::memcpy(name.data(), text, size);
    return name;
}

TEST(HvaFile, oneFrameOfIdentityPerSection) {
    // The template's section name: "DUMMY01", a zero, then bytes that are
    // not part of the name.
    const std::array<char, kHvaNameSize> names[] = {sectionName("DUMMY01\0\x11\0\0\0\x91\0\0", 16),
                                                    sectionName("TURRET", 6)};
    const std::vector<uint8_t> bytes = writeIdentityHva("tank", names);
    EXPECT_EQ(bytes, referenceHva("tank", {"DUMMY01", "TURRET"}));
    EXPECT_EQ(bytes.size(), 24u + 2 * 16 + 2 * 48);
    // 1.0 as an IEEE single, little-endian, at the first matrix value.
    const std::vector<uint8_t> one(bytes.begin() + 56, bytes.begin() + 60);
    EXPECT_EQ(one, (std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F}));
}

TEST(HvaFile, namesAreCutToFifteenBytes) {
    const std::array<char, kHvaNameSize> full[] = {sectionName("ABCDEFGHIJKLMNOP", 16)};
    const std::vector<uint8_t> bytes = writeIdentityHva("0123456789abcdefgh", full);
    EXPECT_EQ(bytes, referenceHva("0123456789abcde", {"ABCDEFGHIJKLMNO"}));
}

TEST(HvaFile, nameComesFromTheFileName) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/mods/units/htnk.hva", "htnk"},
        {"htnk", "htnk"},
        {"/a.b/tank.v2.hva", "tank.v2"},
        {"/x/averyveryverylongname.hva", "averyveryverylo"},
        // 14 ASCII bytes and a two-byte letter: the letter is not cut in half.
        {"/x/abcdefghijklmn\xc3\xa9.hva", "abcdefghijklmn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hvaNameForPath(c.path), c.name) << c.path;
}

class MotionExport : public ::testing::Test, public EditorFixture {};

TEST_F(MotionExport, menuCommandWritesTheFileForTheDocument) {
    newVoxel(20, 30, 40);
    dialogs.exportAnswers.push_back(path("htnk.hva"));
    core.files().exportMotionFile();
    ASSERT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].Filter, "Motion File|*.hva");
    EXPECT_EQ(dialogs.fileRequests[0].DefaultSuffix, "hva");
    EXPECT_EQ(readBytes(path("htnk.hva")), referenceHva("htnk", {"DUMMY01"}));
    EXPECT_EQ(core.fileName(), "unnamed.svxl"); // like the other exports
}

TEST_F(MotionExport, everyVxlExportWritesTheMotionFileBesideTheModel) {
    newVoxel(20, 30, 40);
    dialogs.exportAnswers.push_back(path("htnk.vxl"));
    core.files().exportFor(Game::TiberianSun);
    dialogs.exportAnswers.push_back(path("mod.unit.vxl"));
    core.files().exportFor(Game::RedAlert2);
    ASSERT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(readBytes(path("htnk.hva")), referenceHva("htnk", {"DUMMY01"}));
    EXPECT_EQ(readBytes(path("mod.unit.hva")), referenceHva("mod.unit", {"DUMMY01"}));
    EXPECT_EQ(readBytes(path("htnk.vxl")).back(), 2); // the model itself, for its game
    EXPECT_EQ(readBytes(path("mod.unit.vxl")).back(), 4);
}

TEST_F(MotionExport, whenEitherFileCannotBeWrittenNeitherChanges) {
    newVoxel();
    const std::vector<uint8_t> before = {'o', 'l', 'd'};
    // The motion file's name is taken by a folder: the model stays as it was.
    writeBytes(path("held.vxl"), before);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("held.hva")));
    EXPECT_FALSE(core.files().exportFor(Game::RedAlert2, path("held.vxl")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].Text.find("held.hva"), std::string::npos);
    EXPECT_EQ(readBytes(path("held.vxl")), before);
    // The model's name is taken: the motion file stays as it was.
    writeBytes(path("kept.hva"), before);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("kept.vxl")));
    EXPECT_FALSE(core.files().exportFor(Game::RedAlert2, path("kept.vxl")));
    EXPECT_EQ(readBytes(path("kept.hva")), before);
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(MotionExport, cancelAndNotEditableWriteNothing) {
    core.files().exportMotionFile(); // not editable: no dialog
    EXPECT_TRUE(dialogs.fileRequests.empty());
    newVoxel();
    core.files().exportMotionFile(); // cancelled
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(MotionExport, failedWriteIsReported) {
    newVoxel();
    // A folder of that name cannot be replaced by the file.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.hva")));
    EXPECT_FALSE(core.files().exportMotionFile(path("taken.hva")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].Text.find("taken.hva"), std::string::npos);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("taken.hva"))).isDir());
    EXPECT_FALSE(core.files().exportMotionFile(path("no folder/x.hva")));
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

} // namespace
