// Replay scripts: what they accept and refuse, and what they do to the running game.
#include <filesystem>
#include <vector>

#include "AppWorld.h"
#include "app/PlayScript.h"
#include "app/PlayScriptRunner.h"
#include "app/ProgramOptions.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/Png.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/world/FrameRenderer.h"
#include "play/TempTouchEvent.h"
#include "services/GameProgressData.h"

namespace apptest {
namespace {

using engine::SceneObject;

// Blank and comment lines give no command but still count as lines, so a fault can be reported
// against the script as the writer sees it. The 14 lines here give 12 commands.
TEST(PlayScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    std::string error;
    auto script = PlayScript::Parse(
        "# a level\n\nswipe left\nkey Space\ntap TipsBtn\nwait 1.5\nfocus off\n"
        "screenshot out/play.png\nexpect-level 4\nquit\nkey Ctrl+Z\nkey Alt+Enter\nexpect-moves 3\n"
        "expect-board R.#/.sm/B..\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].direction, Direction::Left);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].key, engine::Key::Space);
    EXPECT_EQ(c[2].text, "TipsBtn");
    EXPECT_DOUBLE_EQ(c[3].seconds, 1.5);
    EXPECT_FALSE(c[4].on);
    EXPECT_EQ(c[5].text, "out/play.png");
    EXPECT_EQ(c[6].level, 4);
    EXPECT_EQ(c[7].kind, PlayCommand::Kind::Quit);
    EXPECT_EQ(c[8].key, engine::Key::Z);
    // In a chord the last name becomes the key and the names before it go to heldKeys, in a list
    // of their own.
    EXPECT_EQ(c[8].heldKeys, std::vector<engine::Key>{engine::Key::Ctrl});
    EXPECT_EQ(c[9].key, engine::Key::Enter);
    EXPECT_EQ(c[9].heldKeys, std::vector<engine::Key>{engine::Key::Alt});
    EXPECT_EQ(c[10].moves, 3);
    // The board keeps its text as written, slashes included; it is not split into rows at this
    // point.
    EXPECT_EQ(c[11].text, "R.#/.sm/B..");
}

// Messages are compared whole, so a change of wording in the parser has to be made here too. The
// second case has a valid first line, which shows that the number in the message is that of the
// faulty line and not a constant.
TEST(PlayScriptParse, NamesTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Two cases are easy to misread. "key Ctrl+" has nothing after the plus, so the unknown key is
    // quoted as an empty name. In "R..B,...." the comma is neither a cell nor the row separator,
    // so the whole argument is refused.
    const Case cases[] = {
        {"jump", "line 1: unknown command \"jump\""},
        {"wait 1\nswipe sideways", "line 2: swipe takes up, down, left or right"},
        {"wait -1", "line 1: wait takes a number of seconds"},
        {"wait soon", "line 1: wait takes a number of seconds"},
        {"key Hyper", "line 1: unknown key \"Hyper\""},
        {"tap", "line 1: tap takes one argument"},
        {"quit now", "line 1: quit takes no argument"},
        {"focus maybe", "line 1: focus takes on or off"},
        {"screenshot shot.jpg", "line 1: screenshot takes a file name ending in .png"},
        {"expect-level four", "line 1: expect-level takes a level number"},
        {"key Ctrl+", "line 1: unknown key \"\""},
        {"key Hyper+Z", "line 1: unknown key \"Hyper\""},
        {"expect-moves -1", "line 1: expect-moves takes a number of moves"},
        {"expect-board R..B,....", "line 1: expect-board takes rows of . # R B s m joined by /"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps a message from the case before from passing for this
        // one.
        std::string error;
        EXPECT_FALSE(PlayScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ProgramOptionsParse, AcceptsTheOptionsAndNamesTheFaultyOne) {
    std::string error;
    auto options = ProgramOptions::Parse(
        {"--headless", "--data-dir", "d", "--play-script", "s.txt", "--log-level", "warning", "--editor"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->editor);
    EXPECT_EQ(options->playScript, "s.txt");
    EXPECT_EQ(options->logLevel, engine::LogLevel::Warning);
    // The list keeps the raw words, values included: five options, three of them with a value,
    // make eight.
    EXPECT_EQ(options->arguments.size(), 8u);

    // The faulty word is quoted in the message. "--config" stands last, so there is no word left
    // to be its value.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--fullscreen"}, "unknown option \"--fullscreen\" (see --help)"},
        {{"--config"}, "--config needs a value (see --help)"},
        {{"--log-level", "loud"}, "--log-level takes info, warning or error, not \"loud\""},
    };
    for (const auto& [arguments, expected] : bad) {
        EXPECT_FALSE(ProgramOptions::Parse(arguments, error));
        // The string is shared by the cases, so each refusal has to replace the earlier message
        // and not add to it.
        EXPECT_EQ(error, expected);
    }
}

// A full-screen swipe surface with the play screen's swipe detector and a button in the middle.
class PlayScriptRunnerTest : public AppWorld {
  protected:
    PlayScriptRunnerTest() {
        // The size comes first because the layout at the end of this constructor and the
        // screenshot test both depend on 540 x 960.
        engine::Screen::SetResolution(540, 960);
        SceneObject* root = SceneObject::Create("UIRoot");
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        SceneObject* surface = SceneObject::Create("TempEvent", &root->transform());
        auto* rect = surface->AddComponent<engine::UiRect>();
        // Anchors at opposite corners with no size added make the surface as large as its parent,
        // so a swipe can start anywhere outside the button.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        surface->AddComponent<engine::UiImage>();
        surface->AddComponent<TempTouchEvent>()->OnDragCallBack.Add(
            [this](Direction d) { swiped.push_back(d); });
        // The button is a sibling made after the surface. Scripts reach it by its object name, so
        // renaming it breaks the tap test.
        SceneObject* button = SceneObject::Create("TipsBtn", &root->transform());
        auto* buttonRect = button->AddComponent<engine::UiRect>();
        buttonRect->SetSize({80, 80});
        buttonRect->SetAnchoredPosition({150, -300});
        button->AddComponent<engine::UiImage>();
        button->AddComponent<engine::UiButton>()->onClick.AddListener([this] { ++clicks; });
        // The layout is applied by hand once both children exist, so their rectangles are in place
        // before a script's first frame.
        canvas->ApplyLayout();
    }

    // Runs the script to its end; its last status.
    PlayScriptRunner::Status Run(const std::string& text) {
        std::string error;
        auto script = PlayScript::Parse(text, error);
        EXPECT_TRUE(script) << error;
        // A new runner replaces the last one, so a test can call Run several times and each script
        // starts at its first command. It is a member so that failure() can still be read after
        // Run returns.
        runner.emplace(std::move(*script));
        PlayScriptRunner::Status status = PlayScriptRunner::Status::Running;
        // The limit stops a script that does not end. Run then returns Running, which fails the
        // caller's check for Finished or Failed instead of hanging the test.
        for (int frame = 0; frame < 1000 && status == PlayScriptRunner::Status::Running; ++frame) {
            // The runner acts before the step, so the input it gives is there for the frame that
            // follows.
            status = runner->BeforeFrame();
            // After the last command no further frame runs, and the test sees the state as the
            // script left it.
            if (status == PlayScriptRunner::Status::Running) engine.Step(kFrame);
        }
        return status;
    }

    std::optional<PlayScriptRunner> runner;
    std::vector<Direction> swiped;
    int clicks = 0;
};

TEST_F(PlayScriptRunnerTest, SwipesReachTheSwipeDetectorAsOneSwipeEach) {
    ASSERT_EQ(Run("swipe up\nswipe left\nswipe down\nswipe right\n"), PlayScriptRunner::Status::Finished);
    // The whole list is compared, so a swipe reported twice, or in another order, fails as well as
    // a missing one.
    EXPECT_EQ(swiped,
              (std::vector<Direction>{Direction::Up, Direction::Left, Direction::Down, Direction::Right}));
}

TEST_F(PlayScriptRunnerTest, TapClicksTheNamedObjectAndFailsOnAMissingOne) {
    ASSERT_EQ(Run("tap TipsBtn\n"), PlayScriptRunner::Status::Finished);
    EXPECT_EQ(clicks, 1);
    // The tap must end at the button; the surface behind it must not take it for a short swipe.
    EXPECT_TRUE(swiped.empty());
    ASSERT_EQ(Run("wait 0.1\ntap NoSuchBtn\n"), PlayScriptRunner::Status::Failed);
    EXPECT_EQ(runner->failure(), "line 2: tap: no active object named \"NoSuchBtn\"");
}

TEST_F(PlayScriptRunnerTest, WaitFocusAndExpectLevel) {
    // The stored level is set before the scripts run, because expect-level compares with the saved
    // progress and not with a board on the screen.
    GameProgressData::SaveLevelID(4);
    const double start = engine::Time::realtimeAsDouble();
    ASSERT_EQ(Run("wait 1.5\nfocus off\nexpect-level 4\n"), PlayScriptRunner::Status::Finished);
    // Waiting goes by frames, so the end can fall up to two frames away from 1.5 s.
    EXPECT_NEAR(engine::Time::realtimeAsDouble() - start, 1.5, 2 * kFrame);
    EXPECT_FALSE(engine.hasFocus());
    // Commands before the failing one keep their effect: focus is back on although the script
    // fails on its second line and does not reach quit.
    ASSERT_EQ(Run("focus on\nexpect-level 5\nquit\n"), PlayScriptRunner::Status::Failed);
    EXPECT_TRUE(engine.hasFocus());
    EXPECT_EQ(runner->failure(), "line 2: expect-level 5 does not hold: the stored level is 4");
    // The stored level is still 4, so the second line would fail if it ran. Finished shows that
    // quit ends the script at once.
    EXPECT_EQ(Run("quit\nexpect-level 5\n"), PlayScriptRunner::Status::Finished);
}

TEST_F(PlayScriptRunnerTest, ScreenshotSavesTheLastDrawnFrame) {
    // The renderer is created before the script so that it is there for the frames Run steps
    // through, and its picture is then the reference for the saved file.
    engine::FrameRenderer frames;
    // The test does not make the "shots" folder itself, so the path also covers saving into a
    // folder that may be missing.
    const std::string file = (folder.Path() / "shots" / "frame.png").string();
    ASSERT_EQ(Run("wait 0.1\nscreenshot " + file + "\n"), PlayScriptRunner::Status::Finished);
    std::optional<engine::Image> shot = engine::LoadPng(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 540);
    EXPECT_EQ(shot->Height(), 960);
    EXPECT_EQ(shot->At(270, 480), frames.ScreenImage().Pixels().At(270, 480));
}

}  // namespace
}  // namespace apptest
