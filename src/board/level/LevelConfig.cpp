/*
 * Converts the level configuration between XML text and a LevelRange, and uses that range to turn
 * a level number into the number of the file to read. Reading applies the LevelInfo elements in
 * order and stops at the first bad one.
 */
#include "board/level/LevelConfig.h"

#include <tinyxml2.h>

#include <cstdint>

namespace {

// Both values go into a local entry first, so an element with one bad value leaves the range as it
// was.
std::optional<LevelFileError> ReadEntry(const tinyxml2::XMLElement& element, LevelRange& range) {
    LevelRange entry;
    for (auto [name, value] :
         {std::pair{"MaxLevel", &entry.MaxLevel}, std::pair{"StartLevel", &entry.StartLevel}}) {
        const char* text = element.Attribute(name);
        const std::optional<int> parsed = text ? ParseInteger(text) : std::nullopt;
        if (!parsed) {
            return LevelFileError{"LevelInfo", std::string(name) + " is not an integer: " +
                                                   (text ? "\"" + std::string(text) + "\"" : "missing")};
        }
        *value = *parsed;
    }
    range = entry;
    return std::nullopt;
}

}  // namespace

LevelConfigReadResult ReadLevelConfig(std::string_view text) {
    LevelConfigReadResult result;
    tinyxml2::XMLDocument document;
    // The length is passed along because a string_view need not end in a null character.
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        result.Error = LevelFileError{"", "not an XML text: " + DescribeXmlError(document)};
        return result;
    }
    // The root must be the very first node: an XML declaration or a comment ahead of it makes
    // ToElement return null.
    const tinyxml2::XMLNode* first = document.FirstChild();
    const tinyxml2::XMLElement* root = first ? first->ToElement() : nullptr;
    if (!root) {
        result.Error = LevelFileError{"", "the text does not start with its root element"};
        return result;
    }
    for (const tinyxml2::XMLElement* element = root->FirstChildElement("LevelInfo"); element;
         element = element->NextSiblingElement("LevelInfo")) {
        // The assignment is intended: it stores the outcome and tests whether it holds an error. A
        // failed entry is not counted.
        if ((result.Error = ReadEntry(*element, result.Range))) return result;
        ++result.EntriesRead;
    }
    return result;
}

std::string WriteLevelConfig(const LevelRange& range) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Root");
    document.InsertEndChild(root);
    tinyxml2::XMLElement* entry = root->InsertNewChildElement("LevelInfo");
    entry->SetAttribute("MaxLevel", range.MaxLevel);
    entry->SetAttribute("StartLevel", range.StartLevel);
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return printer.CStr();
}

int LevelFileNumber(int level, const LevelRange& range) {
    // Equal ends would make the divisor below zero, so they must return here.
    if (range.MaxLevel == range.StartLevel || level <= range.MaxLevel) return level;
    // In 64 bits, since a configuration may put either end anywhere; the file number lies between the
    // cycle's start and the level, so it fits an int again.
    const int64_t start = range.StartLevel;
    // With StartLevel 4 and MaxLevel 10, level 12 reads file 4 + (12 - 4) % 6 = 6.
    return static_cast<int>(start + (level - start) % (range.MaxLevel - start));
}
