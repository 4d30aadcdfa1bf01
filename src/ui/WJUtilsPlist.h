#pragma once
// A property-list value (the XML form): text, integer, real, boolean, array or text-keyed dictionary.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PlistEntry;

struct PlistValue {
    enum class Kind { String, Integer, Real, Boolean, Array, Dict };
    Kind kind = Kind::String;
    std::string text;  // strings, dates and data as written
    long long integer = 0;
    double real = 0;
    bool boolean = false;
    std::vector<PlistValue> array;
    std::vector<PlistEntry> dict;  // in document order

    // The dictionary entry for `key`, or nullptr (also when this is no dictionary).
    const PlistValue* Find(std::string_view key) const;
    // The value as text, as a float or as an integer; none when it has no such reading.
    std::optional<std::string> AsText() const;
    std::optional<float> AsFloat() const;
    std::optional<int> AsInt() const;

    // The root value of an XML property list; none when the text is not one.
    static std::optional<PlistValue> Parse(std::string_view xml);
};

struct PlistEntry {
    std::string key;
    PlistValue value;
};
