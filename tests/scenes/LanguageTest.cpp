// The play screen in the player's language: the caption pictures, the caption the screen picks as the
// levels go on, and the house ads.
#include <memory>
#include <string>

#include "PlayScreenFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "scenes/AppScenes.h"
#include "sdk/DesktopAdsService.h"
#include "ui/GameUtils.h"
#include "ui/SettingAsset.h"
#include "ui/SettingReader.h"

namespace {

class LanguageTest : public PlayScreenTest {
  protected:
    // The language asset is read once per process and kept: the test sets the kept one.
    ~LanguageTest() override { SettingReader::ScriptableObject()->Language = SystemLanguage::English; }

    // As the game does with the settings' "language", and with house ads that fill every request.
    void UseLanguage(const std::string& name) {
        UseSettings("{\"language\": \"" + name + "\"}");
        SettingReader::ScriptableObject()->Language = *SystemLanguageFromName(name);
        auto house = std::make_unique<sdk::DesktopAdsService>(engine::AdFillRates{1, 1, 1}, 1);
        houseAds = house.get();
        sdk::AdsService::SetCurrent(std::move(house));
    }
    std::string SpriteOf(const std::string& name) const {
        auto* image = Control(name)->GetComponent<engine::UiImage>();
        return image->sprite() ? image->sprite()->Name() : "";
    }
    std::string BannerText() const {
        engine::SceneObject* text =
            GameUtils::FindGameObjectByNameInAllChildren(engine::SceneObject::Find("_HouseAds_"), "Text");
        return text ? text->GetComponent<engine::UiLabel>()->text : "";
    }

    sdk::DesktopAdsService* houseAds = nullptr;
};

TEST_F(LanguageTest, UnderChineseTheCaptionsAndTheHouseAdsAreChinese) {
    UseLanguage("Chinese");
    StartAtLevel(1);
    Seconds(1.2f);
    EXPECT_EQ(SpriteOf("LevelCaption"), "T_levelcn");
    EXPECT_EQ(SpriteOf("TipsText"), "T_tipscn");
    EXPECT_EQ(SpriteOf("SlideTipsText"), "T_6cn");
    // Drawn at the English caption's size, so the swap keeps the layout.
    for (const char* caption : {"T_6", "T_2", "T_tips", "T_level"})
        EXPECT_EQ(appui::GameSprite(std::string(caption) + "cn")->Size(), appui::GameSprite(caption)->Size())
            << caption;
    ASSERT_TRUE(houseAds->IsBannerShown());
    EXPECT_EQ(BannerText(), "Zorbly：每天都有新谜题！");

    StartAtLevel(6);  // the caption the screen switches to from level 6 on
    EXPECT_EQ(SpriteOf("SlideTipsText"), "T_2cn");
}

TEST_F(LanguageTest, UnderEnglishTheCaptionsStayEnglish) {
    UseLanguage("English");
    StartAtLevel(6);
    Seconds(1.2f);
    EXPECT_EQ(SpriteOf("LevelCaption"), "T_level");
    EXPECT_EQ(SpriteOf("SlideTipsText"), "T_2");
    ASSERT_TRUE(houseAds->IsBannerShown());
    EXPECT_EQ(BannerText(), "Zorbly: a new puzzle every day!");
}

}  // namespace
