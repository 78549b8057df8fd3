/*
 * Parses decimal text into a bounded whole number, or nothing.
 */
#include "CliNumbers.h"

#include <charconv>
#include <system_error>

std::optional<int64_t> parseWhole(std::string_view text, int64_t low, int64_t high) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // For "12x", stop lands before end, so trailing text is refused.
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}
