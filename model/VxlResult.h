#pragma once

// What a load or save of a VXL document gives back: one value the caller
// holds, rather than fields of the document it must remember to read.

#include <cstdint>
#include <string>
#include <utility>

// Result codes. The section decoder returns them too.
enum : uint8_t {
    kVxlOk = 0,
    kVxlShortRead = 1,     // a read came up short
    kVxlWriteFailed = 2,   // the writer could not write every byte
    kVxlEmptySpanData = 3, // the span data's extent is below 1
    kVxlCountMismatch = 5, // a span's closing count differs from its opening count
    kVxlBadSpan = 6,       // any other decoding failure
    kVxlNotLoaded = 7,     // a save of a document that holds nothing: no byte was written
};

// ErrorText is empty on success and for the two quiet failures (a short file
// header, a save of a document that is not loaded). DebugFailure is set for
// the failures the editor shows in its "Debug:" box: every other failure.
struct [[nodiscard]] VxlResult {
    uint8_t ErrorCode = kVxlOk;
    std::string ErrorText;
    bool DebugFailure = false;

    bool ok() const { return ErrorCode == kVxlOk; }
    explicit operator bool() const { return ok(); }

    // A failure shown in the "Debug:" box.
    static VxlResult debugFailure(uint8_t code, std::string text) {
        return VxlResult{code, std::move(text), true};
    }
};
