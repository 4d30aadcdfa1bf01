#include "engine/data/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/Paths.h"

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;
namespace {

// Reads one member into `target` when present with the right type. Values are never logged:
// several of them are secrets.
class MemberReader {
  public:
    // Keeps a reference and a view, so the JSON object and the source name must outlive the
    // reader.
    MemberReader(const json& object, std::string_view sourceName) : object_(object), source_(sourceName) {}

    void Text(const char* name, std::string& target) const {
        if (const json* value = Find(name, &json::is_string)) target = value->get<std::string>();
    }
    // Both bounds are allowed, and whole numbers count too: 0 and 1 are stored, while 1.5 is
    // reported and leaves the target as it was.
    void Rate(const char* name, double& target) const {
        const json* value = Find(name, &json::is_number);
        if (!value) return;
        const double rate = value->get<double>();
        if (rate >= 0.0 && rate <= 1.0)
            target = rate;
        else
            Mistyped(name);
    }
    void Count(const char* name, uint64_t& target) const {
        // Only non-negative integer literals are unsigned to the parser, so -1 and 2.5 are
        // reported instead of being converted.
        if (const json* value = Find(name, &json::is_number_unsigned)) target = value->get<uint64_t>();
    }
    const json* Object(const char* name) const { return Find(name, &json::is_object); }

  private:
    // The type test arrives as a pointer to a json member function, so lookup and reporting are
    // shared by the readers above. An absent member is silent; one of the wrong type, including
    // null, is logged. The result points into object_.
    const json* Find(const char* name, bool (json::*hasType)() const noexcept) const {
        auto it = object_.find(name);
        if (it == object_.end()) return nullptr;
        if (((*it).*hasType)()) return &*it;
        Mistyped(name);
        return nullptr;
    }
    void Mistyped(const char* name) const {
        Log::Warning("settings " + std::string(source_) + ": \"" + name +
                     "\" has the wrong type or range; default used");
    }

    const json& object_;
    std::string_view source_;
};

Settings& Shared() {
    static Settings shared;
    return shared;
}

// Line and column (from 1) of the byte at `offset`, counted in bytes.
std::string PositionOf(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

std::optional<fs::path> ConfigArgument(const std::vector<std::string>& args) {
    // Comparing i + 1 avoids wrapping on an empty list and skips a final "--config" with no value.
    // The first pair wins.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--config") return fs::path(args[i + 1]);
    return std::nullopt;
}

}  // namespace

std::optional<Settings> Settings::Parse(std::string_view text, std::string_view sourceName,
                                        std::string& error) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& failure) {
        // The parser's message quotes the text it read, which may hold a key: only its position is used.
        // Its byte count is one past the offending byte.
        const size_t offset = failure.byte > 0 ? failure.byte - 1 : 0;
        error = "settings " + std::string(sourceName) + " is not a JSON object: invalid JSON at " +
                PositionOf(text, offset);
        return std::nullopt;
    } catch (const json::out_of_range&) {
        error = "settings " + std::string(sourceName) + " is not a JSON object: a number is out of range";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "settings " + std::string(sourceName) + " is not a JSON object";
        return std::nullopt;
    }
    Settings settings;
    MemberReader read(document, sourceName);
    read.Text("contentServer", settings.contentServerUrl_);
    read.Text("telemetryBase", settings.telemetryBaseUrl_);
    read.Text("shareStoreLink", settings.shareStoreLink_);
    read.Text("sharePictureLink", settings.sharePictureLink_);
    read.Text("attributionDevKey", settings.attributionDevKey_);
    read.Text("attributionAppId", settings.attributionAppId_);
    read.Text("hotfixPublicKey", settings.hotfixPublicKey_);
    read.Text("language", settings.language_);
    read.Count("lzmaOutputCap", settings.lzmaOutputCap_);
    read.Count("luaMemoryCap", settings.luaMemoryCap_);
    read.Count("bundleEntryCap", settings.bundleEntryCap_);
    if (const json* rates = read.Object("adFillRates")) {
        MemberReader readRate(*rates, sourceName);
        readRate.Rate("banner", settings.adFillRates_.banner);
        readRate.Rate("interstitial", settings.adFillRates_.interstitial);
        readRate.Rate("rewarded", settings.adFillRates_.rewarded);
    }
    return settings;
}

Settings Settings::FromJson(std::string_view text, std::string_view sourceName) {
    std::string error;
    std::optional<Settings> settings = Parse(text, sourceName, error);
    if (settings) return std::move(*settings);
    Log::Error(error + "; built-in defaults used");
    return Settings();
}

std::optional<Settings> Settings::FromArguments(const std::vector<std::string>& args, std::string& error) {
    if (std::optional<fs::path> named = ConfigArgument(args)) {
        std::optional<std::string> text = ReadWholeFile(*named);
        if (!text) {
            error = "cannot read the settings " + named->string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        std::optional<Settings> settings = Parse(*text, named->string(), error);
        if (settings) Log::Info("settings: " + named->string());
        return settings;
    }
    // The data folder's own file falls back to the defaults: the player did not ask for it by name.
    const fs::path inDataFolder = Paths::PersistentDataPath() / kFileName;
    std::error_code missing;
    if (!fs::exists(inDataFolder, missing)) return Settings();
    std::optional<std::string> text = ReadWholeFile(inDataFolder);
    if (!text) {
        Log::Error("cannot read settings " + inDataFolder.string() + "; built-in defaults used");
        return Settings();
    }
    Log::Info("settings: " + inDataFolder.string());
    return FromJson(*text, inDataFolder.string());
}

const Settings& Settings::Current() {
    return Shared();
}

// Settings are replaced at start, before the game reads them.
void Settings::SetCurrent(Settings settings) {
    // Assigns in place, so references obtained from Current() stay valid and show the new values.
    Shared() = std::move(settings);
}

}  // namespace engine
