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
#include "ui/StringsTemplate.h"

namespace {

class LanguageTest : public PlayScreenTest {
  protected:
    // The language asset is read once per process and kept: the test sets the kept one.
    ~LanguageTest() override {
        SettingReader::ScriptableObject()->Language = SystemLanguage::English;
        RefillTextTable();
    }
    // The text table is filled in the language of its first use: fill it again in the one set now.
    static void RefillTextTable() {
        StringsTemplate::msIsInit = false;
        StringsTemplate::msData = {};
    }

    // As the game does with the settings' "language", and with house ads that fill every request.
    void UseLanguage(const std::string& name) {
        UseSettings("{\"language\": \"" + name + "\"}");
        SettingReader::ScriptableObject()->Language = *SystemLanguageFromName(name);
        RefillTextTable();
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

// The play screen's captions and the banner, at level 1 and at level 6 (where the screen switches the
// caption), in each language.
TEST_F(LanguageTest, CaptionsAndHouseAdsFollowTheLanguage) {
    const struct {
        const char* language;
        const char* suffix;
        const char* banner;
    } cases[] = {{"Chinese", "cn", "Zorbly：每天都有新谜题！"},
                 {"English", "", "Zorbly: a new puzzle every day!"}};
    for (const auto& c : cases) {
        UseLanguage(c.language);
        const std::string suffix = c.suffix;
        StartAtLevel(1);
        Seconds(1.2f);
        EXPECT_EQ(SpriteOf("LevelCaption"), "T_level" + suffix);
        EXPECT_EQ(SpriteOf("TipsText"), "T_tips" + suffix);
        EXPECT_EQ(SpriteOf("SlideTipsText"), "T_6" + suffix);
        ASSERT_TRUE(houseAds->IsBannerShown()) << c.language;
        EXPECT_EQ(BannerText(), c.banner);
        StartAtLevel(6);
        EXPECT_EQ(SpriteOf("SlideTipsText"), "T_2" + suffix);
    }
}

// Each Chinese caption is drawn at the English one's size, so the swap keeps the layout.
TEST_F(LanguageTest, ChineseCaptionsHaveTheEnglishOnesSize) {
    for (const char* caption : {"T_6", "T_2", "T_tips", "T_level"})
        EXPECT_EQ(appui::GameSprite(std::string(caption) + "cn")->Size(), appui::GameSprite(caption)->Size())
            << caption;
}

TEST_F(LanguageTest, TheMoveCounterAndTheLevelSelectSpeakChineseToo) {
    UseLanguage("Chinese");
    StartAtLevel(8);
    auto text = [](const char* name) {
        return GameUtils::FindComponentInChildren<engine::UiLabel>(engine::SceneObject::Find("UIRoot"), name)
            ->text;
    };
    EXPECT_EQ(text("MoveCounter"), "步数 0");
    Key(engine::Key::L);
    EXPECT_EQ(text("Title"), "选择关卡");
    EXPECT_EQ(text("Keys"), "方向键选择 · 回车开始 · Esc 关闭");
    for (int i = 0; i < 6; ++i) Key(engine::Key::Left);
    Key(engine::Key::Enter);
    ASSERT_TRUE(StepUntil([this] { return IsPlayable(); }));
    EXPECT_EQ(game->mCurrentLevel, 2);
    EXPECT_EQ(SpriteOf("SlideTipsText"), "T_6cn");  // the early levels' caption, in Chinese
}

}  // namespace
