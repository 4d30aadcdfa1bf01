/*
 * Opens bundles on demand, caches them by kind and name, and hands out what they hold through
 * static functions that all go through one lazily created component. LoadBundle is the single
 * place where a bundle is opened; the text, model, atlas and scene loaders build on it.
 * UnloadBundles empties both caches, and the update and cache-clearing calls run it before the
 * files are touched. The updater added in Awake does the actual updating.
 */
#include "bundles/AssetsBundleManager.h"

#include <filesystem>

#include "bundles/AssetsBundlePathSetting.h"
#include "bundles/BundleFiles.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/TextAsset.h"
#include "engine/render/SpriteAtlas.h"

engine::Ref<AssetsBundleManager> AssetsBundleManager::sInstance;

AssetsBundleManager* AssetsBundleManager::Instance() {
    // Created on first use, and again after OnDestroy has cleared the reference.
    if (!sInstance) {
        engine::SceneObject* holder = engine::SceneObject::Create("_Assets_Bundle_Manager");
        sInstance = holder->AddComponent<AssetsBundleManager>();
    }
    return sInstance.get();
}

void AssetsBundleManager::Awake() {
    sceneObject()->SetName("_Assets_Bundle_Manager");
    mAssetsBundleUpdater = sceneObject()->AddComponent<AssetsBundleUpdater>();
    sceneObject()->KeepAcrossScenes();
    for (int kind = 0; kind < static_cast<int>(AssetBundleType::Quantity); ++kind) {
        // Indexing inserts an empty map for the kind.
        mAssetBundles[static_cast<AssetBundleType>(kind)];
    }
}

void AssetsBundleManager::OnDestroy() {
    // Another instance being destroyed must not clear the reference to the current one.
    if (sInstance.get() == this) sInstance.Reset();
}

// The returned pointer is owned by the cache and dangles after UnloadBundles. Failures are not
// cached, so a bundle whose file appears later can still be loaded by asking again.
AssetBundle* AssetsBundleManager::LoadBundle(AssetBundleType type, const std::string& bundleName) {
    auto& loaded = mAssetBundles[type];
    if (auto found = loaded.find(bundleName); found != loaded.end()) return found->second.get();
    std::string path;
    switch (type) {
        case AssetBundleType::Model:
            path = AssetsBundlePathSetting::ModelPath() + "/" + bundleName + ".assetbundle";
            break;
        case AssetBundleType::Scene:
            path = AssetsBundlePathSetting::ScenePath() + "/" + bundleName + ".assetbundle";
            break;
        case AssetBundleType::UI:
            path = AssetsBundlePathSetting::UIPath() + "/" + bundleName + ".assetbundle";
            break;
        case AssetBundleType::Text:
        case AssetBundleType::Quantity:
            // The path ignores the bundle name: requests under two names open this same file
            // twice, each cached under its own name.
            path = AssetsBundlePathSetting::ConfigDataFilePath();
            break;
    }
    if (!BundleFiles::Exists(path)) return nullptr;
    std::unique_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(path);
    if (!bundle) return nullptr;
    return loaded.emplace(bundleName, std::move(bundle)).first->second.get();
}

void AssetsBundleManager::UnloadBundles() {
    for (auto& [type, bundles] : mAssetBundles) {
        // Unloading destroys the templates and silences the scene builders; clearing the map then
        // frees the bundles themselves.
        for (auto& [name, bundle] : bundles) bundle->Unload();
        bundles.clear();
    }
    // Drops only the manager's share of each atlas; one still held elsewhere lives on, and the
    // next request reads the atlas again.
    mAtlasDic.clear();
}

std::shared_ptr<engine::TextAsset> AssetsBundleManager::LoadText(const std::string& bundleName,
                                                                 const std::string& objectName) {
    AssetBundle* bundle = Instance()->LoadBundle(AssetBundleType::Text, bundleName);
    return bundle ? bundle->LoadText(objectName) : nullptr;
}

engine::SceneObject* AssetsBundleManager::LoadModel(const std::string& modelBundleName,
                                                    const std::string& objectName) {
    AssetBundle* bundle = Instance()->LoadBundle(AssetBundleType::Model, modelBundleName);
    engine::SceneObject* model = bundle ? bundle->LoadTemplate(objectName) : nullptr;
    // The caller gets a clone, so changing or destroying it leaves the cached template intact for
    // the next request.
    return model ? engine::Resources::Instantiate(*model) : nullptr;
}

std::shared_ptr<engine::SpriteAtlas> AssetsBundleManager::LoadUIAtlas(const std::string& atlasName) {
    AssetsBundleManager* manager = Instance();
    if (auto found = manager->mAtlasDic.find(atlasName); found != manager->mAtlasDic.end())
        return found->second;
    // Each atlas is expected in a UI bundle of its own name, so one string serves as both bundle
    // and atlas name.
    AssetBundle* bundle = manager->LoadBundle(AssetBundleType::UI, atlasName);
    std::shared_ptr<engine::SpriteAtlas> atlas = bundle ? bundle->LoadAtlas(atlasName) : nullptr;
    if (atlas) manager->mAtlasDic[atlasName] = atlas;  // atlases are not scene objects: scene loads keep them
    return atlas;
}

bool AssetsBundleManager::LoadScene(const std::string& sceneBundleName) {
    AssetsBundleManager* manager = Instance();
    // Must be read before LoadBundle, which adds the bundle to this map and would make every load
    // look like a repeat.
    bool alreadyLoaded = manager->mAssetBundles[AssetBundleType::Scene].contains(sceneBundleName);
    AssetBundle* bundle = manager->LoadBundle(AssetBundleType::Scene, sceneBundleName);
    // Scenes are registered once per opened bundle; after UnloadBundles the next load registers
    // them again with a live source. The result tells only that the bundle opened, not that it
    // held a usable scene.
    if (bundle && !alreadyLoaded) bundle->RegisterScenes();
    return bundle != nullptr;
}

void AssetsBundleManager::UpdateBundleFromStreamingAssets(
    Updater::EventAssetsBundleDownload processCallback,
    Updater::EventAssetsBundlePredownload predownloadCallback,
    Updater::EventAssetsBundleUpdateFinish onFinishCallback) {
    AssetsBundleManager* manager = Instance();
    // Closes the archives before the updater works on the bundle files, and makes later loads open
    // them afresh. Bundle and template pointers obtained earlier are invalid from here on,
    // whatever the update's outcome.
    manager->UnloadBundles();
    manager->mAssetsBundleUpdater->UpdateBundleFromStreamingAssets(
        std::move(processCallback), std::move(predownloadCallback), std::move(onFinishCallback));
}

void AssetsBundleManager::UpdateBundleFromWebService(
    Updater::EventAssetsBundleDownload processCallback,
    Updater::EventAssetsBundlePredownload predownloadCallback,
    Updater::EventAssetsBundleUpdateFinish onFinishCallback,
    Updater::EventAssetsBundleDownloadProgress onDownloadProgressCallback, const std::string& ipAddress) {
    AssetsBundleManager* manager = Instance();
    manager->UnloadBundles();
    // The address comes last in this function but first in the updater's.
    manager->mAssetsBundleUpdater->UpdateBundleFromWebService(
        ipAddress, std::move(processCallback), std::move(predownloadCallback), std::move(onFinishCallback),
        std::move(onDownloadProgressCallback));
}

void AssetsBundleManager::ForceReplaceBundleFromStreamingAssets() {
    AssetsBundleManager* manager = Instance();
    manager->UnloadBundles();
    manager->mAssetsBundleUpdater->ForceReplaceBundleFromStreamingAssets();
}

void AssetsBundleManager::UnloadAllBundles() {
    Instance()->UnloadBundles();
}

void AssetsBundleManager::ClearCache() {
    // Bundles are closed first, since some platforms refuse to delete a file that is still open.
    Instance()->UnloadBundles();
    std::error_code ignored;
    // The error code overload keeps a failed deletion from throwing; the error is dropped, so
    // callers are not told when files remain. A missing folder counts as nothing to remove.
    std::filesystem::remove_all(AssetsBundlePathSetting::AssetsBundleRootPath(), ignored);
}
