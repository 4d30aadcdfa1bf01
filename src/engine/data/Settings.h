#pragma once
// Installation settings: server addresses, share links, service keys, language and limits. Read once
// at start from a JSON file; every absent value has a built-in default that keeps the game offline.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AdFillRates {
    double banner = 1.0;
    double interstitial = 1.0;
    double rewarded = 1.0;
};

class Settings {
  public:
    // Built-in defaults.
    Settings() = default;

    // Values of a JSON object text; absent or mistyped members keep their defaults (mistyped ones
    // are reported by name). A text that is not a JSON object gives none, with `error` naming the source
    // and the parser's line and column, never the text.
    static std::optional<Settings> Parse(std::string_view text, std::string_view sourceName,
                                         std::string& error);
    // As Parse, but a text that is not a JSON object gives the defaults and logs the error.
    static Settings FromJson(std::string_view text, std::string_view sourceName);
    // "--config FILE" when given (none, with `error`, when it cannot be read or parsed), else
    // settings.json in the persistent data folder when it exists (the defaults when it is damaged),
    // else the defaults.
    static std::optional<Settings> FromArguments(const std::vector<std::string>& args, std::string& error);

    // The settings of this run (the defaults until SetCurrent).
    static const Settings& Current();
    static void SetCurrent(Settings settings);

    // Content server folder, ending in "/"; empty = no server.
    const std::string& ContentServerUrl() const { return contentServerUrl_; }
    // Telemetry scheme and host without a trailing "/"; empty = reports are dropped.
    const std::string& TelemetryBaseUrl() const { return telemetryBaseUrl_; }
    const std::string& ShareStoreLink() const { return shareStoreLink_; }
    const std::string& SharePictureLink() const { return sharePictureLink_; }
    const std::string& AttributionDevKey() const { return attributionDevKey_; }
    const std::string& AttributionAppId() const { return attributionAppId_; }
    // Public key that signs the script configuration; empty = scripts are not installed.
    const std::string& HotfixPublicKey() const { return hotfixPublicKey_; }
    const std::string& Language() const { return language_; }
    const AdFillRates& AdFill() const { return adFillRates_; }
    // Largest output one compressed content file may decode to.
    uint64_t LzmaOutputCap() const { return lzmaOutputCap_; }
    // Largest entry of a bundle archive that is read into memory.
    uint64_t BundleEntryCap() const { return bundleEntryCap_; }
    // Most memory the script state may hold, in bytes.
    uint64_t LuaMemoryCap() const { return luaMemoryCap_; }

    static constexpr const char* kFileName = "settings.json";
    static constexpr uint64_t kDefaultLzmaOutputCap = 512ull << 20;
    static constexpr uint64_t kDefaultBundleEntryCap = 64ull << 20;
    static constexpr uint64_t kDefaultLuaMemoryCap = 64ull << 20;

  private:
    std::string contentServerUrl_;
    std::string telemetryBaseUrl_;
    std::string shareStoreLink_ = "https://store.example.com/apps/zorbly";
    std::string sharePictureLink_ = "https://store.example.com/apps/zorbly/icon.png";
    std::string attributionDevKey_;
    std::string attributionAppId_;
    std::string hotfixPublicKey_;
    std::string language_ = "English";
    AdFillRates adFillRates_;
    uint64_t lzmaOutputCap_ = kDefaultLzmaOutputCap;
    uint64_t bundleEntryCap_ = kDefaultBundleEntryCap;
    uint64_t luaMemoryCap_ = kDefaultLuaMemoryCap;
};

}  // namespace engine
