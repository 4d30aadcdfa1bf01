/*
 * Checks how object templates and file assets are registered, found, copied and released. The
 * template tests share a fixture whose builder counts its runs and adds components that write to
 * the journal, which tells the dormant original from its waking clones. The asset tests write
 * small files below the build folder, point the resource root there and register loaders before
 * loading by a path without extension. Comparing pointers and counting reads shows when the cache
 * answered instead of the file.
 */
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/Resources.h"
#include "engine/TextAsset.h"

namespace {

using engine::Resources;
using engine::SceneObject;
using engine::TextAsset;
using enginetest::EngineTest;
using enginetest::Journal;
using enginetest::Recorder;

class Spin : public engine::Cloneable<Spin> {
  public:
    // Registered by member pointer; the clone test checks that a call by name on a copy changes
    // the copy's speed and leaves the template's alone.
    Spin() { RegisterMethod("Boost", &Spin::Boost); }
    void Boost() { speed *= 2; }
    float speed = 1;
};

class ResourcesTest : public EngineTest {
  protected:
    ResourcesTest() {
        // The builder captures the fixture and hands out the journal's address, so it must not run
        // after the fixture is gone.
        Resources::RegisterTemplate("Prefabs/Ball", [this](SceneObject& root) {
            ++builds;
            root.SetLayer(5);
            root.transform().SetLocalPosition({1, 2, 3});
            root.AddComponent<Spin>()->speed = 7;
            root.AddComponent<Recorder>(&journal);
            SceneObject::Create("Shadow", &root.transform())->AddComponent<Recorder>(&journal);
        });
    }
    int builds = 0;
};

TEST_F(ResourcesTest, InstancesAreClonesOfATemplateThatNeverRuns) {
    SceneObject* ball = Resources::Instantiate("Prefabs/Ball");
    ASSERT_NE(ball, nullptr);
    // The object is named after the last part of the path, and only the root gets the suffix; the
    // child stays "Shadow".
    EXPECT_EQ(ball->name(), "Ball(Clone)");
    EXPECT_EQ(ball->layer(), 5);
    EXPECT_EQ(ball->transform().localPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(ball->GetComponent<Spin>()->speed, 7);
    ASSERT_EQ(ball->transform().childCount(), 1);
    EXPECT_EQ(ball->transform().GetChild(0)->name(), "Shadow");
    // Only the clone's components woke up: the template never became active.
    EXPECT_EQ(journal,
              (Journal{"Ball(Clone).Awake", "Ball(Clone).OnEnable", "Shadow.Awake", "Shadow.OnEnable"}));

    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* second = Resources::Instantiate("Prefabs/Ball", &parent->transform());
    EXPECT_EQ(second->transform().parent(), &parent->transform());
    // The second instance came from the template already built, so the builder did not run again.
    EXPECT_EQ(builds, 1);
    const SceneObject* original = Resources::Template("Prefabs/Ball");
    // Active in itself but not in the hierarchy: clones copy the set flag and wake at once, while
    // the template stays asleep and Find does not return it.
    EXPECT_TRUE(original->activeSelf());
    EXPECT_FALSE(original->activeInHierarchy());
    EXPECT_EQ(SceneObject::Find("Ball"), nullptr);
}

TEST_F(ResourcesTest, CloneCallsItsOwnMethodsAndCopiesActiveState) {
    SceneObject* ball = Resources::Instantiate("Prefabs/Ball");
    ball->SendMessage("Boost");
    EXPECT_EQ(ball->GetComponent<Spin>()->speed, 14);
    EXPECT_EQ(Resources::Template("Prefabs/Ball")->GetComponent<Spin>()->speed, 7);

    ball->SetActive(false);
    // Deactivating the ball has just written its own hooks; they are cleared so that only the
    // copy's could show up.
    journal.clear();
    SceneObject* copy = Resources::Instantiate(*ball);
    EXPECT_EQ(copy->name(), "Ball(Clone)(Clone)");
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(copy->GetComponent<Spin>()->speed, 14);
}

TEST_F(ResourcesTest, MissingTemplateIsReported) {
    EXPECT_EQ(Resources::Instantiate("Prefabs/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No object template at \"Prefabs/Nothing\""));
}

struct Blob {
    std::string bytes;
};

TEST_F(EngineTest, AssetsComeFromRegistrationsThenFilesByExtension) {
    const auto root = std::filesystem::path(ZORBLY_BINARY_DIR) / "resources-test";
    std::filesystem::create_directories(root / "Config");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(root / "Config/Info.txt") << "级别 1";
    std::ofstream(root / "Data.blob") << "raw";
    Resources::SetRoot(root);
    Resources::RegisterLoader<Blob>(".blob", [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::make_shared<Blob>(Blob{std::string(std::istreambuf_iterator<char>(in), {})});
    });

    auto info = Resources::Load<TextAsset>("Config/Info");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name(), "Info");
    EXPECT_EQ(info->text(), "级别 1");
    // Compares pointers, not texts: the second load must hand out the same asset.
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Info"), info);
    EXPECT_EQ(Resources::Load<Blob>("Data")->bytes, "raw");
    // The path exists only as a .txt file, and the Blob loader covers .blob, so the requested type
    // finds nothing here.
    EXPECT_EQ(Resources::Load<Blob>("Config/Info"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Missing"), nullptr);

    auto registered = std::make_shared<TextAsset>("Info", "from code");
    Resources::RegisterAsset<TextAsset>("Config/Info", registered);
    // A registration wins even over a file asset that was already loaded from the same path.
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Info"), registered);
}

// A file asset that holds another, as a material holds its texture.
struct Wrapper {
    std::shared_ptr<Blob> inner;
};

TEST_F(EngineTest, UnloadingDropsCachedFileAssetsNothingElseHolds) {
    const auto root = std::filesystem::path(ZORBLY_BINARY_DIR) / "resources-unload-test";
    std::filesystem::create_directories(root);
    for (const char* name : {"kept", "dropped", "inner"})
        std::ofstream(root / (std::string(name) + ".blob")) << name;
    std::ofstream(root / "outer.wrap") << "inner";
    Resources::SetRoot(root);
    int reads = 0;
    Resources::RegisterLoader<Blob>(".blob", [&reads](const std::filesystem::path& file) {
        ++reads;
        return std::make_shared<Blob>(Blob{file.stem().string()});
    });
    Resources::RegisterLoader<Wrapper>(".wrap", [](const std::filesystem::path&) {
        // Loading inside a loader caches the inner blob as well, so both the cache and this
        // wrapper hold it.
        return std::make_shared<Wrapper>(Wrapper{Resources::Load<Blob>("inner")});
    });
    auto registered = std::make_shared<Blob>(Blob{"code"});
    Resources::RegisterAsset<Blob>("registered", registered);
    // Leaves the registration as the only owner, so a look at the use count alone would take the
    // asset for unused.
    registered.reset();

    std::shared_ptr<Blob> kept = Resources::Load<Blob>("kept");
    std::weak_ptr<Blob> dropped = Resources::Load<Blob>("dropped");
    // The returned wrapper is a temporary that goes at the end of the statement, leaving "outer"
    // to the cache; the weak pointers watch without keeping anything alive.
    std::weak_ptr<Blob> inner = Resources::Load<Wrapper>("outer")->inner;
    // One read each for "kept", "dropped" and "inner"; "outer" goes through the other loader,
    // which does not count.
    ASSERT_EQ(reads, 3);

    // "inner" becomes free only when "outer" has been dropped, and this one call must still reach
    // it.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 3u);  // "dropped", "outer" and the "inner" it held
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(inner.expired());
    EXPECT_EQ(Resources::Load<Blob>("kept"), kept);
    EXPECT_EQ(Resources::Load<Blob>("registered")->bytes, "code") << "registered assets cannot be read again";
    EXPECT_EQ(Resources::Load<Blob>("dropped")->bytes, "dropped");
    // Three first reads plus the second one of "dropped"; "kept" came from the cache.
    EXPECT_EQ(reads, 4) << "read from its file again";
}

}  // namespace
