/*
 * Checks how settings are assembled from built-in defaults and a JSON file, and what reaches the
 * log when the file is faulty. FromArguments prefers the file named by --config, then the one in
 * the persistent data folder, then the defaults; FromJson does the parsing on its own. The two
 * files differ on failure: a broken named file makes loading fail with an error text, a broken one
 * in the data folder is logged and replaced by defaults. In both cases the file's own text must
 * stay out of the messages, since it can hold keys.
 */
#include "engine/data/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/data/Paths.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetPrinting(false);
        // Points the data folder at an empty temporary one, so a settings file of the user running
        // the tests cannot affect results.
        engine::Paths::SetPersistentDataPath(folder_.Path());
    }
    void TearDown() override {
        engine::Paths::ResetOverrides();
        engine::Log::SetPrinting(true);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_.Path() / name) << text;
        return folder_.Path() / name;
    }
    testing_support::TempFolder folder_;
};

TEST_F(SettingsTest, DefaultsRunOffline) {
    Settings defaults;
    EXPECT_EQ(defaults.ContentServerUrl(), "");
    EXPECT_EQ(defaults.TelemetryBaseUrl(), "");
    EXPECT_EQ(defaults.HotfixPublicKey(), "");
    EXPECT_EQ(defaults.Language(), "English");
    EXPECT_EQ(defaults.LzmaOutputCap(), 512ull * 1024 * 1024);
    EXPECT_EQ(defaults.LuaMemoryCap(), 64ull * 1024 * 1024);
    EXPECT_EQ(defaults.BundleEntryCap(), 64ull * 1024 * 1024);
    EXPECT_EQ(defaults.AdFill().rewarded, 1.0);
    // rfind with position 0 matches at the start alone, so this is a prefix test.
    EXPECT_EQ(defaults.ShareStoreLink().rfind("https://", 0), 0u);
    EXPECT_EQ(defaults.SharePictureLink().rfind("https://", 0), 0u);
}

TEST_F(SettingsTest, EveryValueIsReadFromTheFile) {
    Settings s = Settings::FromJson(R"({
        "contentServer": "http://cdn.test/zorbly/linux/", "telemetryBase": "https://t.test",
        "shareStoreLink": "https://s.test/app", "sharePictureLink": "https://s.test/p.png",
        "attributionDevKey": "dev-key", "attributionAppId": "app-7", "hotfixPublicKey": "pk",
        "language": "Chinese", "lzmaOutputCap": 1048576, "luaMemoryCap": 2097152,
        "bundleEntryCap": 4096,
        "adFillRates": {"banner": 0.5, "interstitial": 0.25, "rewarded": 0}})",
                                    "test");
    EXPECT_EQ(s.ContentServerUrl(), "http://cdn.test/zorbly/linux/");
    EXPECT_EQ(s.TelemetryBaseUrl(), "https://t.test");
    EXPECT_EQ(s.ShareStoreLink(), "https://s.test/app");
    EXPECT_EQ(s.SharePictureLink(), "https://s.test/p.png");
    EXPECT_EQ(s.AttributionDevKey(), "dev-key");
    EXPECT_EQ(s.AttributionAppId(), "app-7");
    EXPECT_EQ(s.HotfixPublicKey(), "pk");
    EXPECT_EQ(s.Language(), "Chinese");
    EXPECT_EQ(s.LzmaOutputCap(), 1048576u);
    EXPECT_EQ(s.LuaMemoryCap(), 2097152u);
    EXPECT_EQ(s.BundleEntryCap(), 4096u);
    EXPECT_EQ(s.AdFill().banner, 0.5);
    EXPECT_EQ(s.AdFill().interstitial, 0.25);
    // Zero is a valid rate and must not be taken for a missing one, which would give 1.0.
    EXPECT_EQ(s.AdFill().rewarded, 0.0);
}

TEST_F(SettingsTest, MistypedValuesKeepTheirDefaultsAndAreNamedButNotShown) {
    LogCapture log;
    // Three values are unusable, a number for a text, a negative size and a rate above 1; each
    // falls back by itself, so the language after them is still read.
    Settings s = Settings::FromJson(
        R"({"attributionDevKey": 123456789, "lzmaOutputCap": -1, "adFillRates": {"banner": 1.5},
            "language": "Chinese"})",
        "test");
    EXPECT_EQ(s.AttributionDevKey(), "");
    EXPECT_EQ(s.LzmaOutputCap(), Settings::kDefaultLzmaOutputCap);
    EXPECT_EQ(s.AdFill().banner, 1.0);
    EXPECT_EQ(s.Language(), "Chinese");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"attributionDevKey\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"banner\""));
    EXPECT_FALSE(log.Contains("123456789"));
}

TEST_F(SettingsTest, BrokenFileNeverLogsItsSecrets) {
    LogCapture log;
    Settings s = Settings::FromJson(R"({"attributionDevKey": "s3cr3t-key", "language": )", "test");
    EXPECT_EQ(s.AttributionDevKey(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a JSON object"));
    EXPECT_FALSE(log.Contains("s3cr3t"));
}

// Folds a failure into the returned text, so a comparison in the tests shows the error message.
std::string LanguageOf(const std::vector<std::string>& args) {
    std::string error;
    std::optional<Settings> settings = Settings::FromArguments(args, error);
    return settings ? settings->Language() : "failed: " + error;
}

TEST_F(SettingsTest, ConfigArgumentWinsOverTheDataFolderFile) {
    Write(Settings::kFileName, R"({"language": "FromDataFolder"})");
    const fs::path config = Write("other.json", R"({"language": "FromConfig"})");
    EXPECT_EQ(LanguageOf({"zorbly", "--config", config.string()}), "FromConfig");
    EXPECT_EQ(LanguageOf({"zorbly"}), "FromDataFolder");
    fs::remove(folder_.Path() / Settings::kFileName);
    EXPECT_EQ(LanguageOf({"zorbly"}), "English");
}

// A file named on the command line must work; the parser's position is given, never the text.
TEST_F(SettingsTest, ANamedFileThatCannotBeUsedFailsWithItsNameAndPosition) {
    // In broken.json the third line has two spaces, "language" in columns 3 to 12, a space, then
    // "x" in 14 to 16; the parser ends at the closing quote, where a colon was due, hence column
    // 16. 1e999 is well-formed JSON but too large for a double, so its message has no position.
    const struct {
        std::string file;
        std::string expected;
    } cases[] = {
        {"/no/such/file.json", "cannot read the settings /no/such/file.json: No such file or directory"},
        {Write("broken.json", "{\n  \"attributionDevKey\": \"s3cr3t\",\n  \"language\" \"x\"\n}").string(),
         "broken.json is not a JSON object: invalid JSON at line 3, column 16"},
        {Write("list.json", "[1, 2]").string(), "list.json is not a JSON object"},
        {Write("huge.json", "{\"lzmaOutputCap\": 1e999}").string(),
         "huge.json is not a JSON object: a number is out of range"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Settings::FromArguments({"zorbly", "--config", c.file}, error)) << c.file;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cr3t"), std::string::npos) << error;
    }
}

TEST_F(SettingsTest, ADamagedFileInTheDataFolderFallsBackWithItsPosition) {
    Write(Settings::kFileName, "{\"language\": \"Chinese\",\n \"attributionDevKey\": s3cr3t}");
    LogCapture log;
    EXPECT_EQ(LanguageOf({"zorbly"}), "English");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "invalid JSON at line 2, column 23; built-in defaults used"));
    EXPECT_FALSE(log.Contains("s3cr3t"));
}

}  // namespace
