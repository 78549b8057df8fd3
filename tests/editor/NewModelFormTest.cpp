/*
 * Checks the size dialog's logic without a window: the tests write text into the edits, call the
 * button handlers directly and receive error messages through a callback. A form is configured
 * with the present sizes and then activated, which fills the edits. OK reads the edits in the
 * order x, y, z and either takes over all three sizes or reports the first bad one and keeps the
 * old sizes. Changed tells the caller whether accepted sizes differ from the shown ones.
 */
#include "NewModelForm.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A dialog shown for New on a 10 x 12 x 14 section, activated once.
NewModelForm shownForNew() {
    NewModelForm form;
    form.configureForNew(10, 12, 14);
    // Has to follow configureForNew, since activation copies the configured sizes into the edits
    // and clears Changed.
    form.formActivate();
    return form;
}

} // namespace

// Leading spaces are skipped, but a tab or anything after the number makes the text invalid. A
// sign is allowed only before decimal digits, and $, x, X, 0x or 0X starts a hexadecimal number,
// so X1f is 16 + 15 = 31. Leading zeros do not mean octal. The 1 to 255 limit is not applied here:
// 256 and -3 are read, and OK refuses them.
TEST(NewModelForm, readsValuesByTheEditRules) {
    struct Case {
        const char* text;
        // Empty when the text is not a number or, as with 99999999999, does not fit 32 bits.
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"7", 7},
        {"255", 255},
        {"256", 256},
        {" 7", 7},
        {"   42", 42},
        {"+5", 5},
        {"-3", -3},
        {"007", 7},
        {"$FF", 255},
        {"$ff", 255},
        {"xA", 10},
        {"X1f", 31},
        {"0x10", 16},
        {"0XfF", 255},
        {"  $1", 1},
        {"7 ", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"1a", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"x", std::nullopt},
        {"-$5", std::nullopt},
        {"$-5", std::nullopt},
        {"+0x5", std::nullopt},
        {"0x+5", std::nullopt},
        {"+", std::nullopt},
        {"1.5", std::nullopt},
        {"\t7", std::nullopt},
        {"$ 5", std::nullopt},
        {"99999999999", std::nullopt},
        {"$G", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewModelForm::readValue(QString::fromLatin1(c.text)), c.value)
            << '"' << c.text << '"';
    }
}

TEST(NewModelForm, activationFillsEditsAndClearsChanged) {
    NewModelForm form;
    form.configureForNew(10, 12, 14);
    // Changed is already true between configuring and activation, so it means something only once
    // the dialog has been shown.
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(form.txtNew[0], "x"); // not filled before the dialog shows
    form.formActivate();
    EXPECT_FALSE(form.Changed);
    EXPECT_EQ(form.txtCurrent, (std::array<QString, 3>{"10", "12", "14"}));
    EXPECT_EQ(form.txtNew, (std::array<QString, 3>{"10", "12", "14"}));
}

// The numbers are compared and not the text: "$A", " 12" and "0x0E" read as 10, 12 and 14, so
// Changed stays false. The last row takes both ends of the range, 1 and 255.
TEST(NewModelForm, okAcceptsValidSizesAndReportsChange) {
    struct Case {
        const char* x;
        const char* y;
        const char* z;
        bool changed;
        int32_t sx, sy, sz;
    };
    const Case cases[] = {
        {"10", "12", "14", false, 10, 12, 14}, // untouched
        {"20", "12", "14", true, 20, 12, 14},
        {"$A", " 12", "0x0E", false, 10, 12, 14}, // same values, other spelling
        {"255", "$FF", "1", true, 255, 255, 1},
    };
    for (const Case& c : cases) {
        NewModelForm form = shownForNew();
        form.txtNew = {c.x, c.y, c.z};
        int boxes = 0;
        // Counts error boxes, of which a valid set of sizes must open none.
        const auto result = form.btnOKClick([&](const QString&) { ++boxes; });
        EXPECT_TRUE(result.accepted) << c.x << ' ' << c.y << ' ' << c.z;
        EXPECT_EQ(boxes, 0);
        EXPECT_EQ(form.Changed, c.changed) << c.x << ' ' << c.y << ' ' << c.z;
        EXPECT_EQ(form.SizeX, c.sx);
        EXPECT_EQ(form.SizeY, c.sy);
        EXPECT_EQ(form.SizeZ, c.sz);
    }
}

// Checking stops at the first bad axis. In the row with "abc" and "0" both y and z are wrong, yet
// only y is reported and given the focus.
TEST(NewModelForm, okRejectsTheFirstBadAxisAndStaysOpen) {
    struct Case {
        const char* x;
        const char* y;
        const char* z;
        int axis;
        const char* message;
    };
    const Case cases[] = {
        {"0", "12", "14", 0, "x must be an integer number between 1 and 255"},
        {"256", "12", "14", 0, "x must be an integer number between 1 and 255"},
        {"7 ", "12", "14", 0, "x must be an integer number between 1 and 255"},
        {"10", "abc", "0", 1, "y must be an integer number between 1 and 255"},
        {"10", "12", "", 2, "z must be an integer number between 1 and 255"},
        {"10", "12", "-1", 2, "z must be an integer number between 1 and 255"},
    };
    for (const Case& c : cases) {
        NewModelForm form = shownForNew();
        form.txtNew = {c.x, c.y, c.z};
        std::vector<QString> shown;
        const auto result = form.btnOKClick([&](const QString& m) { shown.push_back(m); });
        EXPECT_FALSE(result.accepted);
        EXPECT_EQ(result.focusAxis, c.axis);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], c.message);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(form.Changed);
        // The sizes the caller reads keep their old values after a refusal.
        EXPECT_EQ(form.SizeX, 10);
        EXPECT_EQ(form.SizeY, 12);
        EXPECT_EQ(form.SizeZ, 14);
        // The refused text is replaced by the shown size. The axes before it held their old values
        // in these rows, so all edits end up as 10, 12 and 14.
        EXPECT_EQ(form.txtNew, (std::array<QString, 3>{"10", "12", "14"})) << c.x;
    }
}

// An accepted x survives in the edit but does not reach SizeX until a later OK finds all three
// axes valid.
TEST(NewModelForm, editsShowEarlierAcceptedAxesAfterTheErrorBox) {
    NewModelForm form = shownForNew();
    form.txtNew = {"20", "abc", "14"};
    std::array<QString, 3> seenWhenBoxClosed;
    const auto first = form.btnOKClick([&](const QString&) {});
    seenWhenBoxClosed = form.txtNew;
    EXPECT_FALSE(first.accepted);
    // x had been accepted when the box closed; y and z are refilled as shown.
    EXPECT_EQ(seenWhenBoxClosed, (std::array<QString, 3>{"20", "12", "14"}));
    EXPECT_EQ(form.SizeX, 10);

    // y corrected back to its old value: x 20 is accepted and Changed is set.
    form.txtNew[1] = "12";
    // Any error box on the second try fails the test.
    const auto second = form.btnOKClick([&](const QString&) { ADD_FAILURE(); });
    EXPECT_TRUE(second.accepted);
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(form.SizeX, 20);
    EXPECT_EQ(form.SizeY, 12);
    EXPECT_EQ(form.SizeZ, 14);
}

// The typed 30, 31 and 32 are dropped without being read into the sizes.
TEST(NewModelForm, cancelKeepsShownSizesAndClearsChanged) {
    NewModelForm form = shownForNew();
    form.txtNew = {"30", "31", "32"};
    form.btnCancelClick();
    EXPECT_FALSE(form.Changed);
    EXPECT_EQ(form.SizeX, 10);
    EXPECT_EQ(form.SizeY, 12);
    EXPECT_EQ(form.SizeZ, 14);
}
