// The start-up sequence against a loopback content server: packaged copy, server phase, level range,
// the 3 s wait and "GameCore"; the single-instance rule.
#include <filesystem>
#include <stdexcept>

#include "AppWorld.h"
#include "app/ApplicationScene.h"
#include "app/HotfixManager.h"
#include "board/GameCore.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/UiEventSystem.h"

namespace apptest {
namespace {

using Stage = ApplicationScene::StartupStage;

// Shared by the start-up tests: it creates the root and steps the world until the game scene
// opens, measuring the wait in game time.
class StartupTest : public AppWorld {
  protected:
    // Adding the component is what begins the sequence, so packaged files, servers and level range
    // must be set up before this call.
    ApplicationScene* StartRoot() {
        return engine::SceneObject::Create("Root")->AddComponent<ApplicationScene>();
    }

    // Runs the sequence to the game scene; the time from the end of the update to "GameCore".
    double RunToGameCore(ApplicationScene& root) {
        EXPECT_TRUE(StepUntil([&] { return root.startupStage() == Stage::OpeningGame; }));
        // The clock is read as soon as OpeningGame is seen, so the result leaves out the time
        // spent on copying and on the server.
        const double updated = engine::Time::timeAsDouble();
        EXPECT_TRUE(StepUntil([&] { return gameCoreOpenedAt.has_value(); }));
        // If the scene did not open, the result is zero or below and fails the callers' comparison
        // with the splash wait, besides the failed check above.
        return gameCoreOpenedAt.value_or(0) - updated;
    }
};

// One state of the content server together with the level range that must be in effect when the
// game opens.
struct ServerCase {
    const char* name;
    bool serve;     // false: nobody listens at the server's address
    bool changed;   // the server's "ConfigData" differs from the packaged one
    bool compress;  // served LZMA-compressed
    int maxLevel, startLevel;
};

// Runs the same start-up once for each server state; the fixture adds nothing of its own.
class StartupServerTest : public StartupTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(StartupServerTest, OpensGameCoreThreeSecondsAfterTheUpdateWithTheRangeInEffect) {
    const ServerCase& c = GetParam();
    PackConfigData(packaged, {{"LevelInfo", LevelInfoText(220, 111)}});
    // Without a change the server offers the same text as the package. With one it offers 300 and
    // 150, which cannot be confused with the packaged 220 and 111.
    const Texts served = {{"LevelInfo", c.changed ? LevelInfoText(300, 150) : LevelInfoText(220, 111)}};
    if (c.serve) ServeConfigData(served, c.compress);
    UseServers(c.serve ? ContentUrl() : UnreachableUrl());

    ApplicationScene* root = StartRoot();
    // The wait is the same in the four cases: a download or a server that does not answer must not
    // shorten or lengthen it.
    EXPECT_NEAR(RunToGameCore(*root), ApplicationScene::SPLASH_WAIT_TIME, 2 * kFrame);

    EXPECT_EQ(GameCore::MaxLevel, c.maxLevel);
    EXPECT_EQ(GameCore::StartLevel, c.startLevel);
    // The success message is expected in the unreachable case too, because the game goes on with
    // the packaged levels.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "更新成功"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Goto:GameCore"));
    // The root outlives the first scene, keeps its name and is still the one instance.
    engine::SceneObject* host = engine::SceneObject::Find("_LibraryHost_");
    // StartRoot created the object as "Root", but after the start it is looked up as
    // "_LibraryHost_". Code that searches for the host has to use that name.
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetComponent<ApplicationScene>(), WApplication::AppInstance());
    EXPECT_NE(host->GetComponent<HotfixManager>(), nullptr);  // overrides were installed before the scene
    EXPECT_NE(engine::SceneObject::Find("GameCoreStub"), nullptr);
}

// The first two cases end with the packaged range, since there is no server or nothing new on it.
// The last two must end with the served range, whether the bundle is compressed or not.
INSTANTIATE_TEST_SUITE_P(Servers, StartupServerTest,
                         ::testing::Values(ServerCase{"Unreachable", false, false, false, 220, 111},
                                           ServerCase{"NothingToDownload", true, false, false, 220, 111},
                                           ServerCase{"ChangedBundle", true, true, false, 300, 150},
                                           ServerCase{"ChangedLzmaBundle", true, true, true, 300, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

// One "LevelInfo" text with the range expected after reading it and whether an error must be
// logged.
struct LevelInfoCase {
    const char* name;
    const char* text;  // nullptr: the bundle has no "LevelInfo"
    int maxLevel, startLevel;
    bool error;
};

class LevelRangeTest : public StartupTest, public ::testing::WithParamInterface<LevelInfoCase> {};

TEST_P(LevelRangeTest, ReadsTheLastLevelInfoElementOrKeepsTheRange) {
    const LevelInfoCase& c = GetParam();
    // The other entry keeps the bundle from being empty when the case leaves "LevelInfo" out, so
    // the missing text is what gets tested.
    Texts texts = {{"AdsConfig", "<Root/>"}};
    if (c.text) texts["LevelInfo"] = c.text;
    PackConfigData(packaged, texts);
    // The range is static and outlasts a test, so it is set here. 7 and 5 appear in none of the
    // texts, which tells a kept range from one that was read.
    GameCore::MaxLevel = 7;
    GameCore::StartLevel = 5;

    RunToGameCore(*StartRoot());

    EXPECT_EQ(GameCore::MaxLevel, c.maxLevel);
    EXPECT_EQ(GameCore::StartLevel, c.startLevel);
    // Errors count when they mention "LevelInfo"; others are ignored. The flag is compared both
    // ways, so a good text must not log such an error.
    bool loggedError = false;
    for (const auto& entry : log.Entries())
        loggedError |=
            entry.level == engine::LogLevel::Error && entry.text.find("LevelInfo") != std::string::npos;
    EXPECT_EQ(loggedError, c.error);
}

// Elements apply in order and each as a whole. In the faulty-element case the first sets 50 and
// 10, the second fails on "x" and leaves no trace of its 60, and the third is not reached. The
// unclosed text sets nothing although its one element is complete, so the document must parse
// before a value is taken. A declaration as the first node also leaves the range alone and logs an
// error.
INSTANTIATE_TEST_SUITE_P(
    Texts, LevelRangeTest,
    ::testing::Values(
        LevelInfoCase{"TwoElementsLastWins",
                      R"(<Root><LevelInfo MaxLevel="50" StartLevel="10"/><Other/>)"
                      R"(<LevelInfo MaxLevel="60" StartLevel="20"/></Root>)",
                      60, 20, false},
        LevelInfoCase{"DeclarationFirstSetsNothing",
                      R"(<?xml version="1.0"?><Root><LevelInfo MaxLevel="50" StartLevel="10"/></Root>)", 7, 5,
                      true},
        LevelInfoCase{"MissingTextKeepsTheRange", nullptr, 7, 5, true},
        LevelInfoCase{"NonIntegerKeepsTheRange",
                      R"(<Root><LevelInfo MaxLevel="many" StartLevel="1"/></Root>)", 7, 5, true},
        LevelInfoCase{
            "AFaultyElementEndsTheReadingAfterWhatPrecedesIt",
            R"(<Root><LevelInfo MaxLevel="50" StartLevel="10"/><LevelInfo MaxLevel="60" StartLevel="x"/>)"
            R"(<LevelInfo MaxLevel="70" StartLevel="30"/></Root>)",
            50, 10, true},
        LevelInfoCase{"NotXmlKeepsTheRange", R"(<Root><LevelInfo MaxLevel="50" StartLevel="10"/>)", 7, 5,
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, ASecondRootRaisesTheErrorAndLeavesTheFirstOneRunning) {
    PackConfigData(packaged, {{"LevelInfo", LevelInfoText(220, 111)}});
    ApplicationScene* first = StartRoot();
    engine::SceneObject* second = engine::SceneObject::Create("Second");
    // The message is checked as well as the type, which is why the exception is caught by hand.
    try {
        second->AddComponent<ApplicationScene>();
        FAIL() << "no error for a second root";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Library: There can be only one instance for WApplication.");
    }
    // The failed second root must not have replaced or cleared the instance, and the first must
    // still finish its sequence with the usual wait.
    EXPECT_EQ(WApplication::AppInstance(), first);
    EXPECT_NEAR(RunToGameCore(*first), ApplicationScene::SPLASH_WAIT_TIME, 2 * kFrame);
    EXPECT_EQ(GameCore::MaxLevel, 220);
}

TEST_F(StartupTest, CreationSwitchesMultiTouchOff) {
    PackConfigData(packaged, {{"LevelInfo", LevelInfoText(220, 111)}});
    // Checked first, because the later check would prove nothing if multi-touch were off from the
    // beginning.
    ASSERT_TRUE(engine::UiEventSystem::Current().multiTouchEnabled);
    StartRoot();
    // No frame is stepped in between, so the switch has to happen during creation.
    EXPECT_FALSE(engine::UiEventSystem::Current().multiTouchEnabled);
}

TEST_F(StartupTest, ShowPemmogameStretchesTheNamedObjectOverSixTenths) {
    PackConfigData(packaged, {{"LevelInfo", LevelInfoText(220, 111)}});
    ApplicationScene* root = StartRoot();
    engine::SceneObject* icon = engine::SceneObject::Create("Icon");
    root->ShowPemmogame("Icon", 2.0f);
    // About 0.1 s into the 0.6 s stretch the height must lie strictly between its start and its
    // goal.
    Step(static_cast<int>(0.1f / kFrame));
    EXPECT_GT(icon->transform().localScale().y, 1.0f);
    EXPECT_LT(icon->transform().localScale().y, 2.0f);
    // Together the two steps come to about 0.65 s, just past the end, so the scale must have
    // stopped exactly at 2 and not overshot.
    Step(static_cast<int>(0.55f / kFrame));
    EXPECT_FLOAT_EQ(icon->transform().localScale().y, 2.0f);
    // The stretch is vertical; the width keeps its scale.
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.0f);
    root->ShowPemmogame("NoSuchIcon", 2.0f);  // nothing to stretch, nothing happens
}

}  // namespace
}  // namespace apptest
