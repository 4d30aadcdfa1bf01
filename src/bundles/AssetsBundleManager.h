#pragma once
// The one entry point to content bundles: loads bundle files from local storage on first use, keeps
// them loaded, hands out their assets and starts the updater, unloading everything first so that no
// file is replaced while a bundle holds it. Every operation is static and creates the manager.
#include <map>
#include <memory>
#include <string>

#include "bundles/AssetBundle.h"
#include "bundles/AssetsBundleUpdater.h"
#include "engine/Component.h"

class AssetsBundleManager : public engine::Component {
  public:
    enum class AssetBundleType { Model = 0, Scene = 1, UI = 2, Text = 3, Quantity = 4 };
    using Updater = AssetsBundleUpdater;

    // Creates the manager on a new scene object when there is none (or it was destroyed).
    static AssetsBundleManager* Instance();

    static std::shared_ptr<engine::TextAsset> LoadText(const std::string& bundleName,
                                                       const std::string& objectName);
    // A new clone of the template on every call; the template itself is never handed out.
    static engine::SceneObject* LoadModel(const std::string& modelBundleName, const std::string& objectName);
    static std::shared_ptr<engine::SpriteAtlas> LoadUIAtlas(const std::string& atlasName);
    // True when the bundle is loaded; its scenes can then be loaded by name.
    static bool LoadScene(const std::string& sceneBundleName);

    static void UpdateBundleFromStreamingAssets(Updater::EventAssetsBundleDownload processCallback,
                                                Updater::EventAssetsBundlePredownload predownloadCallback,
                                                Updater::EventAssetsBundleUpdateFinish onFinishCallback);
    static void UpdateBundleFromWebService(
        Updater::EventAssetsBundleDownload processCallback,
        Updater::EventAssetsBundlePredownload predownloadCallback,
        Updater::EventAssetsBundleUpdateFinish onFinishCallback,
        Updater::EventAssetsBundleDownloadProgress onDownloadProgressCallback, const std::string& ipAddress);
    static void ForceReplaceBundleFromStreamingAssets();
    static void UnloadAllBundles();
    // Unloads everything and deletes the local bundle folder.
    static void ClearCache();

    AssetsBundleUpdater* updater() const { return mAssetsBundleUpdater.get(); }

    void Awake() override;
    void OnDestroy() override;

  private:
    AssetBundle* LoadBundle(AssetBundleType type, const std::string& bundleName);
    void UnloadBundles();

    static engine::Ref<AssetsBundleManager> sInstance;

    engine::Ref<AssetsBundleUpdater> mAssetsBundleUpdater;
    std::map<AssetBundleType, std::map<std::string, std::unique_ptr<AssetBundle>>> mAssetBundles;
    std::map<std::string, std::shared_ptr<engine::SpriteAtlas>> mAtlasDic;
};
