/*
 * Checks how the language setting picks texts, fonts and sprites, and how that setting is loaded.
 * The language lives in one asset shared through the reader; the text table is filled from it on
 * first lookup and then kept, so a test that changes language must also reset the table. The label
 * and image adapters take effect when the engine steps, after their fields have been set. The last
 * tests check the setting file itself, and use child processes where the reader has to start
 * without an asset it loaded earlier.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/EngineFixture.h"
#include "engine/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "support/TempFolder.h"
#include "ui/ImageAdapter.h"
#include "ui/SettingReader.h"
#include "ui/StringsTemplate.h"
#include "ui/TextAdapter.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;

// The reader keeps the first asset it loads for the whole process; every test sets its language
// on that one and refills the text table.
class LocalisedLabelsTest : public enginetest::EngineTest {
  protected:
    // Registering matters for the first test in the process that asks the reader for its asset;
    // later tests register a new object, but the reader goes on using the first. English is set
    // here, so a test that doesn't choose a language starts from it.
    LocalisedLabelsTest() {
        engine::Resources::RegisterAsset<SettingAsset>("SettingAsset", std::make_shared<SettingAsset>());
        UseLanguage(SystemLanguage::English);
    }

    static void UseLanguage(SystemLanguage language) {
        // Changes the asset in place through the reader, because an asset registered later would
        // not be looked at.
        SettingReader::ScriptableObject()->Language = language;
        // Clearing the flag makes the next lookup fill the table again. Without it, rows of the
        // previous language would stay, as the read-once test below shows.
        StringsTemplate::msIsInit = false;
        StringsTemplate::msData = {};
    }
};

TEST_F(LocalisedLabelsTest, TextsFollowTheLanguageAndOnlyPlainChineseCounts) {
    struct Case {
        SystemLanguage language;
        const char* close;
        const char* okey;
    };
    // ChineseSimplified gets the English texts: just the value Chinese selects the Chinese column.
    // French shows that a language without its own texts falls back to English.
    const Case cases[] = {
        {SystemLanguage::Chinese, "关闭", "确  定"},
        {SystemLanguage::English, "Close", "Go"},
        {SystemLanguage::ChineseSimplified, "Close", "Go"},
        {SystemLanguage::French, "Close", "Go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SystemLanguageName(c.language)));
        UseLanguage(c.language);
        // Tem returns a null pointer for an unknown key, so this check stops the test before the
        // pointer is dereferenced.
        ASSERT_NE(StringsTemplate::Tem("Close"), nullptr);
        EXPECT_EQ(StringsTemplate::Tem("Close")->text, c.close);
        EXPECT_EQ(StringsTemplate::Tem("Okey")->text, c.okey);
    }
}

TEST_F(LocalisedLabelsTest, TheLanguageIsReadOnceWhenTheTableIsFilled) {
    UseLanguage(SystemLanguage::Chinese);
    EXPECT_EQ(StringsTemplate::Tem("LoadingLabel")->text, "加载中……");
    // Set directly on the asset, leaving out the table reset that UseLanguage does, so the table
    // filled by the previous lookup stays Chinese.
    SettingReader::ScriptableObject()->Language = SystemLanguage::English;
    EXPECT_EQ(StringsTemplate::Tem("LoadingLabel")->text, "加载中……");
    EXPECT_EQ(StringsTemplate::Tem("LoadingLogo")->text, "LoadingLogo(cn)");
    EXPECT_EQ(StringsTemplate::Tem("PrincessName")->text, "zu");
}

TEST_F(LocalisedLabelsTest, BothLanguagesHaveTheSameRowsInTableOrder) {
    std::vector<std::string> english, chinese;
    // The constructor chose English, so this first pass reads the English table.
    for (const StringsTemplate& row : StringsTemplate::Dic().rows()) english.push_back(row.key);
    // The reset replaces the table, which is why keys are copied into strings and not kept as
    // references to rows.
    UseLanguage(SystemLanguage::Chinese);
    for (const StringsTemplate& row : StringsTemplate::Dic().rows()) {
        chinese.push_back(row.key);
        EXPECT_FALSE(row.text.empty()) << row.key;
    }
    // Comparing the vectors checks the order as well as the set of keys.
    EXPECT_EQ(english, chinese);
    // Stops here on a wrong size, since the fixed positions 25 and 102 below would otherwise be
    // read out of range. Adding or removing a row means changing this count and possibly those
    // positions.
    ASSERT_EQ(english.size(), 108u);
    EXPECT_EQ(english.front(), "ShareLabel");
    EXPECT_EQ(english[25], "SignDays_01");
    EXPECT_EQ(english[102], "OKTextLab");
    EXPECT_EQ(english.back(), "ShareUnavailable");
    EXPECT_NE(StringsTemplate::Tem("GoPhotograph "), nullptr);  // the key keeps its trailing blank
    EXPECT_EQ(StringsTemplate::Tem("GoPhotograph"), nullptr);
}

TEST_F(LocalisedLabelsTest, KeysWithUnderscoresAreNotGroups) {
    // The two-argument form doesn't join its parts into "SignDays_01": the underscore belongs to
    // the key and does not split it into group and number.
    EXPECT_EQ(StringsTemplate::Tem("SignDays", "01"), nullptr);
    EXPECT_TRUE(StringsTemplate::Lis("SignDays").empty());
    // Lis gives a list of matching rows; a full key matches itself once, while an unknown group
    // gives an empty list and not an error.
    ASSERT_EQ(StringsTemplate::Lis("SignDays_01").size(), 1u);
    EXPECT_EQ(StringsTemplate::Lis("SignDays_01")[0]->text, "Day 1");
    EXPECT_EQ(StringsTemplate::Tem("NoSuchKey"), nullptr);
}

TEST_F(LocalisedLabelsTest, TextAdapterFillsItsLabelAndSwapsTheFontOnlyUnderChinese) {
    std::shared_ptr<engine::Font> chineseFont = engine::Font::LoadDefault();
    ASSERT_TRUE(chineseFont);
    // The adapter field below holds just "Hei", so the adapter has to put "Fonts/" in front to
    // reach this asset.
    engine::Resources::RegisterAsset<engine::Font>("Fonts/Hei", chineseFont);
    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Chinese}) {
        SCOPED_TRACE(std::string(SystemLanguageName(language)));
        UseLanguage(language);
        // Both passes expect the same log message, so the entry from the first must be gone before
        // the second is checked.
        log.Clear();
        SceneObject* object = SceneObject::Create("CloseLabel");
        auto* label = object->AddComponent<engine::UiLabel>();
        auto* adapter = object->AddComponent<TextAdapter>();
        adapter->stringKey = "Close";
        adapter->chineseFont = "Hei";
        // The fields are set after AddComponent, so the adapter must read them during this step
        // and not while being added.
        engine.Step(0.1f);
        EXPECT_EQ(label->text, language == SystemLanguage::Chinese ? "关闭" : "Close");
        // Compares two booleans, so it fails both when Chinese keeps the old font and when English
        // receives the Chinese one.
        EXPECT_EQ(label->font() == chineseFont, language == SystemLanguage::Chinese);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "LabelAdapter key:Close"));
        // Reset takes a new key and changes the text at once, without another step.
        adapter->Reset("Back");
        EXPECT_EQ(label->text, language == SystemLanguage::Chinese ? "返回" : "Back");
    }
}

TEST_F(LocalisedLabelsTest, TextAdapterLeavesItsLabelAloneWithoutAKnownKey) {
    SceneObject* object = SceneObject::Create("Plain");
    auto* label = object->AddComponent<engine::UiLabel>();
    label->text = "authored";
    auto* adapter = object->AddComponent<TextAdapter>();
    // Cleared after the objects are made, so the empty log expected below speaks for the step
    // alone.
    log.Clear();
    engine.Step(0.1f);
    EXPECT_EQ(label->text, "authored");
    // An adapter with no key set is a normal case: it leaves the text alone and logs nothing.
    EXPECT_TRUE(log.Entries().empty());
    // An unknown key keeps the text the label already has and doesn't blank it.
    adapter->Reset("NoSuchKey");
    EXPECT_EQ(label->text, "authored");

    // A label named elsewhere is filled instead of the object's own.
    SceneObject* other = SceneObject::Create("Other");
    auto* otherLabel = other->AddComponent<engine::UiLabel>();
    adapter->Text = otherLabel;
    adapter->Reset("Skip");
    EXPECT_EQ(otherLabel->text, "Skip");
    EXPECT_EQ(label->text, "authored");
}

TEST_F(LocalisedLabelsTest, ImageAdapterShowsTheChineseSpriteOnlyUnderChinese) {
    // Both sprites share this texture, so the sprite name is what tells them apart in the checks.
    auto texture = std::make_shared<engine::Texture>(8, 8);
    auto atlas = std::make_shared<engine::SpriteAtlas>("TitleCn", texture);
    atlas->Add(engine::Sprite::FromTexture(texture, "title_cn"));
    engine::Resources::RegisterAsset<engine::SpriteAtlas>("UI/TitleCn", atlas);
    auto authored = engine::Sprite::FromTexture(texture, "title");

    struct Case {
        SystemLanguage language;
        std::string atlasPath, spriteName;
        const char* shown;
    };
    // The sprite is swapped when three things hold together: the language is Chinese, an atlas
    // path is given and a sprite name is given. The last three rows each take one of them away and
    // expect the authored "title" to stay.
    const Case cases[] = {
        {SystemLanguage::Chinese, "UI/TitleCn", "title_cn", "title_cn"},
        {SystemLanguage::English, "UI/TitleCn", "title_cn", "title"},
        {SystemLanguage::Chinese, "", "title_cn", "title"},
        {SystemLanguage::Chinese, "UI/TitleCn", "", "title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        UseLanguage(c.language);
        SceneObject* object = SceneObject::Create("Title");
        auto* image = object->AddComponent<engine::UiImage>();
        // Set before the adapter runs, so that there is a sprite to fall back on.
        image->SetSprite(authored);
        auto* adapter = object->AddComponent<ImageAdapter>();
        adapter->atlasCnPath = c.atlasPath;
        adapter->spriteCnName = c.spriteName;
        engine.Step(0.1f);
        ASSERT_TRUE(image->sprite());
        EXPECT_EQ(image->sprite()->Name(), c.shown);
    }
}

TEST(SettingAssetTest, FilesNameTheLanguageAndBadOnesAreRefused) {
    engine::Log::SetPrinting(false);
    testing_support::TempFolder folder;
    struct Case {
        const char* text;
        std::optional<SystemLanguage> language;
    };
    // An empty optional marks a file that must be refused. The language has to be a known name in
    // text: the number 6 is refused, and so is the key in lower case, because "Language" is
    // matched with its case.
    const Case cases[] = {
        {R"({"Language": "Chinese"})", SystemLanguage::Chinese},
        {R"({"Language": "English"})", SystemLanguage::English},
        {R"({"Language": "ChineseTraditional"})", SystemLanguage::ChineseTraditional},
        {R"({"Language": "Klingon"})", std::nullopt},
        {R"({"Language": 6})", std::nullopt},
        {R"({"language": "Chinese"})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Opening the stream truncates the file left by the previous case, and the temporary
        // closes at the end of the statement, so LoadFile sees the whole text.
        std::ofstream(folder.Path() / "SettingAsset.json") << c.text;
        // A new capture for each case makes the count below mean one message per refused file.
        engine::LogCapture log;
        std::shared_ptr<SettingAsset> asset = SettingAsset::LoadFile(folder.Path() / "SettingAsset.json");
        EXPECT_EQ(asset != nullptr, c.language.has_value());
        if (asset) {
            EXPECT_EQ(asset->Language, *c.language);
        } else {
            EXPECT_EQ(log.Entries().size(), 1u);
        }
    }
    EXPECT_EQ(SettingAsset{}.Language, SystemLanguage::English);
    // Pins the numeric value of the enumerator, which a reordering of the enum would change
    // without any compile error.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    engine::Log::SetPrinting(true);
}

// The reader caches its asset for the process, so the missing-asset case runs in a fresh one.
TEST(SettingReaderDeathTest, WithoutTheAssetTheTextsAreEnglish) {
    // The threadsafe style runs the test program again for the child, so static state such as the
    // reader's cached asset starts out empty there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations inside the child would not reach the parent, so the result travels in the exit
    // code: 0 when the texts are English and the error was logged, 1 otherwise.
    EXPECT_EXIT(
        {
            engine::Log::SetPrinting(false);
            testing_support::TempFolder emptyResources;
            engine::Engine engine;
            engine::Resources::SetRoot(emptyResources.Path());
            engine::LogCapture log;
            const bool english = !SettingReader::IsChinese() &&
                                 SettingReader::Language() == SystemLanguage::English &&
                                 StringsTemplate::Tem("Close")->text == "Close";
            const bool logged =
                log.Contains(LogLevel::Error, "Resources 资源目录中无法找到 配置文件 -> SettingAsset");
            std::exit(english && logged ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Also needs its own process, because a reader that already holds an asset would not look at this
// file. Nothing is registered here, so the asset can come only from SettingAsset.json under the
// resource root.
TEST(SettingReaderDeathTest, TheAssetFileInTheResourcesIsRead) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            engine::Log::SetPrinting(false);
            testing_support::TempFolder folder;
            std::ofstream(folder.Path() / "SettingAsset.json") << R"({"Language": "Chinese"})";
            engine::Engine engine;
            engine::Resources::SetRoot(folder.Path());
            std::exit(SettingReader::IsChinese() && StringsTemplate::Tem("Close")->text == "关闭" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
