// The level tool run as a program: replays on the real board and the check of a level set.
#include "BoardFixture.h"
#include "board/level/LevelFile.h"
#include "board/level/LevelSketch.h"
#include "support/ProgramRun.h"

namespace {

using ToolRun = testing_support::ProgramRun;

// Each call starts the built tool as a process of its own, so the tests see just its exit code and
// its two output streams. ZORBLY_BINARY_DIR has to be a string literal, because it is joined to
// the path at compile time.
ToolRun RunTool(const testing_support::TempFolder& folder, const std::vector<std::string>& arguments) {
    return testing_support::RunProgram(folder, ZORBLY_BINARY_DIR "/tools/zorbly-levels/zorbly-levels",
                                       arguments);
}

class LevelsToolTest : public testing::Test {
  protected:
    // Writes the sketched level (its Order left empty) and returns its path.
    std::string WriteSketch(const std::string& name, const Drawing& rows, std::vector<int> order = {}) {
        std::optional<LevelData> level = LevelFromSketch(rows);
        EXPECT_TRUE(level);
        level->Order = std::move(order);
        folder.Write(name, WriteLevelText(*level));
        return (folder.Path() / name).string();
    }

    testing_support::TempFolder folder;
};

}  // namespace

// Every piece kind, a linked pair stopped by a single wall, a fixed wall, and a last swipe that
// moves nothing.
TEST_F(LevelsToolTest, PlayPrintsTheBoardAfterEveryMove) {
    // The digits 1 mark the members of one linked pair; the tool prints them as m, without the
    // group number.
    const std::string file = WriteSketch("Level_1.txt", {"R..#.", ".....", "11..s", "B...."});
    const ToolRun run = RunTool(folder, {"play", file, "--moves", "R,U,L,D,D"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // One board per move with an empty line between them, and the starting board is not printed.
    // After U, s has climbed the last column to the top row and B stops right below it, while the
    // pair halts in the second row, one member under R and the other under the fixed wall. The
    // second D changes nothing, yet its board is printed again.
    EXPECT_EQ(run.out,
              "..R#.\n.....\n..mms\n....B\n"
              "\n..R#s\n..mmB\n.....\n.....\n"
              "\nR..#s\nmmB..\n.....\n.....\n"
              "\n...#.\n.....\nR....\nmmB.s\n"
              "\n...#.\n.....\nR....\nmmB.s\n");
}

TEST_F(LevelsToolTest, PlayJsonGivesOneObjectPerMoveInCreationOrder) {
    const std::string file = WriteSketch("Level_1.txt", {".2..", "R..B"});
    const ToolRun run = RunTool(folder, {"play", file, "--moves", "L,L", "--json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Both lines share this text because the second L finds every piece at its edge already. x is
    // the row counted from the bottom drawn line and y the column: the 2 drawn in the upper row
    // slides left to x 1, y 0. A piece outside a linked group has tag -1.
    const std::string pieces =
        R"("pieces":[{"type":"RedBall","x":0,"y":0,"tag":-1},{"type":"BlueBall","x":0,"y":1,"tag":-1},)"
        R"({"type":"MutualWall","x":1,"y":0,"tag":2}]})";
    // The win test runs after a swipe that moves nothing, too.
    EXPECT_EQ(run.out, R"({"move":"L","moved":true,"solved":true,)" + pieces + "\n" +
                           R"({"move":"L","moved":false,"solved":true,)" + pieces + "\n");
}

TEST_F(LevelsToolTest, PlayRefusesBadInputWithExitTwo) {
    // A level without fault, so the cases that use it can fail through their move list alone.
    const std::string good = WriteSketch("good.txt", {"R..B"});
    // The index is not a number, so reading stops at the element and the message names it.
    folder.Write(
        "bad.txt",
        R"(<Root><Size Line="2" Column="2"/><Items><Item0 Type="RedBall" IndexX="x" IndexY="0" Tag="-1"/>)"
        R"(</Items></Root>)");
    // This one has readable numbers, but row 5 does not exist on a board of 2 lines.
    folder.Write(
        "outside.txt",
        R"(<Root><Size Line="2" Column="2"/><Items><Item0 Type="RedBall" IndexX="5" IndexY="0" Tag="-1"/>)"
        R"(</Items></Root>)");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string missing = (folder.Path() / "missing.txt").string();
    // An empty entry between two commas counts as a bad move instead of being skipped, and move
    // letters must be capitals.
    const Case cases[] = {
        {{"play", missing, "--moves", "R"}, "cannot be read"},
        {{"play", (folder.Path() / "bad.txt").string(), "--moves", "R"}, "Items/Item0"},
        {{"play", (folder.Path() / "outside.txt").string(), "--moves", "R"}, "outside.txt"},
        {{"play", good, "--moves", "R,Q"}, "bad move \"Q\""},
        {{"play", good, "--moves", "R,,L"}, "bad move \"\""},
        {{"play", good, "--moves", "r"}, "bad move \"r\""},
        {{"play", good}, "--moves"},
    };
    for (const Case& test : cases) {
        const ToolRun run = RunTool(folder, test.arguments);
        EXPECT_EQ(run.exitCode, 2) << test.message;
        EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
        // The move list is checked as a whole before anything is played: "R,Q" starts with a good
        // move, and still no board is printed for it.
        EXPECT_EQ(run.out, "") << test.message;
    }
}

TEST_F(LevelsToolTest, HelpListsEveryCommandOnStandardOutput) {
    // The first list spells out its type because the bare braces after it give the loop nothing to
    // deduce one from.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"help"}, {"solve", "--help"}, {"generate", "-h"}}) {
        const ToolRun run = RunTool(folder, arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments[0];
        EXPECT_EQ(run.err, "") << arguments[0];
        for (const char* command : {"solve", "generate", "check", "sketch", "play"}) {
            // Help asked of a single command also lists all five.
            EXPECT_NE(run.out.find(std::string("zorbly-levels ") + command), std::string::npos) << command;
        }
    }
    const ToolRun unknown = RunTool(folder, {"slove", "Level_1.txt"});
    EXPECT_EQ(unknown.exitCode, 2);
    // rfind with position 0 can match at the start of the text only, so this is a "begins with"
    // test. Usage that was not asked for goes to standard error with exit code 2, unlike the help
    // above.
    EXPECT_EQ(unknown.err.rfind("zorbly-levels: unknown command \"slove\"\nusage:", 0), 0) << unknown.err;
}

// The search would call such files unsolvable, or solve a board the game never shows.
TEST_F(LevelsToolTest, SolveAndPlayRefuseLevelsWithFaultyPieces) {
    const std::string size = R"(<Root><Size Line="3" Column="3"/><Items>)";
    // Every element is called plain Item here, so the numbers in the expected messages come from
    // the position in the list, counted from 0.
    auto piece = [](const char* type, int x, int y) {
        return std::string("<Item Type=\"") + type + "\" IndexX=\"" + std::to_string(x) + "\" IndexY=\"" +
               std::to_string(y) + "\" Tag=\"-1\"/>";
    };
    // The balls are elements 0 and 1, Wall is 2 and SingleWall 3. The later of the two pieces on
    // cell 1,1 is reported, and the earlier one is named as the holder of the cell.
    folder.Write("shared.txt", size + piece("RedBall", 0, 0) + piece("BlueBall", 2, 2) + piece("Wall", 1, 1) +
                                   piece("SingleWall", 1, 1) + "</Items></Root>");
    folder.Write("noblue.txt", size + piece("RedBall", 0, 0) + "</Items></Root>");
    folder.Write("tworeds.txt", size + piece("RedBall", 0, 0) + piece("RedBall", 2, 0) +
                                    piece("BlueBall", 2, 2) + "</Items></Root>");
    folder.Write("empty.txt", "");
    // A folder that bears the name of a level file exists but cannot be read as one, and it gets a
    // message of its own.
    std::filesystem::create_directories(folder.Path() / "folder.txt");
    const std::pair<std::string, std::string> cases[] = {
        {"shared.txt", "Items/Item3: stands on the cell of Items/Item2"},
        {"noblue.txt", "needs one blue ball, has 0"},
        {"tworeds.txt", "needs one red ball, has 2"},
        {"empty.txt", "the text is empty"},
        {"folder.txt", "is a folder, not a file"},
    };
    for (const auto& [name, message] : cases) {
        const std::string file = (folder.Path() / name).string();
        // Both commands have run before the first check, and both must refuse the file with the
        // same message.
        for (const ToolRun& run :
             {RunTool(folder, {"solve", file}), RunTool(folder, {"play", file, "--moves", "U"})}) {
            EXPECT_EQ(run.exitCode, 2) << name;
            EXPECT_NE(run.err.find(message), std::string::npos) << name << ": " << run.err;
            EXPECT_EQ(run.out, "") << name;
        }
    }
}

// A negative limit would wrap around to none; a file number below 1 is never loaded.
TEST_F(LevelsToolTest, LimitsAndFileNumbersBelowOneAreRefused) {
    // Solvable in one swipe, so a refusal can come only from the option under test.
    const std::string file = WriteSketch("Level_1.txt", {"R..B"});
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"solve", file, "--max-states", "-5"}, "--max-states needs an integer of 1 or more, not \"-5\""},
        {{"solve", file, "--max-memory", "-1"}, "--max-memory needs an integer of 1 or more, not \"-1\""},
        {{"solve", file, "--max-moves", "0"}, "--max-moves needs an integer of 1 or more, not \"0\""},
        {{"generate", "--count", "1", "--seed", "1", "--first", "0", "--out",
          (folder.Path() / "new").string()},
         "--first needs an integer of 1 or more, not \"0\""},
    };
    for (const auto& [arguments, message] : cases) {
        const ToolRun run = RunTool(folder, arguments);
        EXPECT_EQ(run.exitCode, 2) << message;
        // The whole text is compared: a bad option value gives this one line, with no usage after
        // it.
        EXPECT_EQ(run.err, "zorbly-levels: " + message + "\n");
        EXPECT_EQ(run.out, "") << message;
    }
    // The option is refused before generate creates its output folder.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "new"));
}

TEST_F(LevelsToolTest, SolveSaysUnsolvableOnlyAfterTheWholeSearch) {
    // The fixed wall fills the only gap, so no swipe moves anything and the search ends after the
    // starting board.
    const std::string walled = WriteSketch("walled.txt", {"R#B"});
    // Swiping up puts both balls in the top row, and swiping left then closes the gap. No single
    // swipe brings them together, so a limit of one move ends the search with boards still
    // untried.
    const std::string deep = WriteSketch("deep.txt", {"R...", "....", "#..B"});  // two moves
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"solve", walled}, "unsolvable\n"},
        {{"solve", deep, "--max-moves", "1"}, "not found within the limits\n"},
    };
    for (const auto& [arguments, out] : cases) {
        const ToolRun run = RunTool(folder, arguments);
        // Both outcomes exit with 1, apart from the 2 for refused input, so just the printed text
        // tells a proven dead end from a search cut short.
        EXPECT_EQ(run.exitCode, 1) << out;
        EXPECT_EQ(run.out, out);
    }
}

TEST_F(LevelsToolTest, CheckPassesOnTheShippedLevels) {
    // Reads the level files of the source tree, not the temporary folder, so an edit to one of
    // those levels can fail this test while the tool is unchanged.
    const ToolRun run =
        RunTool(folder, {"check", ZORBLY_SOURCE_DIR "/content/[AssetsBundleSource]/ConfigData"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "all levels sound\n");
}

TEST_F(LevelsToolTest, CheckReplaysEachOrderOnTheBoard) {
    WriteSketch("levels/Level_1.txt", {"R..B"}, {4});
    // Swipe 8 brings the balls into one row but leaves two empty cells between them, so this Order
    // ends unsolved. The Order of Level_1 closes its gap in one swipe.
    WriteSketch("levels/Level_2.txt", {"R...", "...B"}, {8});
    const ToolRun run = RunTool(folder, {"check", (folder.Path() / "levels").string()});
    EXPECT_EQ(run.exitCode, 1);
    // A level whose replay succeeds must not be mentioned at all.
    EXPECT_EQ(run.out.find("Level_1.txt"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Level_2.txt Notice: Order does not solve the level on the board"),
              std::string::npos)
        << run.out;
}
