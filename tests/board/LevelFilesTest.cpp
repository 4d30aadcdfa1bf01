// Level files on a live board: loading through the ConfigData bundle, saving for the editor, and the
// level configuration.
#include <fstream>
#include <map>
#include <sstream>

#include "BoardFixture.h"
#include "board/BoardLevelFiles.h"
#include "bundles/AssetsBundlePathSetting.h"
#include "bundles/BundleArchive.h"
#include "engine/SceneObject.h"
#include "engine/data/Paths.h"
#include "support/TempFolder.h"

namespace {

// A level whose hint order names its own file number, so a test can tell which file was read.
std::string NumberedLevel(int number) {
    // The hint order is what LoadLevelInfo leaves in CurrentTipsOrder: NumberedLevel(21) comes
    // back as the single hint 21.
    return "<Root><Size Line=\"2\" Column=\"3\"/><Notice Order=\"" + std::to_string(number) +
           "\"/><Items><Item0 Type=\"RedBall\" IndexX=\"0\" IndexY=\"0\" Tag=\"-1\"/></Items></Root>";
}

// Binary mode keeps the line ends as they are in the file, so the text is compared exactly as it
// was saved.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Points both data paths into a temporary folder, so the bundle is packed and levels are saved
// away from the real content. The destructor puts the paths back before the folder member goes
// away.
class LevelFilesTest : public BoardTest {
  protected:
    LevelFilesTest() {
        engine::Paths::SetPersistentDataPath(folder.Path() / "data");
        engine::Paths::SetDataPath(folder.Path() / "content");
    }
    ~LevelFilesTest() override {
        engine::Paths::ResetOverrides();
        // The level range is static and outlives each board, so it is set back to -1 here, or it
        // would change which file a later test loads.
        GameCore::MaxLevel = -1;
        GameCore::StartLevel = -1;
    }

    // Packs the texts (name -> content) into the local ConfigData bundle.
    void InstallConfigData(const std::map<std::string, std::string>& texts) {
        // The texts are first written as plain files under "source", then that whole folder is
        // packed. The map's key without ".txt" is the name a level is asked for by.
        for (const auto& [name, text] : texts) folder.Write("source/" + name + ".txt", text);
        const std::string error = BundleArchive::Pack((folder.Path() / "source").string(),
                                                      AssetsBundlePathSetting::ConfigDataFilePath());
        // An assertion in a helper leaves only the helper, so the calling test goes on and fails
        // at its own checks as well.
        ASSERT_EQ(error, "");
    }

    testing_support::TempFolder folder;
};

}  // namespace

TEST_F(LevelFilesTest, LevelNumbersBeyondTheLastFileReplayTheCycle) {
    std::map<std::string, std::string> texts;
    // Only the files the cases should reach are packed, so a wrong number finds no file and leaves
    // the previous hint order in place.
    for (int file : {1, 20, 21, 99, 100, 260}) texts["Level_" + std::to_string(file)] = NumberedLevel(file);
    InstallConfigData(texts);
    struct Case {
        int maxLevel, startLevel, level, file;
    };
    // Past the last level the file is start + (level - max) % (max - start). With 100 and 20 the
    // cycle is 80 long: level 179 gives 20 + 79 = 99, and level 180 gives 20 + 0 = 20, so file 100
    // itself is not replayed. An unset range or one of length 0, such as 20 to 20, has no cycle,
    // and the number is used as it is.
    const Case cases[] = {{100, 20, 1, 1},    {100, 20, 100, 100}, {100, 20, 101, 21},
                          {100, 20, 179, 99}, {100, 20, 180, 20},  {100, 20, 181, 21},
                          {100, 20, 260, 20}, {-1, -1, 260, 260},  {20, 20, 260, 260}};
    auto core = MakeBoard(10, 10);
    for (const Case& c : cases) {
        GameCore::MaxLevel = c.maxLevel;
        GameCore::StartLevel = c.startLevel;
        core->LoadLevelInfo(c.level);
        EXPECT_EQ(core->CurrentTipsOrder, std::vector<int>{c.file}) << "level " << c.level;
    }
}

TEST_F(LevelFilesTest, LoadingReplacesTheBoardInDocumentOrder) {
    InstallConfigData({{"Level_3", R"(<Root>
        <Size Line="3" Column="4"/>
        <Notice Order="8,4,6"/>
        <Unknown/>
        <Items>
          <Item0 Type="MutualWall" IndexX="0" IndexY="0" Tag="2"/>
          <Item1 Type="Wall" IndexX="2" IndexY="3" Tag="-1"/>
          <Item2 Type="BlueBall" IndexX="1" IndexY="2" Tag="-1"/>
          <Item3 Type="MutualWall" IndexX="0" IndexY="1" Tag="2"/>
          <Item4 Type="RedBall" IndexX="2" IndexY="0" Tag="-1"/>
        </Items></Root>)"}});
    // The old board has another size and a piece of its own, so the checks show that both are
    // replaced.
    auto core = MakeBoard({"s....", "....."});
    core->LoadLevelInfo(3);
    EXPECT_EQ(core->Line, 3);
    EXPECT_EQ(core->Column, 4);
    // The tiles follow the new size: on 4 columns the last cell (2, 3) has index 2 * 4 + 3 = 11.
    EXPECT_EQ(core->BgItemsRoot->GetChild(11)->name(), "2,3");
    EXPECT_EQ(core->CurrentTipsOrder, (std::vector<int>{8, 4, 6}));
    EXPECT_EQ(Draw(*core), (Drawing{"R..#", "..B.", "22.."}));
    EXPECT_TRUE(core->mCore[2][3]);
    EXPECT_EQ(core->mAllItems[2]->Type, ItemType::BlueBall) << "creation order is document order";
    // The second linked wall is the fourth item, with other pieces created in between; it still
    // finds its partner at (0, 0) and gets the joint.
    EXPECT_EQ(core->mAllItems[3]->transform().childCount(), 1) << "linked walls are joined as they come";
}

// Entries that are not numbers are dropped, and spaces around a number are ignored. An empty order
// clears the hints, while a level without a Notice leaves them alone. The loads share one board,
// so each result also depends on the one before it.
TEST_F(LevelFilesTest, HintOrderParsing) {
    InstallConfigData({{"Level_1", "<Root><Size Line=\"1\" Column=\"2\"/><Notice Order=\"8,x,2\"/></Root>"},
                       {"Level_2", "<Root><Size Line=\"1\" Column=\"2\"/><Notice Order=\"\"/></Root>"},
                       {"Level_3", "<Root><Size Line=\"1\" Column=\"2\"/><Notice Order=\" 4 ,6\"/></Root>"},
                       {"Level_4", "<Root><Size Line=\"1\" Column=\"2\"/></Root>"}});
    auto core = MakeBoard(2, 2);
    core->LoadLevelInfo(1);
    EXPECT_EQ(core->CurrentTipsOrder, (std::vector<int>{8, 2}));
    core->LoadLevelInfo(2);
    EXPECT_TRUE(core->CurrentTipsOrder.empty());
    core->LoadLevelInfo(3);
    EXPECT_EQ(core->CurrentTipsOrder, (std::vector<int>{4, 6}));
    core->LoadLevelInfo(4);
    EXPECT_EQ(core->CurrentTipsOrder, (std::vector<int>{4, 6})) << "no Notice keeps the previous order";
}

// Loading is not undone on failure: pieces before the bad element stay, and those after it are not
// created. In Level_5 the red ball remains and the perfectly good wall in Item2 is missing.
TEST_F(LevelFilesTest, ABadValueStopsTheLoadAtThatElement) {
    InstallConfigData({{"Level_5", R"(<Root><Size Line="2" Column="2"/><Items>
          <Item0 Type="RedBall" IndexX="0" IndexY="0" Tag="-1"/>
          <Item1 Type="BlueBall" IndexX="x" IndexY="1" Tag="-1"/>
          <Item2 Type="Wall" IndexX="1" IndexY="1" Tag="-1"/>
        </Items></Root>)"},
                       {"Level_6", R"(<Root><Size Line="2" Column="2"/><Items>
          <Item0 Type="Stone" IndexX="0" IndexY="0" Tag="-1"/></Items></Root>)"}});
    auto core = MakeBoard(2, 2);
    core->LoadLevelInfo(5);
    EXPECT_EQ(Draw(*core), (Drawing{"..", "R."}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level_5: Items/Item1"));
    // The red ball from Level_5 is gone as well, as the old pieces are removed before the first
    // item is read. The error names the level and the element that stopped it.
    core->LoadLevelInfo(6);
    EXPECT_TRUE(core->mAllItems.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level_6: Items/Item0"));
}

TEST_F(LevelFilesTest, AMissingLevelLeavesAnEmptyBoard) {
    InstallConfigData({{"Level_1", NumberedLevel(1)}});
    auto core = MakeBoard({"R.B"});
    // The old pieces go even though no level replaces them, but the size stays 1 by 3.
    core->LoadLevelInfo(2);
    EXPECT_TRUE(core->mAllItems.empty());
    EXPECT_EQ(core->Column, 3) << "nothing else changes";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level_2"));
}

TEST_F(LevelFilesTest, SavedBoardsLoadBackWithTheSamePiecesOrderAndTags) {
    // The drawing is saved from the bottom row up, so Item0 is the single wall at (0, 0). The two
    // linked groups check that the tags survive.
    auto original = MakeBoard({"R.11", "#..2", "s.B2"});
    original->SaveLevelInfo(7, std::vector<int>{8, 4});
    const std::filesystem::path file =
        folder.Path() / "content/[AssetsBundleSource]/ConfigData/Levels/Level_7.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("<Notice Order=\"8,4\"/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Item0 Type=\"SingleWall\" IndexX=\"0\" IndexY=\"0\" Tag=\"-1\"/>"),
              std::string::npos);

    auto copy = MakeBoard(2, 2);
    copy->RemoveAllItems();
    ASSERT_FALSE(ApplyLevelText(*copy, text));
    EXPECT_EQ(Draw(*copy), Draw(*original));
    ASSERT_EQ(copy->mAllItems.size(), original->mAllItems.size());
    // Draw shows cells and linked tags but not the creation order, which decides ties between
    // pieces. Comparing index by index covers that too.
    for (size_t i = 0; i < copy->mAllItems.size(); ++i) {
        EXPECT_EQ(copy->mAllItems[i]->Type, original->mAllItems[i]->Type) << i;
        EXPECT_EQ(copy->mAllItems[i]->Tag, original->mAllItems[i]->Tag) << i;
    }
    EXPECT_EQ(copy->CurrentTipsOrder, (std::vector<int>{8, 4}));

    original->SaveLevelInfo(7, std::nullopt);  // replaces the file
    EXPECT_NE(ReadFile(file).find("<Notice Order=\"\"/>"), std::string::npos);
}

TEST_F(LevelFilesTest, ANewEmptyLevelHasItsSizeAndNoPieces) {
    auto core = MakeBoard({"RB"});
    // This overload takes the size from its arguments and not from the board: the file says 4 by 5
    // although the board is 1 by 2, and its two balls are not written.
    core->SaveLevelInfo(12, 4, 5, std::vector<int>{6});
    const LevelReadResult saved =
        ReadLevelFile(folder.Path() / "content/[AssetsBundleSource]/ConfigData/Levels/Level_12.txt");
    ASSERT_FALSE(saved.Error);
    EXPECT_EQ(saved.Level, (LevelData{4, 5, std::vector<int>{6}, {}}));
}

TEST_F(LevelFilesTest, TheLevelConfigurationSetsTheRangeLastEntryWinning) {
    // Entries are applied from first to last and each one is logged, hence the count of two. The
    // range of 5 to 50 is overwritten by 20 to 100.
    EXPECT_TRUE(ApplyLevelConfig(
        "<Config><LevelInfo MaxLevel=\"50\" StartLevel=\"5\"/><Other/><LevelInfo MaxLevel=\"100\" "
        "StartLevel=\"20\"/></Config>"));
    EXPECT_EQ(GameCore::MaxLevel, 100);
    EXPECT_EQ(GameCore::StartLevel, 20);
    EXPECT_EQ(log.Count("LevelInfo"), 2u);

    // The StartLevel of this entry is a valid number, but the entry is refused as a whole because
    // MaxLevel is not.
    EXPECT_FALSE(ApplyLevelConfig("<Config><LevelInfo MaxLevel=\"many\" StartLevel=\"1\"/></Config>"));
    EXPECT_EQ(GameCore::MaxLevel, 100) << "a bad entry changes nothing";
}

TEST_F(LevelFilesTest, AMissingLevelConfigurationLeavesTheRangeUnset) {
    // The bundle itself is there and holds a level, so what is missing is only the configuration
    // entry.
    InstallConfigData({{"Level_1", NumberedLevel(1)}});
    EXPECT_FALSE(LoadLevelConfig());
    EXPECT_EQ(GameCore::MaxLevel, -1);
    EXPECT_EQ(GameCore::StartLevel, -1);
}

TEST_F(LevelFilesTest, TheLevelConfigurationIsReadFromTheBundle) {
    // The configuration lies in the same bundle as the levels, under the name "LevelInfo". The
    // root element's name does not matter: it is Root here and Config in the test above.
    InstallConfigData({{"LevelInfo", "<Root><LevelInfo MaxLevel=\"220\" StartLevel=\"30\"/></Root>"}});
    EXPECT_TRUE(LoadLevelConfig());
    EXPECT_EQ(GameCore::MaxLevel, 220);
    EXPECT_EQ(GameCore::StartLevel, 30);
}
