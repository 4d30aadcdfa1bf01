/*
 * Checks that records and textures written below the persistent data folder come back unchanged,
 * and that missing, removed and malformed files are told apart. The fixture points the engine's
 * persistent path at a folder inside a temporary directory, so saving by short name and loading by
 * the same name meet there. Two record types describe their own fields through a visitor template,
 * and their defaulted equality lets one comparison cover a whole loaded record. A missing file
 * gives a null pointer, while a file that exists but cannot be read as the record throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/data/Paths.h"
#include "support/TempFolder.h"
#include "ui/GameUtils.h"

using engine::Color;
using engine::Image;
using engine::Texture;

namespace {

struct Score {
    static constexpr const char* kXmlName = "Score";
    std::string Player;
    int Points = 0;
    template <class Fields>
    void XmlFields(Fields& f) {
        // The visitor receives a name and a reference to the member, so one function can serve
        // both writing and reading.
        f("Player", Player);
        f("Points", Points);
    }
    // SaveRecord's defaulted comparison needs this one, both for Best and for the elements of
    // Scores.
    bool operator==(const Score&) const = default;
};

struct SaveRecord {
    static constexpr const char* kXmlName = "SaveRecord";
    int Level = 0;
    float Volume = 0;
    bool Muted = false;
    std::string Title;
    std::vector<int> Order;
    std::vector<Score> Scores;
    Score Best;
    template <class Fields>
    void XmlFields(Fields& f) {
        f("Level", Level);
        f("Volume", Volume);
        f("Muted", Muted);
        f("Title", Title);
        f("Order", Order);
        f("Scores", Scores);
        f("Best", Best);
    }
    bool operator==(const SaveRecord&) const = default;
};

class GameUtilsFilesTest : public testing::Test {
  protected:
    void SetUp() override { engine::Paths::SetPersistentDataPath(folder); }
    void TearDown() override { engine::Paths::ResetOverrides(); }

    engine::Engine engine;
    // Must stay above folder: members are initialised in declaration order, and folder is built
    // from temp.Path().
    testing_support::TempFolder temp;
    // Not made yet: saving makes it.
    const std::filesystem::path folder = temp.Path() / "data";
};

}  // namespace

TEST_F(GameUtilsFilesTest, XmlSaveAndLoadRoundTrip) {
    // The title holds characters that XML must escape, and 0.25 is exact in binary, so the
    // equality check below needs no tolerance.
    SaveRecord record{7,         0.25f, true, "Zorbly <&> \"levels\"", {8, 2, 6}, {{"ann", 3}, {"bo", 12}},
                      {"cy", 40}};
    engine::LogCapture log;
    GameUtils::SaveToXml("progress", &record);
    std::string path = (folder / "progress.xml").string();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, path));
    ASSERT_TRUE(std::filesystem::exists(path));

    std::string text = GameUtils::Serializer(record);
    EXPECT_NE(text.find("<Level>7</Level>"), std::string::npos) << text;
    // List items become elements named after their type, on their own lines, indented by eight
    // spaces.
    EXPECT_NE(text.find("<Order>\n        <int>8</int>"), std::string::npos) << text;
    std::unique_ptr<SaveRecord> loaded = GameUtils::LoadFromXml<SaveRecord>("progress");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, record);

    // A later save replaces the file; saving nothing writes nothing but still names the path.
    record.Order.clear();
    // Order held three numbers in the first save, so an empty list after loading shows that no old
    // content remains.
    GameUtils::SaveToXml("progress", &record);
    EXPECT_TRUE(GameUtils::LoadFromXml<SaveRecord>("progress")->Order.empty());
    GameUtils::SaveToXml<SaveRecord>("other", nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "other.xml"));
    EXPECT_EQ(GameUtils::LoadFromXml<SaveRecord>("other"), nullptr);
}

TEST_F(GameUtilsFilesTest, AnUnreadableDocumentReachesTheCaller) {
    std::filesystem::create_directories(folder);
    // The root name is right but the text of an int field is not a number. The temporary stream
    // closes at the end of the statement, so the file is complete before it is loaded.
    std::ofstream(folder / "broken.xml") << "<SaveRecord><Level>seven</Level></SaveRecord>";
    EXPECT_THROW(GameUtils::LoadFromXml<SaveRecord>("broken"), std::runtime_error);
    // Well-formed XML with another record's root element is refused too.
    std::ofstream(folder / "other.xml") << "<Score><Points>1</Points></Score>";
    EXPECT_THROW(GameUtils::LoadFromXml<SaveRecord>("other"), std::runtime_error);
}

TEST_F(GameUtilsFilesTest, TexturesSurviveAPersistentRoundTrip) {
    Image image(3, 2);
    image.At(0, 0) = engine::ToPixel(Color(1, 0, 0));
    // Half values in colour and alpha make the comparison cover more than fully on or off
    // channels.
    image.At(2, 1) = engine::ToPixel(Color(0, 0.5f, 1, 0.5f));
    Texture texture(image);
    ASSERT_TRUE(GameUtils::SaveTextureToPersistent(&texture, "a"));
    std::shared_ptr<Texture> loaded = GameUtils::GetTextureFrom("a");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Width(), 3);
    ASSERT_EQ(loaded->Height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(loaded->Pixels().At(x, y), image.At(x, y)) << x << "," << y;
    }
    std::shared_ptr<engine::Sprite> sprite = GameUtils::GetSprite("a");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Pivot(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->Size(), engine::Vec2(3, 2));

    EXPECT_TRUE(GameUtils::RemoveTextureToPersistent("a"));
    // Removing reports whether there was something to remove, so the second call returns false.
    EXPECT_FALSE(GameUtils::RemoveTextureToPersistent("a"));
    // Loading after the removal gives null even though the same name was loaded before it.
    EXPECT_EQ(GameUtils::GetTextureFrom("a"), nullptr);
    EXPECT_EQ(GameUtils::GetSprite("a"), nullptr);
    EXPECT_FALSE(GameUtils::SaveTexture(nullptr, (folder / "none.png").string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.png"));
}
