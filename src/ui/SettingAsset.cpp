/*
 * Loads the language setting from a JSON file and converts languages to and from their names. One
 * name table serves both directions: LoadFile searches it for the name in the file, and IsChinese
 * looks up the name of the stored value. A file that gives no known language is logged and yields
 * null.
 */
#include "ui/SettingAsset.h"

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace {

// A name's position is its enum value, so table and SystemLanguage must keep the same order.
constexpr std::array<std::string_view, 43> kLanguageNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    const auto index = static_cast<size_t>(language);
    // A value outside the table, such as a negative one cast to a huge index, reads as "Unknown".
    return index < kLanguageNames.size() ? kLanguageNames[index] : "Unknown";
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    // The match is exact, including case: "chinese" finds nothing.
    for (size_t i = 0; i < kLanguageNames.size(); ++i)
        if (kLanguageNames[i] == name) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

bool SettingAsset::IsChinese() const {
    std::string name(SystemLanguageName(Language));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Compares the whole name, so "ChineseSimplified" and "ChineseTraditional" give false.
    return name == "chinese";
}

std::shared_ptr<SettingAsset> SettingAsset::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON becomes a discarded value that is no object. An unopened file
    // gives empty text and ends the same way.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    // The order matters: the key is looked up only in an object, and its type tested only once it
    // exists.
    if (!json.is_object() || !json.contains("Language") || !json["Language"].is_string()) {
        engine::Log::Error("SettingAsset: " + file.string() + " has no \"Language\" name");
        return nullptr;
    }
    std::optional<SystemLanguage> language = SystemLanguageFromName(json["Language"].get<std::string>());
    if (!language) {
        engine::Log::Error("SettingAsset: " + file.string() + ": unknown language " +
                           json["Language"].dump());
        return nullptr;
    }
    auto asset = std::make_shared<SettingAsset>();
    asset->Language = *language;
    return asset;
}
