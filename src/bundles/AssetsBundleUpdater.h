#pragma once
// Brings the bundles in local storage up to date, in two phases each ending in one finish callback:
// the packaged phase copies every missing or changed bundle from the packaged area, the server phase
// downloads them from a content server. A file is changed when its MD5 differs from the manifest's.
// Every fetched file is decompressed if LZMA-tagged and checked against the manifest's digest before
// it replaces the local file.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bundles/AssetsBundleManifest.h"
#include "bundles/BundleFiles.h"
#include "bundles/LiteSM.h"
#include "engine/Component.h"
#include "ui/core/Delegates.h"

namespace engine {
class HttpRequest;
}

class AssetsBundleUpdater : public engine::Component {
  public:
    enum class UpdaterState {
        None = 0,
        DownloadStreamingAssetsManifest = 1,
        DownloadStreamingAssetsBundle = 2,
        DownloadStreamingAssetsBundleOver = 3,
        DownloadWebServiceManifest = 4,
        DownloadWebServiceBundle = 5,
        DownloadWebServiceBundleOver = 6,
    };
    enum class BundleUpdateState { begin = 0, unzip = 1, end = 2 };

    struct DownloadFile {
        DownloadFile(std::string key, std::string filePath, int64_t size)
            : key(std::move(key)), filePath(std::move(filePath)), size(size) {}
        std::string key;       // manifest key
        std::string filePath;  // the local file
        int64_t size;
        bool operator==(const DownloadFile&) const = default;
    };
    // Empty stands for "none". Callbacks get the updater's own list and may replace it.
    using DownloadFiles = std::vector<DownloadFile>;

    // (index, files, state, error): error is empty except when a file failed.
    using EventAssetsBundleDownload = ED_4Param<int, DownloadFiles&, BundleUpdateState, const std::string&>;
    using EventAssetsBundleDownloadProgress = ED_3Param<int, DownloadFiles&, float>;
    using EventAssetsBundlePredownload = ED_1Param<DownloadFiles&>;
    using EventAssetsBundleUpdateFinish = ED_1Param<bool>;

    static constexpr const char* kManifestKey = AssetsBundleManifest::kManifestKey;

    EventAssetsBundleDownload onAssetsDownload;
    EventAssetsBundleDownloadProgress onAssetsDownloadProgress;
    EventAssetsBundleUpdateFinish onAssetsUpdateFinish;
    EventAssetsBundlePredownload onAssetsPredownload;
    // The bundle download in flight, or the last one.
    std::shared_ptr<engine::HttpRequest> www;

    AssetsBundleUpdater();
    ~AssetsBundleUpdater() override;

    void Update() override;

    // Both are ignored entirely while a phase runs.
    void UpdateBundleFromStreamingAssets(EventAssetsBundleDownload downloadCallback,
                                         EventAssetsBundlePredownload predownloadCallback,
                                         EventAssetsBundleUpdateFinish finishCallback);
    void UpdateBundleFromWebService(const std::string& webServiceAddress,
                                    EventAssetsBundleDownload downloadCallback,
                                    EventAssetsBundlePredownload predownloadCallback,
                                    EventAssetsBundleUpdateFinish finishCallback,
                                    EventAssetsBundleDownloadProgress downloadProgressCallback);
    // Replaces local storage by the packaged bundles, synchronously and without callbacks.
    void ForceReplaceBundleFromStreamingAssets();

    // The packaged file, or none. An address with "://" is fetched, giving up after 5 s.
    static std::optional<Bytes> ReadAllBytesFromStreamingAssets(const std::string& relativePath);
    static bool CopyStreamingAssetsToPersistent(const std::string& srcInStreamingAssets,
                                                const std::string& destInPersistent);
    // Files whose local copy is missing or differs, in manifest order; refused keys are logged and left
    // out. Empty when nothing needs fetching.
    static DownloadFiles CompareDiff(const AssetsBundleManifest& manifest);
    // Decompresses in place when LZMA-tagged. On a failed decode the compressed file stays; the
    // result is the reason (empty on success or when there was nothing to do).
    static std::string DecompressFile(const std::string& filePath);
    // The same with the decode on a worker thread; onFinished gets the reason (empty on success).
    static void DecompressFileAsyn(const std::string& filePath, ED_Void_S onFinished);

    bool IsUpdating() const { return mIsUpdating; }
    // Why the last server phase failed (the transfer's error or HTTP status); empty after a success.
    const std::string& failure() const { return mFailure; }

  private:
    enum class Phase { Packaged, Server };

    void AddState(UpdaterState state, void (AssetsBundleUpdater::*onEnter)(),
                  void (AssetsBundleUpdater::*onUpdate)() = nullptr);
    void Request(UpdaterState state);
    bool BeginPhase();
    void EndPhase(bool success, const std::string& logText);
    void ReportFile(BundleUpdateState state, const std::string& error = {});
    // Reads a manifest text into mSourceManifest and compares it; false (logged) when it does not parse.
    bool LoadSourceManifest(const std::string& text);
    // After the comparison: the pre-download callback and the first file, or the end of the phase.
    void StartFiles(UpdaterState bundleState, const std::string& nothingToDoLogText);
    // A copy of the file to fetch now, or none (and overState requested) when there is no such file.
    std::optional<DownloadFile> CurrentFileOrSkip(UpdaterState overState);

    void EnterStreamingAssetsManifest();
    void EnterStreamingAssetsBundle();
    void EnterStreamingAssetsBundleOver();
    void EnterWebServiceManifest();
    void EnterWebServiceBundle();
    void UpdateWebServiceBundle();
    void EnterWebServiceBundleOver();
    engine::Routine DownloadManifest();
    engine::Routine DownloadBundle(DownloadFile file);
    void OnDownloadFailed(const std::string& error);
    void NextFileOrFinish(UpdaterState bundleState, const std::string& doneLogText);
    // Decompresses and verifies the fetched copy at staging, then installs it or reports why not.
    void InstallFetched(Phase phase, const DownloadFile& file, const std::string& staging);
    void FinishFetched(Phase phase, const DownloadFile& file, const std::string& staging, std::string error);
    // True when the file's digest is the one mSourceManifest lists for key, or it lists none.
    bool MatchesManifest(const std::string& filePath, const std::string& key) const;
    // Logs that a packaged bundle's digest disagrees with the packaged manifest.
    static void WarnPackagedMismatch(const std::string& key);

    std::unique_ptr<LiteSM> mFsm;
    bool mIsUpdating = false;
    int mFileIndex = 0;
    DownloadFiles mFileArray;
    std::string mWebServiceAddress;
    AssetsBundleManifest mSourceManifest;
    std::string mFailure;
};
