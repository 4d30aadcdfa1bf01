/*
 * Checks that XML level text is read into a LevelData and written back, first on strings and then
 * on files. A read hands back the level and an optional error side by side, so after a fault the
 * tests can still look at what was read before it. Tests that put files on disk use folders of
 * their own and clear them at the start as well as at the end, because a failed ASSERT skips the
 * cleanup.
 */
#include "board/level/LevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kLevelText = R"(<Root>
    <Size Line="4" Column="5"/>
    <Notice Order="8,4,6"/>
    <Items>
        <Item0 Type="RedBall" IndexX="0" IndexY="0" Tag="-1"/>
        <Item1 Type="MutualWall" IndexX="2" IndexY="3" Tag="2"/>
        <Item2 Type="Wall" IndexX="3" IndexY="4" Tag="-1"/>
        <Item3 Type="BlueBall" IndexX="1" IndexY="4" Tag="-1"/>
    </Items>
</Root>
)";

// The level kLevelText describes. IndexX counts lines and IndexY columns: the wall at 3, 4 fits a
// board of 4 lines and 5 columns, but would be outside if the two were swapped.
LevelData SampleLevel() {
    return LevelData{4,
                     5,
                     std::vector<int>{8, 4, 6},
                     {{ItemType::RedBall, 0, 0, -1},
                      {ItemType::MutualWall, 2, 3, 2},
                      {ItemType::Wall, 3, 4, -1},
                      {ItemType::BlueBall, 1, 4, -1}}};
}

// Puts the item under test between two good ones on a 3 by 3 board, so that a fault in it shows
// both what is kept before it and what is no longer read after it.
std::string LevelWithItem(const std::string& item) {
    return "<Root><Size Line=\"3\" Column=\"3\"/><Items>"
           "<Item0 Type=\"RedBall\" IndexX=\"0\" IndexY=\"0\" Tag=\"-1\"/>" +
           item + "<Item2 Type=\"BlueBall\" IndexX=\"2\" IndexY=\"2\" Tag=\"-1\"/></Items></Root>";
}

TEST(LevelFileTest, ReadsEveryElementInFileOrder) {
    const LevelReadResult result = ReadLevelData(kLevelText);
    ASSERT_FALSE(result.Error) << result.Error->Describe();
    EXPECT_EQ(result.Level, SampleLevel());
}

TEST(LevelFileTest, WrittenTextReadsBackTheSameLevel) {
    const LevelData level = SampleLevel();
    const std::string text = WriteLevelText(level);
    // rfind with start position 0 can match only at the very beginning, which makes it a prefix
    // test. The reader refuses a text that opens with an XML declaration, so the writer must not
    // emit one.
    EXPECT_EQ(text.rfind("<Root>", 0), 0u) << "the root must be the first node";
    EXPECT_NE(text.find("<Item3 Type=\"BlueBall\" IndexX=\"1\" IndexY=\"4\" Tag=\"-1\"/>"),
              std::string::npos);
    EXPECT_EQ(ReadLevelData(text).Level, level);
}

TEST(LevelFileTest, LevelWithoutOrderWritesAnEmptyNotice) {
    LevelData level{2, 3, std::nullopt, {}};
    const LevelReadResult result = ReadLevelData(WriteLevelText(level));
    ASSERT_FALSE(result.Error);
    // An absent order does not survive the round trip: the empty Notice written for it reads back
    // as an empty list, not as no order.
    EXPECT_EQ(result.Level.Order, std::vector<int>{});
    EXPECT_TRUE(result.Level.Pieces.empty());
}

TEST(LevelFileTest, NoticeIsOptionalAndOtherElementsAreIgnored) {
    const LevelReadResult result = ReadLevelData(
        "<Level><Extra/><Size Line=\"2\" Column=\"2\"/><Items><X Type=\"Wall\" IndexX=\"1\" "
        "IndexY=\"0\" Tag=\"-1\"/></Items></Level>");
    ASSERT_FALSE(result.Error);
    EXPECT_FALSE(result.Level.Order.has_value());
    ASSERT_EQ(result.Level.Pieces.size(), 1u);
    EXPECT_EQ(result.Level.Pieces[0], (LevelPiece{ItemType::Wall, 1, 0, -1}));
}

TEST(LevelFileTest, FaultyElementStopsTheLoadKeepingWhatCameBefore) {
    struct Case {
        std::string item;
        std::string message;
    };
    // On a 3 by 3 board the indices run from 0 to 2, so 3 and -1 parse well and fail the range
    // check, while 1.5 already fails as a number.
    const Case cases[] = {
        {"<Item1 Type=\"Sofa\" IndexX=\"1\" IndexY=\"1\" Tag=\"-1\"/>", "Type"},
        {"<Item1 Type=\"Wall\" IndexX=\"one\" IndexY=\"1\" Tag=\"-1\"/>", "IndexX"},
        {"<Item1 Type=\"Wall\" IndexX=\"1\" IndexY=\"1.5\" Tag=\"-1\"/>", "IndexY"},
        {"<Item1 Type=\"Wall\" IndexX=\"1\" IndexY=\"1\"/>", "Tag"},
        {"<Item1 Type=\"Wall\" IndexX=\"3\" IndexY=\"1\" Tag=\"-1\"/>", "outside"},
        {"<Item1 Type=\"Wall\" IndexX=\"1\" IndexY=\"-1\" Tag=\"-1\"/>", "outside"},
    };
    for (const Case& c : cases) {
        const LevelReadResult result = ReadLevelData(LevelWithItem(c.item));
        ASSERT_TRUE(result.Error) << c.item;
        EXPECT_EQ(result.Error->Element, "Items/Item1") << c.item;
        EXPECT_NE(result.Error->Message.find(c.message), std::string::npos) << result.Error->Message;
        ASSERT_EQ(result.Level.Pieces.size(), 1u) << c.item;
        EXPECT_EQ(result.Level.Pieces[0].Type, ItemType::RedBall);
    }
}

TEST(LevelFileTest, BadSizeOrDocumentIsAnError) {
    // Each text is paired with the element its error must name. An item ahead of any Size is
    // itself at fault, and an empty name stands for a text refused as a whole. In the last case a
    // later Size of 1 by 1 would leave the wall at 3, 3 off the board, and the blame falls on
    // Size.
    const std::pair<std::string, std::string> cases[] = {
        {"<Root><Size Line=\"x\" Column=\"3\"/></Root>", "Size"},
        {"<Root><Size Line=\"0\" Column=\"3\"/></Root>", "Size"},
        {"<Root><Size Line=\"3\" Column=\"21\"/></Root>", "Size"},
        {"<Root><Items><Item0 Type=\"Wall\" IndexX=\"0\" IndexY=\"0\" Tag=\"-1\"/></Items></Root>",
         "Items/Item0"},
        {"<?xml version=\"1.0\"?><Root><Size Line=\"3\" Column=\"3\"/></Root>", ""},
        {"<Root><Size", ""},
        {"<Root/>", "Size"},
        {"<Root><Size Line=\"4\" Column=\"4\"/><Items><Item0 Type=\"Wall\" IndexX=\"3\" IndexY=\"3\" "
         "Tag=\"-1\"/></Items><Size Line=\"1\" Column=\"1\"/></Root>",
         "Size"},
    };
    for (const auto& [text, element] : cases) {
        const LevelReadResult result = ReadLevelData(text);
        ASSERT_TRUE(result.Error) << text;
        EXPECT_EQ(result.Error->Element, element) << text;
    }
    // A missing Size is found at the end of the text; what came before it was still read.
    const LevelReadResult noSize = ReadLevelData("<Root><Notice Order=\"8\"/><Extra/></Root>");
    ASSERT_TRUE(noSize.Error);
    EXPECT_EQ(noSize.Error->Element, "Size");
    EXPECT_EQ(noSize.Level.Order, std::vector<int>{8});
}

TEST(LevelFileTest, OrderKeepsOnlyIntegerParts) {
    // Parts that are not integers are dropped whole and the rest keep their order: 8,,+2,1.5 loses
    // the empty part and 1.5, which is not cut down to 1, and gives 8 and 2.
    const std::pair<std::string, std::vector<int>> cases[] = {
        {"", {}}, {"8,4,6", {8, 4, 6}}, {"8,x,2", {8, 2}}, {" 8 , 2,", {8, 2}}, {"8,,+2,1.5", {8, 2}},
    };
    for (const auto& [text, order] : cases) EXPECT_EQ(ParseOrder(text), order) << text;
    EXPECT_EQ(FormatOrder({8, 4, 6}), "8,4,6");
    EXPECT_EQ(FormatOrder({}), "");
}

TEST(LevelFileTest, IntegerParsingIsStrict) {
    EXPECT_EQ(ParseInteger(" -12 "), -12);
    EXPECT_EQ(ParseInteger("+7"), 7);
    // Spaces may stand around a number but not inside it. The last value is all digits but does
    // not fit a 32-bit int, so it gives nothing rather than a wrapped number.
    for (const char* bad : {"", " ", "12abc", "0x10", "1 2", "+-3", "99999999999"}) {
        EXPECT_FALSE(ParseInteger(bad).has_value()) << bad;
    }
}

TEST(LevelFileTest, WritingReplacesAnExistingFile) {
    const std::filesystem::path dataPath = std::filesystem::path(ZORBLY_BINARY_DIR) / "level-file-test";
    std::filesystem::remove_all(dataPath);
    const std::filesystem::path path = LevelFilePath(dataPath, 7);
    EXPECT_EQ(path, dataPath / "[AssetsBundleSource]/ConfigData/Levels/Level_7.txt");

    std::string error;
    // The folders were just removed, so this first write also has to create the whole path. The
    // second one then meets an existing file.
    ASSERT_TRUE(WriteLevelFile(path, LevelData{2, 2, std::nullopt, {}}, &error)) << error;
    ASSERT_TRUE(WriteLevelFile(path, SampleLevel(), &error)) << error;
    EXPECT_EQ(ReadLevelFile(path).Level, SampleLevel());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1)
        << "no partial file may stay behind";
    std::filesystem::remove_all(dataPath);
}

TEST(LevelFileTest, FailedWriteKeepsTheOldFile) {
    const std::filesystem::path dir = std::filesystem::path(ZORBLY_BINARY_DIR) / "level-file-test-keep";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Level_1.txt.partial");  // blocks the partial file
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the write is tried.
    std::ofstream(dir / "Level_1.txt") << "old";
    std::string error;
    EXPECT_FALSE(WriteLevelFile(dir / "Level_1.txt", SampleLevel(), &error));
    EXPECT_FALSE(error.empty());
    std::ifstream in(dir / "Level_1.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
    std::filesystem::remove_all(dir);
}

TEST(LevelFileTest, OnlyNamesTheGameLoadsCountAsLevelFiles) {
    // A name counts only in the spelling its number is written with: 7 gives Level_7.txt, so 07
    // and +7 are refused although their value is the same.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"Level_7.txt", 7},
        {"Level_120.txt", 120},
        {"Level_07.txt", std::nullopt},
        {"Level_+7.txt", std::nullopt},
        {"Level_ 7.txt", std::nullopt},
        {"Level_7.xml", std::nullopt},
        {"Level_.txt", std::nullopt},
        {"level_7.txt", std::nullopt},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(LevelNumberOfFile(name), number) << name;
}

// What a designer reads when a file is not a level text at all: no parser codes.
TEST(LevelFileTest, UnreadableFilesSayWhyInWords) {
    const std::filesystem::path dir = std::filesystem::path(ZORBLY_BINARY_DIR) / "level-file-test-unreadable";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Folder.txt");
    std::ofstream(dir / "Empty.txt").flush();
    std::ofstream(dir / "Broken.txt") << "<Root>\n<Size Line=\"2\" Column=\"2\">\n</Root>";
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {"/nonexistent/Level_1.txt", "the file cannot be read"},
        {dir / "Folder.txt", "is a folder, not a file"},
        {dir / "Empty.txt", "not an XML text: the text is empty"},
        {dir / "Broken.txt", "not an XML text: mismatched element at line 2"},
    };
    for (const auto& [path, message] : cases) {
        const LevelReadResult result = ReadLevelFile(path);
        ASSERT_TRUE(result.Error) << path;
        EXPECT_EQ(result.Error->Message, message) << path;
    }
    std::filesystem::remove_all(dir);
}

TEST(LevelFileTest, FailedWriteNamesTheFileAndTheReason) {
    std::string error;
    // On Linux /proc/version is a regular file, so nothing can be created beneath it; the system's
    // own error text ends the message.
    EXPECT_FALSE(WriteLevelFile("/proc/version/Level_1.txt", SampleLevel(), &error));
    EXPECT_EQ(error, "cannot write /proc/version/Level_1.txt: Not a directory");
}

}  // namespace
