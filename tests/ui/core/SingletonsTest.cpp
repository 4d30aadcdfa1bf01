/*
 * Checks how the singleton bases find, create, keep and lose their instances, and how a scriptable
 * object reader loads its asset. Small empty classes stand for the different policies: create on
 * demand, find only, live with the scene, or belong to no object at all. Tests load the two
 * registered scenes to destroy or supply objects, then call Instance() again and look at the
 * pointer, the object's name or the captured log. The engine is new for each test, but static
 * state such as the counters lasts for the whole process.
 */
#include "ui/core/Singletons.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "ui/core/IScriptableObjectReader.h"

namespace {

class NetTool : public MonoSingleton<NetTool> {};
class PlacedTool : public MonoSingleton<PlacedTool> {};
class AdService : public PrefabSingleton<AdService> {};
class Scratch : public CustomSingleton<Scratch> {};
class Detached : public ActivatorSingleton<Detached> {};
class KeptTool : public MonoSingleton<KeptTool> {};
class KeptService : public PrefabSingleton<KeptService> {};

struct Progress : Singleton<Progress> {
    // Counts constructions, so a test can tell a kept instance from one built again.
    Progress() { ++constructed; }
    static inline int constructed = 0;
};

struct SettingAsset {
    std::string language;
};
class SettingReader : public IScriptableObjectReader<SettingReader, SettingAsset> {
  public:
    // Goes up each time the reader asks for its path, which shows from outside whether a load was
    // tried. Nothing resets it, so the exact counts in the test rely on no other test using this
    // reader.
    static inline int pathRequests = 0;

  protected:
    std::string ScriptableObjectAssetNameInResources() override {
        ++pathRequests;
        return "Configs/TestSetting";
    }
};

class SingletonsTest : public testing::Test {
  protected:
    // The fixture's engine member is already constructed when this runs. The scene builders run at
    // LoadScene, not here, so the tools do not exist until a test loads "WithTools".
    void SetUp() override {
        engine::SceneManager::Register("Empty", [](engine::Scene&) {});
        engine::SceneManager::Register("WithTools", [](engine::Scene&) {
            engine::SceneObject::Create("holder")->AddComponent<PlacedTool>();
            engine::SceneObject::Create("ads")->AddComponent<AdService>();
        });
    }
    // Looks at root objects only, over all loaded scenes; the comparison adds 1 for a match and 0
    // otherwise.
    static int ObjectsNamed(const std::string& name) {
        int count = 0;
        for (int i = 0; i < engine::SceneManager::SceneCount(); ++i)
            for (engine::SceneObject* root : engine::SceneManager::GetSceneAt(i)->GetRootObjects())
                count += root->name() == name;
        return count;
    }

    engine::Engine engine;
};

}  // namespace

TEST_F(SingletonsTest, PlainSingletonIsMadeOnceAndKept) {
    Progress& first = Progress::Instance();
    EXPECT_EQ(&Progress::Instance(), &first);
    EXPECT_EQ(Progress::constructed, 1);
}

TEST_F(SingletonsTest, MonoSingletonCreatesOneObjectNamedAfterItsClassThatSurvivesSceneLoads) {
    NetTool* tool = NetTool::Instance();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(NetTool::Instance(), tool);
    EXPECT_EQ(tool->sceneObject()->name(), "NetTool");
    engine::SceneManager::LoadScene("Empty");
    EXPECT_EQ(NetTool::Instance(), tool);
    EXPECT_EQ(engine::SceneObject::Find("NetTool"), tool->sceneObject());
}

TEST_F(SingletonsTest, MonoSingletonPrefersThePlacedOneAndReplacesItOnceItsSceneIsGone) {
    engine::SceneManager::LoadScene("WithTools");
    PlacedTool* placed = PlacedTool::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->sceneObject()->name(), "holder");
    // A created object would carry the class name, so finding none shows that the placed component
    // was used.
    EXPECT_EQ(engine::SceneObject::Find("PlacedTool"), nullptr);
    engine::SceneManager::LoadScene("Empty");
    PlacedTool* created = PlacedTool::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->sceneObject()->name(), "PlacedTool");
    engine::SceneManager::LoadScene("Empty");
    EXPECT_EQ(PlacedTool::Instance(), created);  // the created one is kept across loads
}

TEST_F(SingletonsTest, PrefabSingletonNeverCreatesAndSaysNoInstanceEachTime) {
    engine::LogCapture log;
    EXPECT_EQ(AdService::Instance(), nullptr);
    EXPECT_EQ(AdService::Instance(), nullptr);
    // Two failed lookups give two messages: the complaint is not silenced after the first.
    EXPECT_EQ(log.Count("No Instance"), 2u);
    engine::SceneManager::LoadScene("WithTools");
    // Drops the two earlier messages so that the count below covers only the lookup after the
    // load.
    log.Clear();
    AdService* found = AdService::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->sceneObject()->name(), "ads");
    EXPECT_EQ(log.Count("No Instance"), 0u);
}

TEST_F(SingletonsTest, AnInstanceKeptAcrossALoadIsFoundAfterIt) {
    engine::SceneObject* holder = engine::SceneObject::Create("kept holder");
    // The components are added without calling Instance(), so the first lookup happens after the
    // load and has to search for them.
    KeptTool* tool = holder->AddComponent<KeptTool>();
    KeptService* service = holder->AddComponent<KeptService>();
    holder->KeepAcrossScenes();
    engine::SceneManager::LoadScene("Empty");
    engine::LogCapture log;
    EXPECT_EQ(KeptTool::Instance(), tool);
    EXPECT_EQ(engine::SceneObject::Find("KeptTool"), nullptr);  // found, not made
    EXPECT_EQ(KeptService::Instance(), service);
    EXPECT_EQ(log.Count("No Instance"), 0u);
}

TEST_F(SingletonsTest, CustomSingletonGoesWithItsScene) {
    engine::SceneManager::LoadScene("Empty");
    Scratch* first = Scratch::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Scratch::Instance(), first);
    EXPECT_EQ(ObjectsNamed(first->sceneObject()->name()), 1);
    // Taken before the load, because the raw pointer cannot be tested once its object is gone,
    // while a Ref turns false.
    engine::Ref<Scratch> firstRef = first;
    engine::SceneManager::LoadScene("Empty");
    EXPECT_FALSE(firstRef);
    Scratch* second = Scratch::Instance();
    ASSERT_NE(second, nullptr);
    // Comparing with `first` would prove nothing, since a freed address can be used again; the Ref
    // shows that the new instance is alive.
    EXPECT_TRUE(engine::Ref<Scratch>(second));
}

TEST_F(SingletonsTest, ActivatorSingletonIsAttachedToNothing) {
    Detached* detached = Detached::Instance();
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->sceneObject(), nullptr);
    EXPECT_EQ(Detached::Instance(), detached);
}

TEST_F(SingletonsTest, ReaderRetriesAFailedLoadAndKeepsASuccessfulOne) {
    engine::LogCapture log;
    const std::string missing = "Resources 资源目录中无法找到 配置文件 -> Configs/TestSetting";
    EXPECT_EQ(SettingReader::ScriptableObject(), nullptr);
    EXPECT_EQ(SettingReader::ScriptableObject(), nullptr);
    EXPECT_EQ(log.Count(missing), 2u);
    // One path request per failed call: a failure is not remembered, so an asset registered later
    // can still be found.
    EXPECT_EQ(SettingReader::pathRequests, 2);

    auto asset = std::make_shared<SettingAsset>(SettingAsset{"en"});
    engine::Resources::RegisterAsset<SettingAsset>("Configs/TestSetting", asset);
    // This compares pointers, so the reader must hand out the registered asset itself and not a
    // copy.
    EXPECT_EQ(SettingReader::ScriptableObject(), asset);
    EXPECT_EQ(SettingReader::ScriptableObject(), asset);
    EXPECT_EQ(SettingReader::pathRequests, 3);  // loaded once, then kept
    EXPECT_EQ(log.Count(missing), 2u);
}
