/*
 * Turns option texts into integers, ranges and board sizes on top of engine::CommandLine. An
 * absent option gives the fallback without an error; a malformed one gives the fallback too but
 * leaves a message in valueError_. Callers can therefore read several options in a row and test
 * Valid() once before using the values. When several are malformed, the last message remains.
 */
#include "Arguments.h"

#include "board/level/LevelFile.h"

Arguments::Arguments(int argc, char** argv, int first, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flags)
    : line_(argc, argv, first, valueOptions, flags) {}

int Arguments::Integer(const std::string& name, int fallback, int least) {
    const std::optional<std::string> text = Text(name);
    if (!text) return fallback;
    const std::optional<int> value = ParseInteger(*text);
    if (!value) {
        valueError_ = name + " needs an integer, not \"" + *text + "\"";
    } else if (*value < least) {
        valueError_ =
            name + " needs an integer of " + std::to_string(least) + " or more, not \"" + *text + "\"";
        return fallback;
    }
    return value.value_or(fallback);
}

CountRange Arguments::Range(const std::string& name, CountRange fallback) {
    const std::optional<std::string> text = Text(name);
    if (!text) return fallback;
    // The search starts at index 1 so that a leading minus isn't taken for the separator. "2-5"
    // gives 2 and 5, and "4" has no dash and gives 4 for both ends.
    const size_t dash = text->find('-', 1);
    const std::optional<int> low = ParseInteger(text->substr(0, dash));
    const std::optional<int> high = dash == std::string::npos ? low : ParseInteger(text->substr(dash + 1));
    if (!low || !high || *low < 0 || *low > *high) {
        valueError_ = name + " needs a count or a range A-B, not \"" + *text + "\"";
        return fallback;
    }
    return {*low, *high};
}

std::pair<int, int> Arguments::Size(const std::string& name, std::pair<int, int> fallback) {
    const std::optional<std::string> text = Text(name);
    if (!text) return fallback;
    const size_t cross = text->find('x');
    // "8x6" gives 8 rows and 6 columns. Without an x the columns stay empty and the text is
    // rejected below.
    const std::optional<int> rows = ParseInteger(text->substr(0, cross));
    const std::optional<int> columns =
        cross == std::string::npos ? std::nullopt : ParseInteger(text->substr(cross + 1));
    if (!rows || !columns || *rows < 1 || *rows > kMaxBoardSide || *columns < 1 || *columns > kMaxBoardSide) {
        valueError_ = name + " needs ROWSxCOLUMNS of 1 to 20 each, not \"" + *text + "\"";
        return fallback;
    }
    return {*rows, *columns};
}
