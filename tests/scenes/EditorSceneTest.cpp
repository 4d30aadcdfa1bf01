// The level editor scene driven through its controls: presses and strokes on the board's tiles, test
// play with swipes, and the level files it writes into its level folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "PlayScreenFixture.h"
#include "board/editor/LevelFolderSeed.h"
#include "board/editor/LevelsSpanw.h"
#include "board/level/LevelFile.h"
#include "board/level/LevelSketch.h"
#include "engine/SceneManager.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/Paths.h"
#include "engine/render/Image.h"
#include "engine/render/Png.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTextField.h"
#include "engine/world/Camera.h"
#include "play/TempTouchEvent.h"
#include "scenes/EditorScene.h"

namespace fs = std::filesystem;

namespace {

using Cell = std::pair<int, int>;  // row, column

// Drives the level editor with queued pointer and key events, stepping frames after each one, and
// then checks the live board, the message label and the level files on disk. Tests write their
// level files first. Opening the editor then sets `editor`, which the board and screen helpers
// dereference, so none of those may run earlier. Cells are (row, column) with row 0 at the bottom,
// while sketches list the top row first, so cell {2, 0} of a three-row board is the first
// character of the first string. Saved files are read back through the level reader or compared
// byte for byte.
class EditorSceneTest : public PlayScreenTest {
  protected:
    EditorSceneTest() {
        // The data path has to point into the test's folder before the scene loads, because
        // `LevelFile` and the editor both find the level files through it.
        engine::Paths::SetDataPath(folder.Path() / "content");
        RegisterEditorScene();
    }

    // Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
    // empty string, so two missing files would compare as equal.
    static std::string ReadFileText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path LevelFile(int number) const { return LevelFilePath(engine::Paths::DataPath(), number); }

    // The default `order` stores an empty hint order, which differs from having no order at all
    // because the field is optional. A failed assertion leaves only this helper, and the calling
    // test goes on.
    void WriteLevel(int number, const std::vector<std::string>& sketch, std::vector<int> order = {}) {
        std::optional<LevelData> level = LevelFromSketch(sketch);
        ASSERT_TRUE(level);
        level->Order = std::move(order);
        std::string error;
        fs::create_directories(LevelFile(number).parent_path());
        ASSERT_TRUE(WriteLevelFile(LevelFile(number), *level, &error)) << error;
    }

    // Opens the editor on level 1 of its folder.
    void OpenEditor(const std::vector<std::string>& level1) {
        // The file has to exist before the scene loads, since the editor reads level 1 while it
        // starts. The row count then confirms that a board of the sketch's height was loaded.
        WriteLevel(1, level1);
        LoadEditor();
        ASSERT_EQ(editor->mGameCore->Line, static_cast<int>(level1.size()));
    }
    void LoadEditor() {
        engine::SceneManager::LoadScene(kEditorScene);
        // Looked up by object name after each load, so the pointer belongs to the scene loaded
        // last. The two frames let the scene settle before a test uses its controls.
        editor = engine::SceneObject::Find("LevelEditor")->GetComponent<LevelsSpanw>();
        Frames(2);
    }

    // The screen point of a cell's centre, or of a point `rows` and `columns` cells away from it.
    engine::Vec2 OnScreen(Cell cell, float rows = 0, float columns = 0) const {
        const engine::Vec3 tile = TileAt(cell);
        // One step along the rows and one along the columns are measured from real tiles, so the
        // result follows the board's scale and placement. On a board with a single row, tile {1,
        // 0} does not exist and `rowStep` is meaningless. That does no harm while `rows` is 0, as
        // it is for plain presses, but fractional row offsets need at least two rows.
        const engine::Vec3 rowStep = TileAt({1, 0}) - TileAt({0, 0});
        const engine::Vec3 columnStep = TileAt({0, 1}) - TileAt({0, 0});
        const engine::Vec3 point =
            engine::Camera::main()->WorldToScreenPoint(tile + rowStep * rows + columnStep * columns);
        return {point.x, point.y};
    }
    engine::Vec3 TileAt(Cell cell) const {
        // Tiles are found by their object name, "row,column", so cell {2, 3} looks for "2,3". A
        // cell outside the board yields the origin instead of failing.
        const std::string name = std::to_string(cell.first) + "," + std::to_string(cell.second);
        const engine::Transform* tile = editor->mGameCore->BgItemsRoot->Find(name);
        return tile ? tile->position() : engine::Vec3{};
    }
    static engine::Pixel PixelAt(const engine::Image& frame, engine::Vec2 point) {
        // Screen y grows upwards while image rows count from the top, hence the flip: in a frame
        // 100 pixels high, y = 0 reads row 99.
        return frame.At(static_cast<int>(point.x), frame.Height() - 1 - static_cast<int>(point.y));
    }

    // Each event gets a frame of its own, so a press, its moves and its release are never handled
    // together in one frame.
    void Pointer(engine::PointerPhase phase, engine::Vec2 position) {
        engine::PointerInput input;
        input.phase = phase;
        input.position = position;
        engine::UiEventSystem::Current().QueuePointer(input);
        Frames(1);
    }

    // A press that goes through `cells` in small steps and is released on the last one.
    void Stroke(const std::vector<Cell>& cells) {
        // `cells` must not be empty. With one cell the loop below is skipped, and the stroke is a
        // press and a release on the same point.
        Pointer(engine::PointerPhase::Down, OnScreen(cells.front()));
        for (size_t i = 1; i < cells.size(); ++i) {
            const engine::Vec2 from = OnScreen(cells[i - 1]);
            const engine::Vec2 to = OnScreen(cells[i]);
            // Moves land at 1/4, 2/4, 3/4 and 4/4 of the way, so the last one is exactly the next
            // cell's centre. The divisor is a float because integer division would give 0 for the
            // first three steps.
            for (int step = 1; step <= 4; ++step)
                Pointer(engine::PointerPhase::Move, from + (to - from) * (step / 4.0f));
        }
        Pointer(engine::PointerPhase::Up, OnScreen(cells.back()));
    }

    void Press(Cell cell) { Stroke({cell}); }
    void Choose(const char* kind) { Tap(kind); }
    // Sets the text directly, with no focus, typing or Enter. A test that wants the typed level
    // loaded this way calls `OnLevelChanged` itself.
    void TypeInto(const char* field, const std::string& text) {
        Control(field)->GetComponent<engine::UiTextField>()->SetText(text);
    }
    std::string Message() const { return Control("Message")->GetComponent<engine::UiLabel>()->text; }
    // Rebuilds a level from the editor's live items and draws it in sketch form, so the result
    // reflects the pieces and not the tiles. If the model rejects the level, the result is an
    // empty list, which shows up as a mismatch against any expected sketch.
    std::vector<std::string> Board() const {
        LevelData level{editor->mGameCore->Line, editor->mGameCore->Column, std::nullopt, {}};
        for (const auto& item : editor->mGameCore->mAllItems)
            level.Pieces.push_back({item->Type, item->IndexX, item->IndexY, item->Tag});
        const std::optional<SlideModel> model = SlideModel::FromLevel(level);
        return model ? DrawBoard(*model, model->InitialState()) : std::vector<std::string>{};
    }

    LevelsSpanw* editor = nullptr;
};

}  // namespace

// The level files and the level configuration, by name.
std::map<std::string, std::string> ConfigFiles(const fs::path& configFolder) {
    std::map<std::string, std::string> files;
    std::error_code code;
    // With the error code passed in, a folder that cannot be opened gives an empty map instead of
    // an exception.
    for (const auto& entry : fs::recursive_directory_iterator(configFolder, code)) {
        // Relative names with forward slashes make the maps of two different folders comparable on
        // every platform.
        const std::string name = entry.path().lexically_relative(configFolder).generic_string();
        if (name == "LevelInfo.xml" || name.starts_with("Levels/")) {
            // Subfolders inside Levels are recorded with a marker, so a stray folder makes the
            // comparison fail just as a stray file does.
            files[name] = entry.is_regular_file() ? *engine::ReadWholeFile(entry.path()) : "(folder)";
        }
    }
    return files;
}

TEST_F(EditorSceneTest, AnEmptyLevelFolderStartsWithTheShippedLevelsAndTheirConfiguration) {
    const fs::path configFolder = LevelSourceFolder(engine::Paths::DataPath());
    // Without a bundle to copy from nothing is made, so the next start tries again.
    EXPECT_EQ(SeedLevelFolder((folder.Path() / "none.assetbundle").string(), configFolder).outcome,
              LevelFolderSeed::Outcome::Failed);
    EXPECT_FALSE(fs::exists(configFolder / "Levels"));

    LoadEditor();
    std::map<std::string, std::string> shipped =
        ConfigFiles(fs::path(ZORBLY_SOURCE_DIR) / "content/[AssetsBundleSource]/ConfigData");
    shipped.erase("Levels");
    // Guards the comparison below: if the source folder were not found, two empty maps could
    // otherwise pass as equal.
    ASSERT_GT(shipped.size(), 200u);
    std::map<std::string, std::string> seeded = ConfigFiles(configFolder);
    seeded.erase("Levels");
    EXPECT_TRUE(seeded == shipped) << seeded.size() << " files against " << shipped.size();
    // `ConfigFiles` keeps only the configuration and the levels, so the folder's direct children
    // are listed separately to catch temporary files left by the copying.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(configFolder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"LevelInfo.xml", "Levels"})) << "nothing else, nothing left over";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, (configFolder / "Levels").string()));
    EXPECT_EQ(Message().rfind("Level 1: ", 0), 0u) << Message();  // read from the folder's file
    // A new level follows the shipped ones.
    const size_t levels = ListLevelFiles(configFolder / "Levels").size();
    Tap("AddLevel");
    EXPECT_EQ(Control("LevelList")->GetComponent<engine::UiTextField>()->text(), std::to_string(levels + 1));
}

TEST_F(EditorSceneTest, ADesignersLevelFolderIsLeftAsItIs) {
    // One level file is enough to make the folder the designer's own, even though level 1 and
    // LevelInfo.xml are absent. Neither may be filled in from the shipped levels.
    WriteLevel(3, {"R.B"});
    const fs::path configFolder = LevelSourceFolder(engine::Paths::DataPath());
    const std::map<std::string, std::string> before = ConfigFiles(configFolder);
    LoadEditor();
    EXPECT_EQ(ConfigFiles(configFolder), before);
    EXPECT_FALSE(fs::exists(configFolder / "LevelInfo.xml"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, (configFolder / "Levels").string()));
}

TEST_F(EditorSceneTest, PressesPlaceAndErasePiecesOfTheChosenKind) {
    OpenEditor({"....", "....", "...."});
    for (const auto& [kind, cell] : std::vector<std::pair<const char*, Cell>>{
             {"RedBall", {1, 1}}, {"Wall", {2, 0}}, {"SingleWall", {0, 3}}, {"BlueBall", {1, 2}}}) {
        Choose(kind);
        Press(cell);
    }
    // Row 0 is the last string: the wall at {2, 0} opens the first line and the slider at {0, 3}
    // ends the last one.
    EXPECT_EQ(Board(), (std::vector<std::string>{"#...", ".RB.", "...s"}));
    EXPECT_EQ(editor->Type, ItemType::BlueBall);

    Choose("RedBall");
    // The red ball stood at {1, 1}, and placing it again has to clear that cell rather than leave
    // two red balls.
    Press({0, 0});  // the board's one red ball moves
    Choose("Floor");
    Press({2, 0});
    EXPECT_EQ(Board(), (std::vector<std::string>{"....", "..B.", "R..s"}));
    // The blocking grid is kept apart from the items, so a piece can vanish from the drawn board
    // and still block. Hence the separate check.
    EXPECT_FALSE(editor->mGameCore->mCore[2][0]) << "the erased fixed wall no longer blocks";
}

// Z and Ctrl+Z take back one press or one whole stroke at a time, outside test mode and the fields.
TEST_F(EditorSceneTest, UndoTakesBackPressesAndStrokesOneAtATime) {
    const std::vector<std::string> start = {"R...", "....", "...B"};
    OpenEditor(start);
    // Three undo steps are built up here: a wall, a ball that moves from {2, 0} to {0, 0}, and a
    // stroke over two cells. The undos below take them back in reverse order.
    Choose("Wall");
    Press({1, 1});
    Choose("RedBall");
    Press({0, 0});
    Choose("MutualWall");
    Stroke({{2, 2}, {2, 3}});
    ASSERT_EQ(Board(), (std::vector<std::string>{"..mm", ".#..", "R..B"}));

    // The first Z is pressed while the level field has the focus, the second in test mode. One
    // check after Back covers both, since either undo would have changed the board.
    Tap("LevelList");
    Key(engine::Key::Z);
    Key(engine::Key::Enter);
    Tap("TestBtn");
    Key(engine::Key::Z);
    Tap("BackBtn");
    EXPECT_EQ(Board(), (std::vector<std::string>{"..mm", ".#..", "R..B"})) << "in a field and in test mode";

    Key(engine::Key::Z);
    EXPECT_EQ(Board(), (std::vector<std::string>{"....", ".#..", "R..B"})) << "the whole stroke";
    // The undone group must also leave the dictionary, or its key would count as taken for the
    // next stroke.
    EXPECT_TRUE(editor->mGameCore->MutualWallsDic.empty());
    // Ctrl is queued as held before Z and released afterwards, so that the modifier is down when Z
    // is handled.
    engine::UiEventSystem::Current().QueueKey({engine::Key::Ctrl, true, false});
    Key(engine::Key::Z);
    engine::UiEventSystem::Current().QueueKey({engine::Key::Ctrl, false, false});
    EXPECT_EQ(Board(), (std::vector<std::string>{"R...", ".#..", "...B"}))
        << "the red ball back in its place";
    Key(engine::Key::Z);
    EXPECT_EQ(Board(), start);
    EXPECT_FALSE(editor->mGameCore->mCore[1][1]) << "the undone wall no longer blocks";
    // A fourth undo finds nothing after three edits, which also shows that opening the level is
    // not itself an undo step.
    Key(engine::Key::Z);
    EXPECT_EQ(Message(), "Nothing to undo");
    EXPECT_EQ(Board(), start);
}

TEST_F(EditorSceneTest, AFixedWallPressedOntoALinkedWallReplacesItsWholeGroup) {
    OpenEditor({"11.", "1..", "R.B"});
    Choose("Wall");
    // {1, 0} is one of the three walls of group 1. The other two, at {2, 0} and {2, 1}, have to
    // disappear with it.
    Press({1, 0});
    EXPECT_EQ(Board(), (std::vector<std::string>{"...", "#..", "R.B"}));
    EXPECT_TRUE(editor->mGameCore->MutualWallsDic.empty());
    EXPECT_TRUE(editor->mGameCore->mCore[1][0]);
}

TEST_F(EditorSceneTest, AStrokeDrawsOneLinkedGroupAndACellPassedTwiceOnce) {
    OpenEditor({"....", "....", "R..B"});
    Choose("MutualWall");
    // The stroke visits six cells but only four different ones: it turns back at {1, 2} and
    // crosses {2, 2} and {2, 1} again.
    Stroke({{2, 0}, {2, 1}, {2, 2}, {1, 2}, {2, 2}, {2, 1}});
    EXPECT_EQ(Board(), (std::vector<std::string>{"mmm.", "..m.", "R..B"}));
    ASSERT_EQ(editor->mGameCore->MutualWallsDic.size(), 1u);
    EXPECT_EQ(editor->mGameCore->MutualWallsDic.at(1).size(), 4u);
    // Four walls and two balls. Counting the items catches a second wall stacked on a cell, which
    // the drawn board might not show.
    EXPECT_EQ(editor->mGameCore->mAllItems.size(), 6u);
}

TEST_F(EditorSceneTest, ANewStrokeTakesTheSmallestFreeGroupKey) {
    // Keys 1 and 3 are in use, so the new stroke has to fill the gap with 2 rather than continue
    // with 4.
    OpenEditor({"1..3", "....", "R..B"});
    Choose("MutualWall");
    Stroke({{1, 0}, {1, 1}});
    ASSERT_TRUE(editor->mGameCore->MutualWallsDic.contains(2));
    EXPECT_EQ(editor->mGameCore->MutualWallsDic.at(2).size(), 2u);
    EXPECT_EQ(editor->mGameCore->MutualWallsDic.size(), 3u);
}

// Test mode records the swipes that moved something, made with the pointer or the keys; Back restores the
// layout and Save, once the overwrite is confirmed, writes it with the recorded moves as the hint order.
TEST_F(EditorSceneTest, ATestRunIsRecordedAndSavedAsTheHintOrder) {
    // The red ball slides from {2, 0} to {2, 3}, stays there on the second Right, then drops to
    // {1, 3} and stops on top of the blue ball at {0, 3}, which solves the level. The wall at {0,
    // 0} plays no part in this run.
    const std::vector<std::string> layout = {"R...", "....", "#..B"};  // Right, Right (nothing), Down
    OpenEditor(layout);
    Key(engine::Key::D);
    EXPECT_EQ(Board(), layout) << "keys swipe only in test mode";
    Tap("TestBtn");
    EXPECT_TRUE(Shown("TempEvent") && Shown("BackBtn"));
    EXPECT_FALSE(Shown("EditorEvent") || Shown("TestBtn") || Shown("SaveBtn") || Shown("ItemParent"));
    const std::vector<std::function<void()>> swipes = {[this] { Swipe(Direction::Right); },
                                                       [this] { Key(engine::Key::D); },
                                                       [this] { Key(engine::Key::Down); }};
    for (const auto& swipe : swipes) {
        swipe();
        // The next swipe waits until the board accepts moves again. Otherwise it could fall into
        // the slide still running and be missing from the record for the wrong reason.
        ASSERT_TRUE(StepUntil([this] { return editor->mTouch->mCanMove; }));
        Seconds(0.1f);
    }
    EXPECT_EQ(editor->mOrder, (std::vector<int>{6, 2})) << "the second Right moved nothing";
    EXPECT_EQ(Board(), (std::vector<std::string>{"....", "...R", "#..B"}));
    EXPECT_EQ(Message(), "Solved in 2 moves: R,D. Back, then Save keeps this hint order");

    Tap("BackBtn");
    EXPECT_TRUE(Shown("EditorEvent") && Shown("TestBtn") && Shown("SaveBtn") && Shown("ItemParent"));
    EXPECT_FALSE(Shown("TempEvent") || Shown("BackBtn"));
    EXPECT_EQ(Board(), layout);
    Tap("SaveBtn");
    EXPECT_TRUE(Shown("OverwriteAsk"));
    EXPECT_EQ(Control("OverwriteQuestion")->GetComponent<engine::UiLabel>()->text, "Overwrite Level_1?");
    // The file was written with an empty order, so finding it still empty shows that pressing Save
    // alone does not touch it.
    EXPECT_EQ(ReadLevelFile(LevelFile(1)).Level.Order, std::vector<int>{}) << "written before the answer";
    Tap("OverwriteYes");
    EXPECT_FALSE(Shown("OverwriteAsk"));
    const LevelReadResult saved = ReadLevelFile(LevelFile(1));
    ASSERT_FALSE(saved.Error);
    EXPECT_EQ(saved.Level.Order, (std::vector<int>{6, 2}));
    // The saved pieces are those of the starting layout, not the positions the balls reached
    // during the test run.
    EXPECT_EQ(saved.Level.Pieces, LevelFromSketch(layout)->Pieces);
}

// Without a test run the hint order comes from the solver, or nothing is saved; No keeps the file.
TEST_F(EditorSceneTest, SavingWithoutARecordedRunNeverWritesAnEmptyHintOrder) {
    // The file already carries a hint order, so a refused save that wiped it would show in the
    // byte comparison at the end.
    WriteLevel(2, {"R#B"}, {6});  // no swipe brings these balls together
    OpenEditor({"R...", "...B"});
    const std::string level1 = ReadFileText(LevelFile(1));
    Tap("SaveBtn");
    Tap("OverwriteNo");
    EXPECT_EQ(Message(), "Level_1.txt was kept: nothing was saved");
    EXPECT_EQ(ReadFileText(LevelFile(1)), level1);

    Tap("SaveBtn");
    Tap("OverwriteYes");
    // Both balls slide on a swipe: Left carries the blue ball from {0, 3} to {0, 0}, right below
    // the red one, so a single move solves the level.
    EXPECT_EQ(ReadLevelFile(LevelFile(1)).Level.Order, (std::vector<int>{4}));  // Left
    EXPECT_EQ(Message(),
              "Saved Level_1.txt with the hint order L (no moves were recorded: the solver's shortest)");

    const std::string level2 = ReadFileText(LevelFile(2));
    TypeInto("LevelList", "2");
    editor->OnLevelChanged(2);
    Tap("SaveBtn");
    // The solver's failure is reported before the overwrite question, so the designer is not asked
    // about a save that cannot happen.
    EXPECT_FALSE(Shown("OverwriteAsk"));
    EXPECT_EQ(Message(), "No moves were recorded and the solver finds no solution: nothing was saved");
    EXPECT_EQ(ReadFileText(LevelFile(2)), level2);
}

// Hints must lead to the goal on the layout that is saved: a run that stopped short, or one made before an
// edit or on another level, gives way to the solver's shortest.
TEST_F(EditorSceneTest, ARecordedRunIsSavedOnlyWhenItSolvesTheLayoutShown) {
    const std::vector<std::string> layout = {"R...", "....", "#..B"};  // Right, Down solves it
    // Level 2 has the same layout as level 1, so a run recorded on level 1 would also solve level
    // 2. It must still not be carried over.
    WriteLevel(2, layout);
    OpenEditor(layout);
    auto testRun = [this](const std::vector<Direction>& swipes) {
        Tap("TestBtn");
        for (Direction swipe : swipes) {
            Swipe(swipe);
            ASSERT_TRUE(StepUntil([this] { return editor->mTouch->mCanMove; }));
            Seconds(0.1f);
        }
        Tap("BackBtn");
    };
    // Assumes that the level's file already exists, so that the question appears and is answered.
    // A missing order is returned as an empty list, which fails the size checks below.
    auto saveLevel = [this](int number) {
        Tap("SaveBtn");
        Tap("OverwriteYes");
        return ReadLevelFile(LevelFile(number)).Level.Order.value_or(std::vector<int>{});
    };
    const std::string shortest = " (no moves were recorded: the solver's shortest)";

    // Right alone leaves the red ball at {2, 3}, two rows above the blue one. Only the length of
    // the replacement is checked, because Right, Down and Down, Right are equally short solutions.
    testRun({Direction::Right});
    EXPECT_EQ(saveLevel(1).size(), 2u);
    EXPECT_NE(Message().find(" (the recorded moves do not solve it: the solver's shortest)"),
              std::string::npos)
        << Message();

    testRun({Direction::Right, Direction::Down});
    Choose("Wall");
    // Right, Down still solves the board with this wall in it. The run is dropped because of the
    // edit, so the message says that no moves were recorded, not that they fail to solve it.
    Press({1, 1});
    EXPECT_EQ(saveLevel(1).size(), 2u);
    EXPECT_NE(Message().find(shortest), std::string::npos) << Message();

    testRun({Direction::Right, Direction::Down});
    TypeInto("LevelList", "2");
    editor->OnLevelChanged(2);
    EXPECT_EQ(saveLevel(2).size(), 2u);
    EXPECT_NE(Message().find(shortest), std::string::npos) << Message();

    // Down stops the red ball at {1, 0}, on top of the wall, and Right takes it to {1, 3} above
    // the blue ball. The message without the solver's note shows that the recorded order itself
    // was saved.
    testRun({Direction::Down, Direction::Right});
    EXPECT_EQ(saveLevel(2), (std::vector<int>{2, 6}));
    EXPECT_EQ(Message(), "Saved Level_2.txt with the hint order D,R");
}

TEST_F(EditorSceneTest, ALevelWithoutBothBallsIsNotSaved) {
    OpenEditor({"R..B"});
    const std::string level1 = ReadFileText(LevelFile(1));
    Choose("Floor");
    // Floor on {0, 3} erases the only blue ball, and the missing piece is reported before any
    // overwrite question.
    Press({0, 3});
    Tap("SaveBtn");
    EXPECT_FALSE(Shown("OverwriteAsk"));
    EXPECT_EQ(Message(), "The level needs one blue ball, has 0: nothing was saved");
    EXPECT_EQ(ReadFileText(LevelFile(1)), level1);
}

TEST_F(EditorSceneTest, TheOverwriteQuestionAnswersToEnterAndEscape) {
    OpenEditor({"R...", "...B"});
    const std::string level1 = ReadFileText(LevelFile(1));
    Tap("SaveBtn");
    Key(engine::Key::Escape);
    EXPECT_FALSE(Shown("OverwriteAsk"));
    EXPECT_EQ(Message(), "Level_1.txt was kept: nothing was saved");
    EXPECT_EQ(ReadFileText(LevelFile(1)), level1);

    // Alt+Enter switches fullscreen and leaves the question open.
    Tap("SaveBtn");
    engine::UiEventSystem::Current().QueueKey({engine::Key::Alt, true, false});
    Key(engine::Key::Enter);
    engine::UiEventSystem::Current().QueueKey({engine::Key::Alt, false, false});
    // Lets the release of Alt be handled, so that the Enter further down counts as a plain one and
    // answers the question.
    Frames(1);
    EXPECT_TRUE(Shown("OverwriteAsk"));
    EXPECT_EQ(ReadFileText(LevelFile(1)), level1);

    Key(engine::Key::Enter);
    EXPECT_FALSE(Shown("OverwriteAsk"));
    EXPECT_EQ(ReadLevelFile(LevelFile(1)).Level.Order, (std::vector<int>{4}));
}

// A file that cannot be replaced (here a folder stands in its place) is reported, not "Saved".
TEST_F(EditorSceneTest, SaveReportsAFileThatCouldNotBeWritten) {
    OpenEditor({"R.B"});
    // A folder at the file's own path counts as existing, so the overwrite question is asked, and
    // the replacement then fails on every platform.
    fs::create_directories(LevelFile(3));
    // Changes only the number that Save writes to; the board shown is still the one from level 1.
    TypeInto("LevelList", "3");
    Tap("SaveBtn");
    Tap("OverwriteYes");
    EXPECT_EQ(Message(), "Level_3.txt could not be written");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveLevelInfo: cannot replace"));

    fs::remove(LevelFile(3));
    // With the folder gone nothing stands at the path, so this save goes through without a
    // question to answer.
    Tap("SaveBtn");
    EXPECT_EQ(Message().rfind("Saved Level_3.txt", 0), 0u) << Message();
    EXPECT_FALSE(ReadLevelFile(LevelFile(3)).Error);
}

TEST_F(EditorSceneTest, AddLevelWritesTheFirstFreeNumberWithTheTypedSizeAndLoadsIt) {
    // Levels 2 to 4 and the level 1 written by `OpenEditor` fill the numbers up to 4, which makes
    // 5 the first free one.
    for (int number = 2; number <= 4; ++number) WriteLevel(number, {"R.B"});
    OpenEditor({"R.B"});
    TypeInto("Line", "3");
    TypeInto("Column", "4");
    Tap("AddLevel");
    const LevelReadResult added = ReadLevelFile(LevelFile(5));
    ASSERT_FALSE(added.Error);
    // A new level has an empty hint order rather than none, and no pieces yet.
    EXPECT_EQ(added.Level, (LevelData{3, 4, std::vector<int>{}, {}}));
    EXPECT_EQ(Control("LevelList")->GetComponent<engine::UiTextField>()->text(), "5");
    EXPECT_EQ(Board(), (std::vector<std::string>{"....", "....", "...."}))
        << "the new level, not the shipped one";
}

// Nothing is written; the reason is logged as an error and shown on screen.
TEST_F(EditorSceneTest, TextsThatAreNotNumbersRefuseSaveAndAddLevel) {
    struct Case {
        const char* levelList;
        const char* line;
        const char* column;
        const char* button;
        const char* message;
        // The AddLevel cases expect 2 here: level 1 exists, so 2 is the first free number, and the
        // field shows it even though the level is refused.
        const char* levelListAfter;
    };
    const Case cases[] = {
        {"abc", "5", "5", "SaveBtn", "Level number \"abc\" is not an integer: nothing was saved", "abc"},
        {"", "5", "5", "SaveBtn", "Level number \"\" is not an integer: nothing was saved", ""},
        {"0", "5", "5", "SaveBtn", "Level numbers start at 1: nothing was saved", "0"},
        {"1", "x", "5", "AddLevel", "Line \"x\" is not an integer: no level was added", "2"},
        {"1", "5", "5.5", "AddLevel", "Column \"5.5\" is not an integer: no level was added", "2"},
        {"1", "0", "5", "AddLevel", "A level has 1 to 20 rows and columns, not 0 x 5: no level was added",
         "2"},
        {"1", "5", "21", "AddLevel", "A level has 1 to 20 rows and columns, not 5 x 21: no level was added",
         "2"},
    };
    OpenEditor({"R.B"});
    const std::string level1 = ReadFileText(LevelFile(1));
    for (const Case& test : cases) {
        // Without this, an error logged by an earlier case with the same text could satisfy the
        // check below.
        log.Clear();
        TypeInto("LevelList", test.levelList);
        TypeInto("Line", test.line);
        TypeInto("Column", test.column);
        Tap(test.button);
        EXPECT_EQ(Message(), test.message);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, test.message)) << test.message;
        EXPECT_EQ(Control("LevelList")->GetComponent<engine::UiTextField>()->text(), test.levelListAfter);
        // Covers both numbers a refused press could have written: the typed 0 and the 2 that
        // AddLevel picks.
        EXPECT_FALSE(fs::exists(LevelFile(0)) || fs::exists(LevelFile(2))) << test.message;
        EXPECT_EQ(ReadFileText(LevelFile(1)), level1) << test.message;
    }
}

TEST_F(EditorSceneTest, TypingALevelNumberLoadsThatLevel) {
    WriteLevel(7, {"R....", ".....", "....B"});
    OpenEditor({"R.B"});
    Tap("LevelList");
    // Removes the single digit "1", so the text typed next replaces it instead of being appended.
    Key(engine::Key::Backspace);
    engine::UiEventSystem::Current().QueueText("7");
    Key(engine::Key::Enter);
    EXPECT_EQ(Board(), (std::vector<std::string>{"R....", ".....", "....B"}));
    EXPECT_EQ(Control("Line")->GetComponent<engine::UiTextField>()->text(), "3");
    EXPECT_EQ(Control("Column")->GetComponent<engine::UiTextField>()->text(), "5");

    // A level without a file in the folder comes from the content bundle, and so does its size.
    Tap("LevelList");
    Key(engine::Key::Backspace);
    engine::UiEventSystem::Current().QueueText("2");
    Key(engine::Key::Enter);
    // Level 7 has 3 rows. If the bundle's level 2 had 3 as well, a Line field that was never
    // updated would pass the next check.
    ASSERT_NE(Board().size(), 3u);
    EXPECT_EQ(Control("Line")->GetComponent<engine::UiTextField>()->text(), std::to_string(Board().size()));
    EXPECT_EQ(Control("Column")->GetComponent<engine::UiTextField>()->text(),
              std::to_string(Board().front().size()));
    // Returns to level 7, so the refused numbers below start from a known text and a known board.
    Tap("LevelList");
    Key(engine::Key::Backspace);
    engine::UiEventSystem::Current().QueueText("7");
    Key(engine::Key::Enter);

    Tap("LevelList");
    engine::UiEventSystem::Current().QueueText("x");
    Key(engine::Key::Enter);
    EXPECT_EQ(Message(), "Level number \"7x\" is not an integer");
    EXPECT_EQ(Board(), (std::vector<std::string>{"R....", ".....", "....B"}));

    Tap("LevelList");
    Key(engine::Key::Backspace);
    // Two characters, "7x", are left from the refused entry, and a refused number stays in the
    // field.
    Key(engine::Key::Backspace);
    engine::UiEventSystem::Current().QueueText("0");
    Key(engine::Key::Enter);
    EXPECT_EQ(Message(), "Level numbers start at 1");
    EXPECT_EQ(Board(), (std::vector<std::string>{"R....", ".....", "....B"}));
}

// Loading another level or adding one would lose an edited board: the designer is asked first, and No
// keeps the board so that Save writes it under the number typed.
TEST_F(EditorSceneTest, AnEditedBoardIsDroppedOnlyWhenTheDesignerAgrees) {
    WriteLevel(7, {"R....", ".....", "....B"});
    OpenEditor({"R...", "...B"});
    // Removes just one character, so it suits fields that hold a single digit. An empty `number`
    // only focuses the field and leaves it with Enter, without changing its text.
    auto typeLevel = [this](const std::string& number) {
        Tap("LevelList");
        if (!number.empty()) {
            Key(engine::Key::Backspace);
            engine::UiEventSystem::Current().QueueText(number);
        }
        Key(engine::Key::Enter);
    };
    const std::vector<std::string> edited = {"R..#", "...B"};
    Choose("Wall");
    Press({1, 3});
    typeLevel("");
    EXPECT_FALSE(Shown("OverwriteAsk")) << "focus passing through the field";
    EXPECT_EQ(Board(), edited);

    typeLevel("7");
    ASSERT_TRUE(Shown("OverwriteAsk")) << "the Enter that ended the typing does not answer";
    EXPECT_EQ(Control("OverwriteQuestion")->GetComponent<engine::UiLabel>()->text, "Drop your changes?");
    Tap("OverwriteNo");
    EXPECT_EQ(Board(), edited);
    EXPECT_EQ(Message(), "Your changes are kept: Save writes them to level 7");
    // After No the field still reads 7 while the board comes from level 1, so Save now targets
    // level 7 and has to ask about that file.
    Tap("SaveBtn");
    EXPECT_EQ(Control("OverwriteQuestion")->GetComponent<engine::UiLabel>()->text, "Overwrite Level_7?");
    Tap("OverwriteYes");
    EXPECT_EQ(ReadLevelFile(LevelFile(7)).Level.Pieces, LevelFromSketch(edited)->Pieces);

    typeLevel("1");
    EXPECT_FALSE(Shown("OverwriteAsk")) << "the board was saved";
    // Wall is still the chosen kind, so this press edits the freshly loaded level 1 and makes
    // AddLevel ask first.
    Press({0, 1});
    Tap("AddLevel");
    ASSERT_TRUE(Shown("OverwriteAsk"));
    Key(engine::Key::Enter);
    // Levels 1 and 7 exist, so the first free number is 2. The new board is 2 x 4 because the size
    // fields followed level 1 when it was loaded.
    EXPECT_EQ(Control("LevelList")->GetComponent<engine::UiTextField>()->text(), "2");
    EXPECT_EQ(Board(), (std::vector<std::string>{"....", "...."}));
}

// The camera, the tiles and the editing surface line up: a piece placed by a press is drawn where the
// press was. The frame is kept next to the build for a look.
TEST_F(EditorSceneTest, APlacedPieceIsDrawnUnderThePress) {
    OpenEditor({".....", ".....", ".....", ".....", "....."});
    Choose("RedBall");
    Press({3, 1});
    Choose("MutualWall");
    Stroke({{1, 1}, {1, 2}, {1, 3}, {2, 3}});
    const engine::Image& frame = Render();
    engine::SavePng((fs::path(ZORBLY_BINARY_DIR) / "level-editor.png").string(), frame);
    // The tile's position goes through the camera to a pixel. A red ball drawn elsewhere would
    // leave the empty board's colour there.
    const engine::Pixel drawn = PixelAt(frame, OnScreen({3, 1}));
    EXPECT_GT(drawn.r, 180);
    EXPECT_LT(drawn.b, 140);
}

// Sums the differences of the three channels: (200, 40, 40) against (40, 80, 200) gives 160 + 40 +
// 160 = 360.
int Distance(engine::Pixel a, engine::Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Each linked group has its own colour and a joint across every side its walls share, so fixed walls,
// single sliders and each group tell apart at a glance, and two groups side by side do not merge.
TEST_F(EditorSceneTest, LinkedGroupsReadAsOnePieceEach) {
    OpenEditor({"11s.", "#122", "R..B"});  // cells below count rows from the bottom line
    const engine::Image& frame = Render();
    // A point 0.3 of a cell off the centre both ways still lies inside the cell, and it keeps
    // clear of the middles of the sides, where the joints are sampled.
    auto plate = [&](Cell cell) { return PixelAt(frame, OnScreen(cell, 0.3f, 0.3f)); };
    const std::pair<const char*, engine::Pixel> kinds[] = {{"group 1", plate({2, 0})},
                                                           {"group 2", plate({1, 3})},
                                                           {"slider", plate({2, 2})},
                                                           {"wall", plate({1, 0})}};
    for (const auto& [name, colour] : kinds)
        for (const auto& [other, otherColour] : kinds)
            if (name != other) {
                EXPECT_GT(Distance(colour, otherColour), 60) << name << " against " << other;
            }

    // The middle of the side between {2, 1} of group 1 and the slider at {2, 2}. Together with the
    // side between the two groups below, it shows what a side without a joint looks like.
    const engine::Pixel gapToSlider = PixelAt(frame, OnScreen({2, 1}, 0, 0.5f));
    const engine::Pixel gapBetweenGroups = PixelAt(frame, OnScreen({1, 1}, 0, 0.5f));
    for (const auto& [first, second] :
         std::vector<std::pair<Cell, Cell>>{{{2, 0}, {2, 1}}, {{2, 1}, {1, 1}}, {{1, 2}, {1, 3}}}) {
        // Half the step from one wall to its neighbour is the middle of their shared side: {2, 1}
        // to {1, 1} gives -0.5 rows and 0 columns.
        const float rows = (second.first - first.first) * 0.5f,
                    columns = (second.second - first.second) * 0.5f;
        const engine::Pixel joint = PixelAt(frame, OnScreen(first, rows, columns));
        EXPECT_GT(Distance(joint, gapToSlider), 90) << "a joint bridges the side its walls share";
        EXPECT_GT(Distance(joint, gapBetweenGroups), 90) << "a joint bridges the side its walls share";
    }
}
