// Name comparison and the text parsers of GameUtils.
#include <cctype>
#include <cstdlib>
#include <string>

#include "ui/GameUtils.h"

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

// The whole text as a float (surrounding blanks allowed), else 0.
float ParseFloatOrZero(std::string_view text) {
    // strtof needs a terminating null, which a string_view does not promise.
    std::string copy(text);
    const char* begin = copy.c_str();
    char* end = nullptr;
    float value = std::strtof(begin, &end);
    if (end == begin) return 0.0f;
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // Leftover text voids the number: "3px" gives 0, not 3.
    return *end == '\0' ? value : 0.0f;
}

// The text inside the first and the last character, split at every `separator`.
std::vector<std::string_view> SplitInsideBrackets(std::string_view str, std::string_view separator) {
    std::vector<std::string_view> parts;
    if (str.size() < 2) return parts;
    // The outer characters are dropped whatever they are, so "(1, 2)" and "[1, 2]" split alike.
    std::string_view inner = str.substr(1, str.size() - 2);
    size_t start = 0;
    for (size_t found; (found = inner.find(separator, start)) != std::string_view::npos;
         start = found + separator.size()) {
        parts.push_back(inner.substr(start, found - start));
    }
    // The piece after the last separator; without a separator it is the whole inner text, so "()"
    // gives one empty part.
    parts.push_back(inner.substr(start));
    return parts;
}

// A missing component counts as 0, so a text with too few parts still gives a full vector.
float PartOrZero(const std::vector<std::string_view>& parts, size_t index) {
    return index < parts.size() ? ParseFloatOrZero(parts[index]) : 0.0f;
}

}  // namespace

bool GameUtils::Equals(std::string_view str1, std::string_view str2) {
    if (str1 == str2) return true;
    auto isCloneOf = [](std::string_view clone, std::string_view original) {
        // The caller has already checked the suffix, so length and prefix settle the rest:
        // "Box(Clone)" matches "Box", while "Box2(Clone)" does not.
        return clone.size() == original.size() + kCloneSuffix.size() && clone.starts_with(original);
    };
    if (str1.ends_with(kCloneSuffix)) return isCloneOf(str1, str2);
    if (str2.ends_with(kCloneSuffix)) return isCloneOf(str2, str1);
    return false;
}

engine::Vec2 GameUtils::ParsePositionString(std::string_view str) {
    size_t comma = str.find(',');
    // A comma at index 0 would make comma - 1 below wrap around to a huge length.
    if (comma == std::string_view::npos || comma == 0) return {};
    std::string_view x = str.substr(1, comma - 1);
    size_t yEnd = str.size() - 1;
    // For "(12,34)" the comma is at 3 and yEnd is 6, so y takes 2 characters from index 4. When
    // the text ends at the comma, y is empty and becomes 0.
    std::string_view y = yEnd > comma ? str.substr(comma + 1, yEnd - comma - 1) : std::string_view();
    return {ParseFloatOrZero(x), ParseFloatOrZero(y)};
}

// Splits at a comma followed by a blank, unlike ParsePositionString, which looks for the bare
// comma.
engine::Vec2 GameUtils::ParseVector2String(std::string_view str) {
    auto parts = SplitInsideBrackets(str, ", ");
    return {PartOrZero(parts, 0), PartOrZero(parts, 1)};
}

engine::Vec3 GameUtils::ParseVector3String(std::string_view str) {
    auto parts = SplitInsideBrackets(str, ", ");
    return {PartOrZero(parts, 0), PartOrZero(parts, 1), PartOrZero(parts, 2)};
}

// Takes one number per character, so the list is as long as the text: "407" gives 4, 0, 7, and
// "4,7" gives the same because a non-digit becomes 0.
std::vector<int> GameUtils::GetIntList(std::string_view value) {
    std::vector<int> digits;
    digits.reserve(value.size());
    for (char c : value) digits.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
    return digits;
}
