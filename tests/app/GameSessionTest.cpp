/*
 * Runs a game session from a settings file written on the spot and checks which language the
 * loaded language asset reports. The helper takes the path of a real start: options are parsed,
 * the session is prepared, then constructed, and only then is the asset loaded.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameSession.h"
#include "app/ProgramOptions.h"
#include "engine/Resources.h"
#include "support/TempFolder.h"
#include "ui/SettingAsset.h"
#include "ui/SettingReader.h"

namespace {

// `languageLine` becomes the whole body of the JSON object. The session must still be alive when
// the asset is loaded, and it ends when the helper returns, while the shared pointer keeps the
// asset.
std::shared_ptr<SettingAsset> LanguageAssetOfSession(const std::string& languageLine) {
    testing_support::TempFolder folder;
    const auto config = folder.Path() / "settings.json";
    std::ofstream(config) << "{" << languageLine << "}";
    std::string error;
    auto options = ProgramOptions::Parse(
        {"--headless", "--data-dir", (folder.Path() / "data").string(), "--config", config.string()}, error);
    EXPECT_TRUE(options) << error;
    EXPECT_TRUE(GameSession::Prepare(*options, error)) << error;
    GameSession session(*options, std::nullopt, [] {});
    SettingReader reader;  // teaches this engine's resources to read the packaged language file
    return engine::Resources::Load<SettingAsset>(SettingReader::kAssetName);
}

TEST(GameSessionTest, TheLanguageOfTheSettingsIsTheGamesLanguage) {
    auto chinese = LanguageAssetOfSession(R"("language": "Chinese")");
    ASSERT_TRUE(chinese);
    EXPECT_TRUE(chinese->IsChinese());

    // A language name that is not recognised leaves the asset in English.
    auto unknown = LanguageAssetOfSession(R"("language": "Klingon")");
    ASSERT_TRUE(unknown);  // the packaged asset beside the program
    EXPECT_EQ(unknown->Language, SystemLanguage::English);
}

}  // namespace
