// Covered scene changes: the cover comes in before the old scene goes, the change passes through the
// blank scene, the target loads under the cover, requests made meanwhile are ignored.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppWorld.h"
#include "app/LoadingAnimation.h"
#include "app/LoadingBlankScene.h"
#include "app/LoadingFadePanel.h"
#include "app/LoadingScene.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/TextAsset.h"
#include "engine/Time.h"
#include "engine/ui/UiGroup.h"
#include "engine/world/SkeletonAnimation.h"
#include "engine/world/SkeletonData.h"

namespace apptest {
namespace {

using engine::SceneObject;

// An animation cover whose in and out animations last 0.5 s and 0.25 s.
constexpr const char* kCoverSkeleton = R"({"bones": [{"name": "root"}], "slots": [], "animations": {
    "aniIn": {"bones": {"root": {"scale": [[0, 0, 0], [0.5, 1, 1]]}}},
    "aniIdle": {"bones": {"root": {"rotate": [[0, 0], [1, 10]]}}},
    "aniOut": {"bones": {"root": {"scale": [[0, 1, 1], [0.25, 0, 0]]}}}}})";

// None builds a loading scene without a cover component, to test how the change goes on without
// one.
enum class Cover { Panel, Animation, None };

// Registers small stub scenes and three loading scenes that differ in their cover. The target and
// blank stubs note when they are built, which lets tests check the order and timing of a change.
class LoadingSceneTest : public AppWorld {
  protected:
    // The LoadingScene fields are static and keep their values between tests, so each test begins
    // by resetting them. "Start" is loaded last, when all scenes are registered, and becomes the
    // old scene that a change must remove.
    LoadingSceneTest() {
        LoadingScene::IsLoading = false;
        LoadingScene::sLoadingWait = 1.0f;
        LoadingScene::sCurScene = "TitleVideo";
        LoadingScene::sNextScene.clear();
        engine::SceneManager::Register("Start", [](engine::Scene&) { SceneObject::Create("StartContent"); });
        engine::SceneManager::Register("Target", [this](engine::Scene&) { Note("Target"); });
        engine::SceneManager::Register(LoadingBlankScene::kSceneName, [this](engine::Scene&) {
            SceneObject::Create("Blank")->AddComponent<LoadingBlankScene>();
            Note("Blank");
        });
        RegisterCover("PanelLoading", Cover::Panel);
        RegisterCover("AnimationLoading", Cover::Animation);
        RegisterCover("BareLoading", Cover::None);
        engine::SceneManager::LoadScene("Start");
    }
    // A test that stopped in the middle of a change would leave the flag set, and GotoScene
    // ignores requests while it is set.
    ~LoadingSceneTest() override { LoadingScene::IsLoading = false; }

    // Children are created before the cover component, and the cover component before
    // LoadingScene, so each finds what it works with already in place when it is added.
    void RegisterCover(const std::string& scene, Cover cover) {
        engine::SceneManager::Register(scene, [cover](engine::Scene&) {
            SceneObject* root = SceneObject::Create("Loading");
            if (cover == Cover::Panel) {
                SceneObject::Create("Content", &root->transform())->AddComponent<engine::UiGroup>();
                root->AddComponent<LoadingFadePanel>();
            } else if (cover == Cover::Animation) {
                auto* player = SceneObject::Create("LoadingAnimation", &root->transform())
                                   ->AddComponent<engine::SkeletonAnimation>();
                player->skeletonData = engine::SkeletonData::Parse(kCoverSkeleton, nullptr);
                root->AddComponent<LoadingAnimation>();
            }
            root->AddComponent<LoadingScene>();
        });
    }

    // Which scene was built when, and how opaque the panel cover was then.
    void Note(const std::string& what) {
        // The three lists grow together, so one index describes the same build in all of them.
        built.push_back(what);
        builtAt.push_back(engine::Time::timeAsDouble());
        coverAlphaAtBuild.push_back(ContentAlpha());
    }
    static float ContentAlpha() {
        SceneObject* content = SceneObject::Find("Content");
        // Returns -1 when there is no panel, a value that no real opacity takes, so it cannot pass
        // for a transparent cover.
        return content ? content->GetComponent<engine::UiGroup>()->alpha : -1;
    }
    bool RunToEnd() {
        return StepUntil([] { return !LoadingScene::IsLoading; });
    }

    std::vector<std::string> built;
    std::vector<double> builtAt;
    std::vector<float> coverAlphaAtBuild;
};

// Follows one change through its stages: cover in, blank scene, wait, target, reveal. The reveal
// is timed from the first frame on which the target is seen as built, with three frames (0.05 s)
// of tolerance for stepping.
TEST_F(LoadingSceneTest, ThePanelCoversTheChangeAndRevealsTheTargetOverSixTenths) {
    LoadingScene::GotoScene("Target", "PanelLoading", 0.5f);
    EXPECT_TRUE(LoadingScene::IsLoading);
    ASSERT_TRUE(StepUntil([&] { return !built.empty(); }));
    ASSERT_TRUE(StepUntil([&] { return built.size() == 2; }));
    const double revealStart = engine::Time::timeAsDouble();
    ASSERT_TRUE(RunToEnd());

    EXPECT_EQ(built, (std::vector<std::string>{"Blank", "Target"}));
    EXPECT_EQ(coverAlphaAtBuild, (std::vector<float>{1, 1}));  // both built under a fully opaque panel
    // Allows one frame less than the 0.5 s asked for, as builds happen on frame boundaries.
    EXPECT_GE(builtAt[1] - builtAt[0], 0.5 - kFrame);          // the wait on the blank scene
    EXPECT_NEAR(engine::Time::timeAsDouble() - revealStart, LoadingFadePanel::kFadeTime, 3 * kFrame);
    // Both the loading scene and the old scene's content must be gone by the time the flag is
    // cleared.
    EXPECT_EQ(SceneObject::Find("Loading"), nullptr);
    EXPECT_EQ(SceneObject::Find("StartContent"), nullptr);
    EXPECT_EQ(LoadingScene::sCurScene, "Target");
}

// Assets only the old scene used are gone once the change has passed the blank scene.
TEST_F(LoadingSceneTest, TheBlankSceneUnloadsCachedAssetsNothingUses) {
    const auto root = std::filesystem::path(ZORBLY_BINARY_DIR) / "loading-blank-test";
    std::filesystem::create_directories(root);
    std::ofstream(root / "Used.txt") << "used";
    std::ofstream(root / "Unused.txt") << "unused";
    // Points the resources at the new folder before the loads, as both assets are looked up there
    // by name.
    engine::Resources::SetRoot(root);
    // The shared pointer keeps "Used" in use, while the weak pointer only watches "Unused", which
    // then lives by the cache alone.
    std::shared_ptr<engine::TextAsset> used = engine::Resources::Load<engine::TextAsset>("Used");
    std::weak_ptr<engine::TextAsset> unused = engine::Resources::Load<engine::TextAsset>("Unused");
    ASSERT_FALSE(unused.expired()) << "cached";

    LoadingScene::GotoScene("Target", "PanelLoading", 0.5f);
    ASSERT_TRUE(StepUntil([&] { return !built.empty(); }));
    // Checked as soon as the blank scene is built and before the target is, so the unloading must
    // have happened by then.
    EXPECT_TRUE(unused.expired());
    // Loading again returns the same object, so the asset in use was kept rather than read a
    // second time.
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Used"), used);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "LoadingBlankScene: unloaded"));
    ASSERT_TRUE(RunToEnd());
}

// The second request comes three frames into the change with another target and a wait of 5 s.
// Neither value may overwrite those of the running change, or it would end in the wrong scene or
// too late.
TEST_F(LoadingSceneTest, ARequestWhileLoadingIsIgnoredWithItsWait) {
    LoadingScene::GotoScene("Target", "PanelLoading", 0.0f);
    Step(3);
    LoadingScene::GotoScene("Start", "PanelLoading", 5.0f);
    EXPECT_EQ(LoadingScene::sNextScene, "Target");
    EXPECT_EQ(LoadingScene::sLoadingWait, 0.0f);
    ASSERT_TRUE(RunToEnd());
    // A zero wait still passes through the blank scene.
    EXPECT_EQ(built, (std::vector<std::string>{"Blank", "Target"}));
    EXPECT_EQ(LoadingScene::sCurScene, "Target");
}

// "aniIn" lasts 0.5 s, so the blank scene may not be built sooner than that after the request.
// "aniIdle" then plays while the scenes change, and "aniOut" takes the final 0.25 s.
TEST_F(LoadingSceneTest, TheAnimationCoverRunsItsInAndOutAnimationsAroundTheChange) {
    const double requested = engine::Time::timeAsDouble();
    LoadingScene::GotoScene("Target", "AnimationLoading", 0.0f);
    ASSERT_TRUE(StepUntil([&] { return !built.empty(); }));
    EXPECT_GE(builtAt[0] - requested, 0.5);  // after "aniIn"
    // The player is looked up while the change is still running, because the loading scene is
    // removed at its end.
    auto* player = SceneObject::Find("LoadingAnimation")->GetComponent<engine::SkeletonAnimation>();
    EXPECT_EQ(player->GetCurrent(0)->animation, "aniIdle");
    ASSERT_TRUE(StepUntil([&] { return built.size() == 2; }));
    const double outStart = engine::Time::timeAsDouble();
    ASSERT_TRUE(RunToEnd());
    EXPECT_NEAR(engine::Time::timeAsDouble() - outStart, 0.25, 3 * kFrame);
    EXPECT_EQ(SceneObject::Find("Loading"), nullptr);
}

// With no cover to wait for, the change must go on by itself, or the loading flag would stay set
// and block later requests.
TEST_F(LoadingSceneTest, WithoutACoverTheErrorIsLoggedAndTheChangeStillCompletes) {
    LoadingScene::GotoScene("Target", "BareLoading", 0.0f);
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "需要在此处挂上 LoadingFade 接口来实现切场景动画!"));
    EXPECT_EQ(built, (std::vector<std::string>{"Blank", "Target"}));
    EXPECT_EQ(SceneObject::Find("Loading"), nullptr);
}

TEST_F(LoadingSceneTest, AnUnknownLoadingSceneDoesNotBlockLaterChanges) {
    LoadingScene::GotoScene("Target", "NoSuchScene", 0.0f);
    // Checked without stepping a frame: GotoScene has to clear the flag itself when the loading
    // scene is not registered, as no LoadingScene component will exist to do it.
    EXPECT_FALSE(LoadingScene::IsLoading);
    LoadingScene::GotoScene("Target", "PanelLoading", 0.0f);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(LoadingScene::sCurScene, "Target");
}

// The answer depends on both names: GameCore to MainScene shows ads, but MainPage to MainScene
// does not, nor does GameCore to MainPage.
TEST(ShouldDisplayVideoAds, OnlyIntoTheMainSceneFromAnywhereButTheTitleAndMainPage) {
    struct Case {
        const char* current;
        const char* next;
        bool expected;
    };
    const Case cases[] = {{"TitleVideo", "MainScene", false},
                          {"MainPage", "MainScene", false},
                          {"GameCore", "MainScene", true},
                          {"GameCore", "MainPage", false}};
    for (const Case& c : cases) {
        LoadingScene::sCurScene = c.current;
        LoadingScene::sNextScene = c.next;
        EXPECT_EQ(LoadingScene::ShouldDisplayVideoAds(), c.expected) << c.current << " -> " << c.next;
    }
    // Puts the static names back to the values the fixture above starts from, since this test runs
    // without that fixture.
    LoadingScene::sCurScene = "TitleVideo";
    LoadingScene::sNextScene.clear();
}

}  // namespace
}  // namespace apptest
