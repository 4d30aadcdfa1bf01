/*
 * Checks how scenes are loaded, replaced, added and unloaded, and how objects and components are
 * looked up across them. The scene fixture registers three scenes whose builders each create one
 * object named after the scene, so finding that object shows that the scene was built. Loads
 * requested between frames take effect at once, while a load requested inside a frame waits for
 * the end of that frame. The lookup tests use the plain engine fixture and build their own trees,
 * where order and activity decide which match wins.
 */
#include <memory>

#include "EngineFixture.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace {

using engine::LoadMode;
using engine::Object;
using engine::Ref;
using engine::Routine;
using engine::Scene;
using engine::SceneManager;
using engine::SceneObject;
using enginetest::EngineTest;

class SceneTest : public EngineTest {
  protected:
    SceneTest() {
        // The lambda keeps the `name` pointer itself, which is valid later because it points to a
        // string literal. Loading "Game" thus creates "InGame".
        for (const char* name : {"Title", "Game", "Overlay"})
            SceneManager::Register(name, [name](Scene&) { SceneObject::Create(std::string("In") + name); });
    }
};

TEST_F(SceneTest, SingleLoadReplacesEveryObjectButThoseKeptAcrossScenes) {
    SceneManager::LoadScene("Title");
    // A Ref tests false once its object is destroyed, so it can still be asked after the load,
    // when a plain pointer would dangle.
    Ref<SceneObject> inTitle(SceneObject::Find("InTitle"));
    SceneObject* kept = SceneObject::Create("Root");
    SceneObject* keptChild = SceneObject::Create("Child", &kept->transform());
    // Called on the root alone. The child has to survive with it, which the pointer comparisons
    // after the load confirm.
    kept->KeepAcrossScenes();
    ASSERT_TRUE(inTitle);

    SceneManager::LoadScene("Game");
    EXPECT_FALSE(inTitle);
    EXPECT_EQ(SceneObject::Find("Root"), kept);
    EXPECT_EQ(SceneObject::Find("Child"), keptChild);
    ASSERT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::ActiveScene().name(), "Game");
    EXPECT_EQ(SceneObject::Find("InGame")->scene(), &SceneManager::ActiveScene());
    EXPECT_FALSE(SceneManager::GetSceneByName("Title"));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadTakesItsObjects) {
    SceneManager::LoadScene("Game");
    Scene& game = SceneManager::ActiveScene();
    SceneManager::LoadScene("Overlay", LoadMode::Additive);
    ASSERT_EQ(SceneManager::SceneCount(), 2);
    // Scenes are indexed in load order here: "Game" is 0 and the added scene is 1.
    Scene* overlay = SceneManager::GetSceneAt(1);
    EXPECT_EQ(&SceneManager::ActiveScene(), &game);
    Ref<SceneObject> inOverlay(SceneObject::Find("InOverlay"));
    EXPECT_EQ(inOverlay->scene(), overlay);
    EXPECT_EQ(SceneObject::Find("InGame")->scene(), &game);

    SceneManager::UnloadScene("Overlay");
    EXPECT_FALSE(inOverlay);
    EXPECT_FALSE(overlay->IsLoaded());
    // "Game" is now the last scene left, so the unload is refused with an error and the scene
    // stays loaded.
    SceneManager::UnloadScene("Game");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "last loaded scene"));
    EXPECT_TRUE(game.IsLoaded());
}

// Loads a scene from its Update and checks that the load waits for the scene-loads step.
class Loader : public engine::Cloneable<Loader> {
  public:
    void Update() override {
        // Update runs once per frame, so this guard keeps the load to a single request.
        if (requested) return;
        requested = true;
        SceneManager::LoadScene("Overlay", LoadMode::Additive);
        loadedDuringUpdate = SceneManager::GetSceneByName("Overlay") != nullptr;
    }
    void LateUpdate() override {
        loadedDuringLateUpdate = SceneManager::GetSceneByName("Overlay") != nullptr;
    }
    // The two results start as true, the failing value. The test therefore also fails if Update or
    // LateUpdate never ran.
    bool requested = false, loadedDuringUpdate = true, loadedDuringLateUpdate = true;
};

TEST_F(SceneTest, LoadInsideAFrameTakesEffectAtTheEndOfThatFrame) {
    auto* loader = SceneObject::Create("L")->AddComponent<Loader>();
    engine.Step(0.1f);
    EXPECT_FALSE(loader->loadedDuringUpdate);
    EXPECT_FALSE(loader->loadedDuringLateUpdate);
    EXPECT_TRUE(SceneManager::GetSceneByName("Overlay"));
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrameOnceActivationIsAllowed) {
    auto operation = SceneManager::LoadSceneAsync("Game");
    ASSERT_TRUE(operation);
    // With activation held back, progress stops at 0.9 and the scene's objects do not exist,
    // however many frames pass. Allowing it lets the next frame finish the load.
    operation->SetAllowSceneActivation(false);
    EXPECT_FALSE(operation->isDone());
    Frames(2);
    EXPECT_FALSE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(SceneObject::Find("InGame"));

    operation->SetAllowSceneActivation(true);
    engine.Step(0.1f);
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1);
    EXPECT_TRUE(SceneObject::Find("InGame"));
}

class Host : public engine::Cloneable<Host> {};

Routine LoadThenMark(int* frameLoaded) {
    auto operation = SceneManager::LoadSceneAsync("Overlay", LoadMode::Additive);
    // The operation is awaited directly, and the routine goes on once it reports that it is done.
    // `frameLoaded` points into the test's stack, so the routine has to finish before the test
    // returns.
    co_await operation;
    *frameLoaded = engine::Time::frameCount();
}

TEST_F(SceneTest, AsyncLoadIsAwaitableFromARoutine) {
    SceneObject* keeper = SceneObject::Create("Keeper");
    keeper->KeepAcrossScenes();
    int frameLoaded = 0;
    keeper->AddComponent<Host>()->StartRoutine(LoadThenMark(&frameLoaded));
    Frames(3);
    // Loaded at the end of frame 1; the routine sees it in frame 2's routine step.
    EXPECT_EQ(frameLoaded, 2);
}

TEST_F(SceneTest, UnknownSceneIsReportedAndLoadsNothing) {
    SceneManager::LoadScene("Game");
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // The plain and the async call each log the message once, hence 2. Neither disturbs "Game",
    // the scene already loaded.
    EXPECT_EQ(log.Count("Scene \"Nowhere\" is not registered"), 2u);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::ActiveScene().name(), "Game");
}

TEST_F(EngineTest, FindTakesTheFirstActiveExactMatchInTreeOrder) {
    SceneObject* first = SceneObject::Create("First");
    SceneObject* hidden = SceneObject::Create("Target", &first->transform());
    hidden->SetActive(false);
    SceneObject* branch = SceneObject::Create("Branch", &first->transform());
    SceneObject* deep = SceneObject::Create("Target", &branch->transform());
    SceneObject::Create("Target");  // a later root
    SceneObject* kept = SceneObject::Create("Kept");
    kept->KeepAcrossScenes();

    // The search goes down through "First" before it reaches later roots. It passes over the
    // inactive "Target", enters "Branch" and finds `deep` ahead of the root of the same name.
    EXPECT_EQ(SceneObject::Find("Target"), deep);
    EXPECT_EQ(SceneObject::Find("target"), nullptr);
    EXPECT_EQ(SceneObject::Find("Kept"), kept);
    // Deactivating an ancestor hides everything beneath it from Find, although `deep` and "Branch"
    // were not switched off themselves. The later root is then the active "Target" that remains.
    first->SetActive(false);
    EXPECT_NE(SceneObject::Find("Target"), deep);
    EXPECT_EQ(SceneObject::Find("Branch"), nullptr);
}

class Tag : public engine::Cloneable<Tag> {};

TEST_F(EngineTest, FindFirstComponentSearchesTheScenesThenTheKeptObjects) {
    SceneObject* kept = SceneObject::Create("Kept");
    kept->AddComponent<Tag>();
    kept->KeepAcrossScenes();
    // No object in a scene has a Tag yet, so the search falls through to the kept objects.
    EXPECT_EQ(SceneObject::FindFirstComponent<Tag>(), kept->GetComponent<Tag>());

    SceneObject* root = SceneObject::Create("Root");
    SceneObject* hidden = SceneObject::Create("Hidden", &root->transform());
    hidden->AddComponent<Tag>();
    hidden->SetActive(false);
    // The Tag in the scene sits on an inactive object and is skipped, so the kept one still wins.
    // The active Tag added next is in a scene and takes precedence over it.
    EXPECT_EQ(SceneObject::FindFirstComponent<Tag>(), kept->GetComponent<Tag>());
    SceneObject* shown = SceneObject::Create("Shown", &root->transform());
    shown->AddComponent<Tag>();
    EXPECT_EQ(SceneObject::FindFirstComponent<Tag>(), shown->GetComponent<Tag>());
    EXPECT_EQ(SceneObject::FindFirstComponent<Host>(), nullptr);
}

TEST_F(EngineTest, ComponentsInChildrenComeSelfFirstThenDepthFirst) {
    SceneObject* root = SceneObject::Create("R");
    SceneObject* a = SceneObject::Create("A", &root->transform());
    SceneObject* a1 = SceneObject::Create("A1", &a->transform());
    SceneObject* b = SceneObject::Create("B", &root->transform());
    // Tags are added in an order unlike the tree's, so the results below can match only if they
    // follow the hierarchy and not the order of creation.
    for (SceneObject* o : {b, a1, a, root}) o->AddComponent<Tag>();
    b->SetActive(false);

    auto names = [](const std::vector<Tag*>& tags) {
        std::vector<std::string> out;
        for (Tag* t : tags) out.push_back(t->name());
        return out;
    };
    // "B" is inactive and is left out by default. Passing true includes it, after the whole
    // subtree of "A".
    EXPECT_EQ(names(root->GetComponentsInChildren<Tag>()), (std::vector<std::string>{"R", "A", "A1"}));
    EXPECT_EQ(names(root->GetComponentsInChildren<Tag>(true)),
              (std::vector<std::string>{"R", "A", "A1", "B"}));
    EXPECT_EQ(a->GetComponentInChildren<Tag>()->name(), "A");
    EXPECT_EQ(a1->GetComponentInParent<Tag>()->name(), "A1");
    // While "A1" has its own Tag, the upward search returns that one first. With it destroyed, the
    // search moves on to the parent and finds the Tag of "A".
    Object::DestroyNow(a1->GetComponent<Tag>());
    EXPECT_EQ(a1->GetComponentInParent<Tag>()->name(), "A");
}

}  // namespace
