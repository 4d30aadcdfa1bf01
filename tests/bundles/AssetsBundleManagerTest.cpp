/*
 * Checks the bundle manager's static loading calls against bundles packed on the spot into a
 * throwaway data folder. Tests pack source files with PackLocal, ask the manager for a text,
 * atlas, model or scene, then replace or remove the bundle on disk to learn whether the next
 * answer comes from memory or from the file. Order matters: a bundle repacked after its first load
 * stays unseen until a call such as an update request or UnloadAllBundles drops what was loaded.
 */
#include "bundles/AssetsBundleManager.h"

#include <gtest/gtest.h>

#include "BundleWorld.h"
#include "bundles/BundleArchive.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/TextAsset.h"
#include "engine/data/Settings.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteAtlas.h"

namespace {

class AssetsBundleManagerTest : public testing::Test {
  protected:
    BundleWorld world;

    // Packs the given files into the local bundle at key.
    void PackLocal(const std::string& key, const std::vector<std::pair<std::string, std::string>>& files) {
        // The counter gives each call its own source folder, so files of an earlier pack can't
        // slip into a later bundle packed at the same key.
        std::string source = world.dir / ("source-" + std::to_string(packed_++));
        // Write gets a path relative to the temp folder, so that folder and its slash are cut off:
        // with "/tmp/ab" (7 characters), substr(8) turns "/tmp/ab/source-0" into "source-0".
        for (const auto& [path, content] : files)
            world.dir.Write(source.substr(world.dir.Path().string().size() + 1) + "/" + path, content);
        std::filesystem::create_directories(std::filesystem::path(world.data + "/" + key).parent_path());
        // Pack returns an empty string on success and a message on failure. A failed ASSERT
        // returns from this helper only, not from the test that called it.
        ASSERT_EQ(BundleArchive::Pack(source, world.data + "/" + key), "");
    }
    static std::string TextOf(const std::string& name) {
        auto text = AssetsBundleManager::LoadText("ConfigData", name);
        return text ? text->text() : "<none>";
    }

  private:
    int packed_ = 0;
};

TEST_F(AssetsBundleManagerTest, InstanceLivesOnAHiddenKeptObjectWithItsUpdater) {
    AssetsBundleManager* manager = AssetsBundleManager::Instance();
    EXPECT_EQ(AssetsBundleManager::Instance(), manager);
    EXPECT_EQ(manager->sceneObject()->name(), "_Assets_Bundle_Manager");
    EXPECT_NE(manager->sceneObject()->GetComponent<AssetsBundleUpdater>(), nullptr);
    // Once its object is destroyed, the next Instance() call has to build a manager again instead
    // of handing out the dead one.
    engine::Object::DestroyNow(manager->sceneObject());
    EXPECT_NE(AssetsBundleManager::Instance(), nullptr);
}

TEST_F(AssetsBundleManagerTest, TextsComeFromTheCachedConfigBundleUntilAnUpdate) {
    EXPECT_EQ(TextOf("LevelInfo"), "<none>");  // nothing copied yet
    PackLocal("AssetsBundle/ConfigData.assetbundle",
              {{"LevelInfo.xml", "<LevelInfo/>"}, {"Levels/Level_7.txt", "seven"}});
    EXPECT_EQ(TextOf("LevelInfo"), "<LevelInfo/>");
    EXPECT_EQ(TextOf("Level_7"), "seven");
    EXPECT_EQ(TextOf("Level_8"), "<none>");

    PackLocal("AssetsBundle/ConfigData.assetbundle", {{"LevelInfo.xml", "<Replaced/>"}});
    EXPECT_EQ(TextOf("LevelInfo"), "<LevelInfo/>");  // served from the loaded bundle
    // No frame is stepped before the next lookup, so the call itself has to drop the loaded
    // bundle, whatever becomes of the request.
    AssetsBundleManager::UpdateBundleFromWebService(nullptr, nullptr, nullptr, nullptr,
                                                    "http://127.0.0.1:1/");
    EXPECT_EQ(TextOf("LevelInfo"), "<Replaced/>");
}

TEST_F(AssetsBundleManagerTest, AtlasesAreCachedUntilUnloaded) {
    std::vector<uint8_t> png = engine::EncodePng(engine::Image(4, 4, engine::Pixel{255, 0, 0, 255}));
    PackLocal(
        "AssetsBundle/UI/Game.assetbundle",
        {{"Game.json", R"({"texture": "Game.png", "sprites": [{"name": "T_6", "rect": [0, 0, 2, 2]}]})"},
         {"Game.png", std::string(png.begin(), png.end())}});
    auto atlas = AssetsBundleManager::LoadUIAtlas("Game");
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->GetSprite("T_6"), nullptr);
    EXPECT_EQ(AssetsBundleManager::LoadUIAtlas("Missing"), nullptr);

    // With the file gone, the same pointer can only come from the manager's cache.
    std::filesystem::remove(world.data + "/AssetsBundle/UI/Game.assetbundle");
    EXPECT_EQ(AssetsBundleManager::LoadUIAtlas("Game"), atlas);  // no bundle touched
    AssetsBundleManager::UnloadAllBundles();
    EXPECT_EQ(AssetsBundleManager::LoadUIAtlas("Game"), nullptr);  // taken from the bundle again
}

TEST_F(AssetsBundleManagerTest, ModelsAreNewClonesOfTheTemplate) {
    PackLocal("AssetsBundle/Model/Pieces.assetbundle",
              {{"Hero.json", R"({"name": "Hero", "position": [1, 2, 3], "children": [{"name": "Sword"}]})"}});
    engine::SceneObject* first = AssetsBundleManager::LoadModel("Pieces", "Hero");
    engine::SceneObject* second = AssetsBundleManager::LoadModel("Pieces", "Hero");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two loads of one model must give separate objects, so that a caller can move or destroy one
    // without touching the other.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->transform().localPosition(), engine::Vec3(1, 2, 3));
    EXPECT_NE(first->transform().Find("Sword"), nullptr);
    EXPECT_EQ(AssetsBundleManager::LoadModel("Pieces", "Villain"), nullptr);
    EXPECT_EQ(AssetsBundleManager::LoadModel("Absent", "Hero"), nullptr);
}

TEST_F(AssetsBundleManagerTest, SceneBundlesMakeTheirScenesLoadable) {
    EXPECT_FALSE(AssetsBundleManager::LoadScene("Menus"));
    PackLocal("AssetsBundle/Scene/Menus.assetbundle", {{"Title.json", R"({"objects": [{"name": "Logo"}]})"}});
    ASSERT_TRUE(AssetsBundleManager::LoadScene("Menus"));
    // The scene is loaded by the stem of the file inside the bundle, "Title", not by the bundle's
    // name, "Menus".
    engine::SceneManager::LoadScene("Title");
    EXPECT_NE(engine::SceneObject::Find("Logo"), nullptr);

    AssetsBundleManager::UnloadAllBundles();
    engine::SceneManager::LoadScene("Title");
    EXPECT_EQ(engine::SceneObject::Find("Logo"), nullptr);
}

TEST_F(AssetsBundleManagerTest, ClearCacheDeletesTheLocalBundleFolder) {
    PackLocal("AssetsBundle/ConfigData.assetbundle", {{"LevelInfo.xml", "<LevelInfo/>"}});
    EXPECT_EQ(TextOf("LevelInfo"), "<LevelInfo/>");
    // Deleting the folder alone would not be enough: the bundle loaded by the lookup above must be
    // dropped too, or its text would still be served.
    AssetsBundleManager::ClearCache();
    EXPECT_FALSE(std::filesystem::exists(world.data + "/AssetsBundle"));
    EXPECT_EQ(TextOf("LevelInfo"), "<none>");
}

TEST_F(AssetsBundleManagerTest, TextsOverTheEntryCapOfTheSettingsAreNotLoaded) {
    engine::Settings::SetCurrent(engine::Settings::FromJson(R"({"bundleEntryCap": 16})", "test"));
    PackLocal("AssetsBundle/ConfigData.assetbundle",
              {{"Fits.txt", std::string(16, 'f')}, {"TooLong.txt", std::string(17, 't')}});
    // Both texts are fetched while the cap of 16 is in force, and the default settings are put
    // back before the checks. 16 bytes just fit, 17 are one too many.
    const std::string fits = TextOf("Fits");
    const std::string tooLong = TextOf("TooLong");
    engine::Settings::SetCurrent(engine::Settings());
    EXPECT_EQ(fits, std::string(16, 'f'));
    EXPECT_EQ(tooLong, "<none>");
}

}  // namespace
