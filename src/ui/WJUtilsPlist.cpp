/*
 * Turns property-list XML into a tree of PlistValue and reads scalars back out of it. Parse lets
 * tinyxml2 build the document, steps past an outer plist element and hands the first value to
 * ParseElement, which calls itself for array items and dictionary values. An element it cannot
 * accept makes the entire parse return none, so callers never get a partial tree. The tree holds
 * its own strings and does not depend on the XML document afterwards.
 */
#include "ui/WJUtilsPlist.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

std::optional<PlistValue> ParseElement(const tinyxml2::XMLElement& element) {
    PlistValue value;
    std::string_view tag = element.Name();
    // An element without text, such as an empty string element, yields a null pointer here, which
    // std::string must not be given.
    const char* text = element.GetText() != nullptr ? element.GetText() : "";
    if (tag == "string" || tag == "date" || tag == "data") {
        value.text = text;
    } else if (tag == "integer") {
        value.kind = PlistValue::Kind::Integer;
        // Reads the leading number and ignores what follows; text without one becomes 0 instead of
        // failing the parse.
        value.integer = std::strtoll(text, nullptr, 10);
    } else if (tag == "real") {
        value.kind = PlistValue::Kind::Real;
        value.real = std::strtod(text, nullptr);
    } else if (tag == "true" || tag == "false") {
        value.kind = PlistValue::Kind::Boolean;
        value.boolean = tag == "true";
    } else if (tag == "array") {
        value.kind = PlistValue::Kind::Array;
        for (const auto* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            std::optional<PlistValue> item = ParseElement(*child);
            if (!item) return std::nullopt;
            value.array.push_back(std::move(*item));
        }
    } else if (tag == "dict") {
        value.kind = PlistValue::Kind::Dict;
        for (const auto* key = element.FirstChildElement("key"); key != nullptr;
             key = key->NextSiblingElement("key")) {
            // The value is the next element of whatever name. Two keys in a row therefore fail,
            // since "key" is no value tag, and so does a last key without a value.
            const tinyxml2::XMLElement* item = key->NextSiblingElement();
            if (item == nullptr) return std::nullopt;
            std::optional<PlistValue> parsed = ParseElement(*item);
            if (!parsed) return std::nullopt;
            value.dict.push_back({key->GetText() != nullptr ? key->GetText() : "", std::move(*parsed)});
        }
    } else {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<PlistValue> PlistValue::Parse(std::string_view xml) {
    tinyxml2::XMLDocument document;
    // The explicit size matters because a string_view need not end in a terminator.
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    const tinyxml2::XMLElement* root = document.RootElement();
    // The wrapper is optional: a bare dict as root is accepted too, while an empty plist element
    // leaves no root and gives none.
    if (root != nullptr && std::strcmp(root->Name(), "plist") == 0) root = root->FirstChildElement();
    if (root == nullptr) return std::nullopt;
    return ParseElement(*root);
}

// A linear search in which the first of several equal keys wins. The pointer refers into this
// value's own dict and is lost when that changes or dies.
const PlistValue* PlistValue::Find(std::string_view key) const {
    for (const PlistEntry& entry : dict) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

std::optional<std::string> PlistValue::AsText() const {
    switch (kind) {
        case Kind::String:
            return text;
        case Kind::Integer:
            return std::to_string(integer);
        // Writes six decimals, so 0.5 reads as "0.500000".
        case Kind::Real:
            return std::to_string(real);
        case Kind::Boolean:
            return boolean ? "true" : "false";
        default:
            return std::nullopt;
    }
}

namespace {

// The whole text as a number of type T, else none.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T parsed{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Requires the number to fill the text: "12px", " 12" and an empty text all give none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return parsed;
}

}  // namespace

std::optional<float> PlistValue::AsFloat() const {
    if (kind == Kind::Integer) return static_cast<float>(integer);
    if (kind == Kind::Real) return static_cast<float>(real);
    return kind == Kind::String ? ParseWhole<float>(text) : std::nullopt;
}

std::optional<int> PlistValue::AsInt() const {
    if (kind == Kind::Integer) return static_cast<int>(integer);
    // A real loses its fraction, 2.9 becoming 2, whereas the text "2.9" gives none because integer
    // parsing stops at the point.
    if (kind == Kind::Real) return static_cast<int>(real);
    return kind == Kind::String ? ParseWhole<int>(text) : std::nullopt;
}
