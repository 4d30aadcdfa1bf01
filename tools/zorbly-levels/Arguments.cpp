#include "Arguments.h"

#include "board/level/LevelFile.h"

Arguments::Arguments(int argc, char** argv, int first, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flags) {
    for (int i = first; i < argc && error_.empty(); ++i) {
        const std::string argument = argv[i];
        if (!argument.starts_with("--")) {
            positional_.push_back(argument);
        } else if (flags.contains(argument)) {
            flags_.insert(argument);
        } else if (!valueOptions.contains(argument)) {
            error_ = "unknown option " + argument;
        } else if (i + 1 >= argc) {
            error_ = argument + " needs a value";
        } else {
            values_[argument] = argv[++i];
        }
    }
}

std::optional<std::string> Arguments::Text(const std::string& name) const {
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

int Arguments::Integer(const std::string& name, int fallback) {
    const std::optional<std::string> text = Text(name);
    if (!text) return fallback;
    const std::optional<int> value = ParseInteger(*text);
    if (!value) error_ = name + " needs an integer, not \"" + *text + "\"";
    return value.value_or(fallback);
}

CountRange Arguments::Range(const std::string& name, CountRange fallback) {
    const std::optional<std::string> text = Text(name);
    if (!text) return fallback;
    const size_t dash = text->find('-', 1);
    const std::optional<int> low = ParseInteger(text->substr(0, dash));
    const std::optional<int> high = dash == std::string::npos ? low : ParseInteger(text->substr(dash + 1));
    if (!low || !high || *low < 0 || *low > *high) {
        error_ = name + " needs a count or a range A-B, not \"" + *text + "\"";
        return fallback;
    }
    return {*low, *high};
}

std::pair<int, int> Arguments::Size(const std::string& name, std::pair<int, int> fallback) {
    const std::optional<std::string> text = Text(name);
    if (!text) return fallback;
    const size_t cross = text->find('x');
    const std::optional<int> rows = ParseInteger(text->substr(0, cross));
    const std::optional<int> columns =
        cross == std::string::npos ? std::nullopt : ParseInteger(text->substr(cross + 1));
    if (!rows || !columns || *rows < 1 || *rows > kMaxBoardSide || *columns < 1 || *columns > kMaxBoardSide) {
        error_ = name + " needs ROWSxCOLUMNS of 1 to 20 each, not \"" + *text + "\"";
        return fallback;
    }
    return {*rows, *columns};
}
