#pragma once
// Splitting the tables' list texts ("a,b", "Slot|Key").
#include <sstream>
#include <string>
#include <vector>

namespace dressup_text {

// Every part between separators, empty ones included.
inline std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    return parts;
}

}  // namespace dressup_text
