/*
 * Builds the shared --game and --radius option records and reads both values into a GameOptions,
 * returning an error text at the first bad one.
 */
#include "GameOptions.h"

#include "CliNumbers.h"

#include <NormalEstimator.h>

CliOption gameOption(std::string_view help) {
    return {"--game", "ts|ra2", help};
}

CliOption radiusOption(std::string_view help) {
    return {"--radius", "N", help};
}

// A missing option leaves its member as it was, so pass a fresh GameOptions to see which were
// given.
std::optional<std::string> readGameOptions(const CliArguments& arguments, GameOptions& options) {
    if (const auto game = arguments.value("--game")) {
        if (*game == "ts")
            options.game = Game::TiberianSun;
        else if (*game == "ra2")
            options.game = Game::RedAlert2;
        else
            return "unknown game \"" + *game + "\" (ts or ra2)";
    }
    if (const auto radius = arguments.value("--radius")) {
        const auto value = parseWhole(*radius, kMinNormalRadius, kMaxNormalRadius);
        if (!value)
            return "the radius must be a number from " + std::to_string(kMinNormalRadius) + " to " +
                   std::to_string(kMaxNormalRadius) + ", not \"" + *radius + "\"";
        // The range check makes this narrowing lossless.
        options.radius = static_cast<int>(*value);
    }
    return std::nullopt;
}
