#include "engine/data/Settings.h"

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
    MemberReader(const json& object, std::string_view sourceName) : object_(object), source_(sourceName) {}

    void Text(const char* name, std::string& target) const {
        if (const json* value = Find(name, &json::is_string)) target = value->get<std::string>();
    }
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
        if (const json* value = Find(name, &json::is_number_unsigned)) target = value->get<uint64_t>();
    }
    const json* Object(const char* name) const { return Find(name, &json::is_object); }

  private:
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

std::optional<fs::path> ConfigArgument(const std::vector<std::string>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--config") return fs::path(args[i + 1]);
    return std::nullopt;
}

}  // namespace

Settings Settings::FromJson(std::string_view text, std::string_view sourceName) {
    Settings settings;
    json document = json::parse(text, nullptr, false);
    if (!document.is_object()) {
        // The parser's message quotes the text it read, which may hold a key: it is not logged.
        Log::Error("settings " + std::string(sourceName) + " is not a JSON object; built-in defaults used");
        return settings;
    }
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

Settings Settings::FromArguments(const std::vector<std::string>& args) {
    std::optional<fs::path> file = ConfigArgument(args);
    if (!file) {
        fs::path inDataFolder = Paths::PersistentDataPath() / kFileName;
        std::error_code error;
        if (!fs::exists(inDataFolder, error)) return Settings();
        file = inDataFolder;
    }
    std::optional<std::string> text = ReadWholeFile(*file);
    if (!text) {
        Log::Error("cannot read settings " + file->string() + "; built-in defaults used");
        return Settings();
    }
    Log::Info("settings: " + file->string());
    return FromJson(*text, file->string());
}

const Settings& Settings::Current() {
    return Shared();
}

// Settings are replaced at start, before the game reads them.
void Settings::SetCurrent(Settings settings) {
    Shared() = std::move(settings);
}

}  // namespace engine
