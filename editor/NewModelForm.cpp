/*
 * Moves three sizes between the stored fields and the edit texts and checks what was typed.
 * configureForNew seeds the sizes, formActivate writes them into the texts, and btnOKClick reads
 * the new texts back through readValue, storing an axis as soon as it passes. The loops reach the
 * three named fields through size(axis), which returns a reference, so assigning to it changes the
 * public size itself.
 */
#include "NewModelForm.h"

#include <limits>

void NewModelForm::configureForNew(int32_t x, int32_t y, int32_t z) {
    SizeX = x;
    SizeY = y;
    SizeZ = z;
    Changed = true;
}

void NewModelForm::formActivate() {
    Changed = false;
    for (int axis = 0; axis < 3; ++axis) {
        txtCurrent[axis] = QString::number(size(axis));
        txtNew[axis] = txtCurrent[axis];
    }
}

NewModelForm::OkResult
NewModelForm::btnOKClick(const std::function<void(const QString&)>& showError) {
    // Kept because the loop overwrites the sizes as it goes: a bad z must still undo an x and y
    // that were already stored.
    const int32_t shownX = SizeX;
    const int32_t shownY = SizeY;
    const int32_t shownZ = SizeZ;
    Changed = false;
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<int32_t> value = readValue(txtNew[axis]);
        // The empty test comes first, since an empty optional must not be dereferenced. 1 and 255
        // pass, 0 and 256 do not.
        if (!value || *value < 1 || *value > 255) {
            OkResult result;
            result.focusAxis = axis;
            result.message = rangeMessage(axis);
            if (showError) {
                showError(result.message);
            }
            // The dialog becomes active again as the box closes; at that
            // moment the earlier axes already hold their accepted values.
            formActivate();
            // This must follow formActivate, which fills the edits from the partly updated sizes.
            // Shown with 10, 10, 10 and given 20, 30, 0, the edits end as 20, 30, 10 while the
            // sizes return to 10, 10, 10, so the next OK again sees 20 and 30 as changes.
            SizeX = shownX;
            SizeY = shownY;
            SizeZ = shownZ;
            Changed = false;
            return result;
        }
        if (*value != size(axis)) {
            size(axis) = *value;
            Changed = true;
        }
    }
    OkResult result;
    result.accepted = true;
    return result;
}

void NewModelForm::btnCancelClick() {
    Changed = false;
}

std::optional<int32_t> NewModelForm::readValue(const QString& text) {
    qsizetype pos = 0;
    while (pos < text.size() && text[pos] == QLatin1Char(' ')) {
        ++pos;
    }
    QStringView rest = QStringView(text).mid(pos);
    if (rest.isEmpty()) {
        return std::nullopt;
    }

    int base = 10;
    // The two-character prefixes are tested before the single characters: "0x1F" leaves "1F",
    // which is 31. A sign ahead of a prefix, as in "-$5", stays decimal and fails at the "$".
    if (rest.startsWith(QLatin1String("0x")) || rest.startsWith(QLatin1String("0X"))) {
        base = 16;
        rest = rest.mid(2);
    } else if (rest[0] == QLatin1Char('$') || rest[0] == QLatin1Char('x') ||
               rest[0] == QLatin1Char('X')) {
        base = 16;
        rest = rest.mid(1);
    }

    // Qt's conversion also allows blanks around the number, a sign after a
    // hexadecimal prefix and its own prefixes, so the digits are checked here.
    qsizetype digitsFrom = 0;
    if (base == 10 && !rest.isEmpty() &&
        (rest[0] == QLatin1Char('+') || rest[0] == QLatin1Char('-'))) {
        digitsFrom = 1;
    }
    // Catches a lone sign and a prefix without digits, such as "$".
    if (digitsFrom >= rest.size()) {
        return std::nullopt;
    }
    for (qsizetype i = digitsFrom; i < rest.size(); ++i) {
        const QChar c = rest[i];
        const bool decimal = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hex = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!decimal && !(base == 16 && hex)) {
            return std::nullopt;
        }
    }

    bool ok = false;
    // Parsing in 64 bits lets the range test see a 32-bit overflow: "$FFFFFFFF" becomes 4294967295
    // and is refused instead of turning into -1. Still longer numbers clear ok.
    const qlonglong value = rest.toLongLong(&ok, base);
    if (!ok || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

QString NewModelForm::rangeMessage(int axis) {
    static const char* const letters[] = {"x", "y", "z"};
    return QString::fromLatin1(letters[axis]) +
           QStringLiteral(" must be an integer number between 1 and 255");
}

int32_t& NewModelForm::size(int axis) {
    switch (axis) {
    case 0:
        return SizeX;
    case 1:
        return SizeY;
    default:
        return SizeZ;
    }
}
