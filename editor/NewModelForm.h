#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The New Voxel dialog without its widgets: the sizes it was shown with, the
// texts of its six edits and the rules for OK and Cancel. The Qt dialog
// NewModelDialog holds one of these and mirrors the texts; tests drive it directly.
//
// Invariant: outside btnOKClick, SizeX/Y/Z hold either the sizes the dialog
// was shown with or, after an accepted OK, the accepted sizes.
class NewModelForm {
public:
    // Sizes the caller sets before showing; the accepted sizes after OK.
    int32_t SizeX = 0;
    int32_t SizeY = 0;
    int32_t SizeZ = 0;
    // True when OK accepted at least one size that differs from the stored one.
    bool Changed = false;

    // Edit texts, index 0 = x, 1 = y, 2 = z.
    std::array<QString, 3> txtNew{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    std::array<QString, 3> txtCurrent{QStringLiteral("x"), QStringLiteral("y"),
                                      QStringLiteral("z")};

    // How the New command sets the dialog up: the current sizes, Changed true
    // (the first activation clears it again).
    void configureForNew(int32_t x, int32_t y, int32_t z);

    // Runs when the dialog is first shown and when the error box of OK
    // closes: Changed false, every edit refilled from the stored sizes.
    void formActivate();

    // What OK did. When accepted is false the dialog stays open, the message
    // has been shown through showError and focusAxis (0..2) names the edit
    // that must take the focus.
    struct OkResult {
        bool accepted = false;
        int focusAxis = -1;
        QString message;
    };

    // Validates x, y, z in that order. On the first invalid value it calls
    // showError with the message (the caller shows the "Error" box there),
    // refills the edits (FormActivate) and restores the sizes the dialog was
    // shown with. Sizes are stored axis by axis as they pass.
    OkResult btnOKClick(const std::function<void(const QString&)>& showError);

    // Changed false; the stored sizes stay those the dialog was shown with.
    void btnCancelClick();

    // Reads an edit's text as a whole integer: optional leading blanks, then
    // decimal digits with an optional sign, or, without a sign, hexadecimal
    // digits after "$", "x", "X", "0x" or "0X". Anything else, an empty text
    // or a number that does not fit 32 bits gives no value.
    static std::optional<int32_t> readValue(const QString& text);

    // The text shown when an axis (0..2) holds no value in 1..255.
    static QString rangeMessage(int axis);

private:
    int32_t& size(int axis);
};
