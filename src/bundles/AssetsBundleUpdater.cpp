/*
 * Brings local bundles up to date from the packaged area or from a server, one file at a time,
 * driven by a state machine that Update advances. A phase reads its manifest, lets CompareDiff
 * choose the files, then alternates between a bundle state, which fetches and installs one file,
 * and its "Over" state, which moves the index on. Fetched files are decompressed, checked and
 * renamed into place by code common to both phases. A server failure ends its phase, while a
 * packaged file that fails is reported and passed over. One phase runs at a time, guarded by
 * mIsUpdating.
 */
#include "bundles/AssetsBundleUpdater.h"

#include <cstdio>

#include "bundles/AssetsBundlePathSetting.h"
#include "bundles/CryptUtils.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/net/Http.h"

namespace {

using State = AssetsBundleUpdater::UpdaterState;

// Fetched files are staged beside their target and only renamed over it once verified.
constexpr const char* kStagingSuffix = ".download";

// The state machine knows its states by these names. AddState and Request both take them from
// here, so a registered state and a requested one cannot differ in spelling.
const char* NameOf(State state) {
    switch (state) {
        case State::None:
            return "None";
        case State::DownloadStreamingAssetsManifest:
            return "DownloadStreamingAssetsManifest";
        case State::DownloadStreamingAssetsBundle:
            return "DownloadStreamingAssetsBundle";
        case State::DownloadStreamingAssetsBundleOver:
            return "DownloadStreamingAssetsBundleOver";
        case State::DownloadWebServiceManifest:
            return "DownloadWebServiceManifest";
        case State::DownloadWebServiceBundle:
            return "DownloadWebServiceBundle";
        case State::DownloadWebServiceBundleOver:
            return "DownloadWebServiceBundleOver";
    }
    return "None";
}

// Pumps the client as well, so that transfers advance even where no frame hook pumps it. The caller
// keeps the request alive while it waits.
engine::Until Finished(const engine::HttpRequest* request) {
    return engine::Until([request] {
        engine::Http::Current().Pump();
        return request->isDone();
    });
}

}  // namespace

AssetsBundleUpdater::AssetsBundleUpdater() : mFsm(std::make_unique<LiteSM>()) {
    AddState(State::DownloadStreamingAssetsManifest, &AssetsBundleUpdater::EnterStreamingAssetsManifest);
    AddState(State::DownloadStreamingAssetsBundle, &AssetsBundleUpdater::EnterStreamingAssetsBundle);
    AddState(State::DownloadStreamingAssetsBundleOver, &AssetsBundleUpdater::EnterStreamingAssetsBundleOver);
    AddState(State::DownloadWebServiceManifest, &AssetsBundleUpdater::EnterWebServiceManifest);
    // The one state with an update callback: it reports progress while the transfer runs.
    AddState(State::DownloadWebServiceBundle, &AssetsBundleUpdater::EnterWebServiceBundle,
             &AssetsBundleUpdater::UpdateWebServiceBundle);
    AddState(State::DownloadWebServiceBundleOver, &AssetsBundleUpdater::EnterWebServiceBundleOver);
}

AssetsBundleUpdater::~AssetsBundleUpdater() = default;

void AssetsBundleUpdater::AddState(State state, void (AssetsBundleUpdater::*onEnter)(),
                                   void (AssetsBundleUpdater::*onUpdate)()) {
    // Stays empty for a state without an update method, and is handed to the machine like that.
    LiteSM::StateCallback update;
    if (onUpdate) update = [this, onUpdate](LiteState&) { (this->*onUpdate)(); };
    mFsm->Add(
        NameOf(state), [this, onEnter](LiteState&) { (this->*onEnter)(); }, update);
}

void AssetsBundleUpdater::Request(State state) {
    mFsm->SetNextState(NameOf(state));
}

void AssetsBundleUpdater::Update() {
    mFsm->Update(engine::Time::deltaTime());
}

bool AssetsBundleUpdater::BeginPhase() {
    // A request made during a running phase is dropped before its callbacks are stored, so the
    // running phase keeps its own and the new caller's are not called.
    if (mIsUpdating) return false;
    mFailure.clear();
    AssetsBundlePathSetting::EnsureAllPath();
    return true;
}

void AssetsBundleUpdater::UpdateBundleFromStreamingAssets(EventAssetsBundleDownload downloadCallback,
                                                          EventAssetsBundlePredownload predownloadCallback,
                                                          EventAssetsBundleUpdateFinish finishCallback) {
    if (!BeginPhase()) return;
    onAssetsDownload = std::move(downloadCallback);
    onAssetsPredownload = std::move(predownloadCallback);
    onAssetsUpdateFinish = std::move(finishCallback);
    mIsUpdating = true;
    Request(State::DownloadStreamingAssetsManifest);
}

void AssetsBundleUpdater::UpdateBundleFromWebService(
    const std::string& webServiceAddress, EventAssetsBundleDownload downloadCallback,
    EventAssetsBundlePredownload predownloadCallback, EventAssetsBundleUpdateFinish finishCallback,
    EventAssetsBundleDownloadProgress downloadProgressCallback) {
    if (!BeginPhase()) return;
    onAssetsDownload = std::move(downloadCallback);
    onAssetsPredownload = std::move(predownloadCallback);
    onAssetsUpdateFinish = std::move(finishCallback);
    onAssetsDownloadProgress = std::move(downloadProgressCallback);
    mIsUpdating = true;
    mWebServiceAddress = webServiceAddress;
    // Manifest and bundle keys are appended to the address directly, so it has to end in a
    // separator; one that is already there is not doubled.
    if (!mWebServiceAddress.ends_with('/') && !mWebServiceAddress.ends_with('\\')) mWebServiceAddress += '/';
    Request(State::DownloadWebServiceManifest);
}

// Ends a phase in an order that lets the finish callback start another. The flag is cleared first,
// or BeginPhase would refuse. None is requested before the callback runs, so that it cannot
// replace the state which the new phase requests.
void AssetsBundleUpdater::EndPhase(bool success, const std::string& logText) {
    mIsUpdating = false;
    Request(State::None);
    engine::Log::Info(logText);
    // Called through a copy, because starting a phase assigns onAssetsUpdateFinish, which would
    // otherwise replace the function while it runs.
    EventAssetsBundleUpdateFinish finish = onAssetsUpdateFinish;  // it may start the next phase
    if (finish) finish(success);
}

void AssetsBundleUpdater::ReportFile(BundleUpdateState state, const std::string& error) {
    if (onAssetsDownload) onAssetsDownload(mFileIndex, mFileArray, state, error);
}

// Returns the file by value, as the list is handed to callbacks and may change while the file is
// in work. With the index out of range it goes to the "Over" state, which ends the phase or moves
// on. If a list of 3 is cut to 1 while the index is 2, the index becomes 3, and 3 < 1 fails, so
// the phase ends as a success.
std::optional<AssetsBundleUpdater::DownloadFile> AssetsBundleUpdater::CurrentFileOrSkip(State overState) {
    if (mFileIndex >= 0 && mFileIndex < static_cast<int>(mFileArray.size())) {
        return mFileArray[static_cast<size_t>(mFileIndex)];
    }
    Request(overState);  // a callback shortened the list
    return std::nullopt;
}

bool AssetsBundleUpdater::LoadSourceManifest(const std::string& text) {
    try {
        // Throws on a malformed text. The file list is then left alone, and the caller must end
        // the phase on false.
        mSourceManifest.Serialize(text);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("bundle manifest cannot be read: ") + error.what());
        return false;
    }
    mFileArray = CompareDiff(mSourceManifest);
    return true;
}

void AssetsBundleUpdater::StartFiles(State bundleState, const std::string& nothingToDoLogText) {
    // An empty list is a success: the finish callback runs, the predownload callback does not.
    if (mFileArray.empty()) {
        EndPhase(true, nothingToDoLogText);
        return;
    }
    // Runs before the first file is requested, so the callback can still change what will be
    // fetched. If it empties the list, CurrentFileOrSkip catches that.
    if (onAssetsPredownload) onAssetsPredownload(mFileArray);
    mFileIndex = 0;
    Request(bundleState);
}

// Called from the "Over" states. Success here means that the list was worked through: in the
// packaged phase a file may have failed on the way, which ReportFile has told the download
// callback.
void AssetsBundleUpdater::NextFileOrFinish(State bundleState, const std::string& doneLogText) {
    ++mFileIndex;
    if (mFileIndex < static_cast<int>(mFileArray.size())) {
        Request(bundleState);
    } else {
        EndPhase(true, doneLogText);
    }
}

// ---- packaged phase

void AssetsBundleUpdater::EnterStreamingAssetsManifest() {
    std::optional<Bytes> manifest = ReadAllBytesFromStreamingAssets(kManifestKey);
    // The manifest is parsed only if it could be read; either failure ends the phase before a
    // local bundle has been touched.
    if (!manifest || !LoadSourceManifest(std::string(manifest->begin(), manifest->end()))) {
        EndPhase(false, std::string("packaged bundle manifest cannot be read: ") + kManifestKey);
        return;
    }
    StartFiles(State::DownloadStreamingAssetsBundle, "拷贝StreamingAssets到本地文件时，没有需要更新的文件");
}

void AssetsBundleUpdater::EnterStreamingAssetsBundle() {
    std::optional<DownloadFile> current = CurrentFileOrSkip(State::DownloadStreamingAssetsBundleOver);
    if (!current) return;
    const DownloadFile& file = *current;
    // The installed file goes before the copy is made, so if the copy fails nothing is left at
    // this path. The server phase differs: there the old file stays until the rename.
    BundleFiles::Remove(file.filePath);
    ReportFile(BundleUpdateState::begin);
    // The copy takes a key, not a path, so the suffix is added to the key; LocalFileOf below gives
    // the matching path for the install.
    const std::string stagingKey = file.key + kStagingSuffix;
    if (!CopyStreamingAssetsToPersistent(file.key, stagingKey)) {
        ReportFile(BundleUpdateState::end, "拷贝StreamingAssets中的" + file.key + "错误!");
        // Goes on with the next file rather than ending the phase.
        Request(State::DownloadStreamingAssetsBundleOver);
        return;
    }
    ReportFile(BundleUpdateState::unzip);
    InstallFetched(Phase::Packaged, file, AssetsBundlePathSetting::LocalFileOf(stagingKey));
}

void AssetsBundleUpdater::EnterStreamingAssetsBundleOver() {
    NextFileOrFinish(State::DownloadStreamingAssetsBundle, "拷贝StreamingAssets到本地文件全部完成");
}

// ---- server phase

void AssetsBundleUpdater::EnterWebServiceManifest() {
    // The transfer spans many updates, so a routine waits for it. The machine gets its next state
    // when the routine requests one.
    StartRoutine(DownloadManifest());
}

engine::Routine AssetsBundleUpdater::DownloadManifest() {
    // This local pointer keeps the request alive across the wait, as Finished holds a bare
    // pointer.
    std::shared_ptr<engine::HttpRequest> request =
        engine::Http::Current().Get(mWebServiceAddress + kManifestKey);
    co_await Finished(request.get());
    if (!request->error().empty() || !LoadSourceManifest(request->body())) {
        // Tells the two failures apart: a transfer error is kept as it is, while a body that
        // arrived but could not be parsed gets a text of its own.
        mFailure = request->error().empty() ? kManifestKey + std::string(" is not a bundle manifest")
                                            : request->error();
        EndPhase(false, "下载manifest失败");
        co_return;
    }
    StartFiles(State::DownloadWebServiceBundle, "下载manifest成功，但无可更新文件");
}

void AssetsBundleUpdater::EnterWebServiceBundle() {
    if (std::optional<DownloadFile> current = CurrentFileOrSkip(State::DownloadWebServiceBundleOver)) {
        StartRoutine(DownloadBundle(*current));
    }
}

// Takes the file by value: the routine goes on after EnterWebServiceBundle has returned, when a
// reference to its local would dangle.
engine::Routine AssetsBundleUpdater::DownloadBundle(DownloadFile file) {
    ReportFile(BundleUpdateState::begin);
    const std::string staging = file.filePath + kStagingSuffix;
    // Clears whatever an earlier attempt may have left at the staging path.
    BundleFiles::Remove(staging);
    engine::HttpOptions options;
    options.downloadFile = staging;
    // Kept in a member so that UpdateWebServiceBundle can read the progress; the local copy below
    // holds the request for this routine even if the member is assigned again.
    www = engine::Http::Current().Get(mWebServiceAddress + file.key, options);
    std::shared_ptr<engine::HttpRequest> request = www;
    co_await Finished(request.get());
    if (!request->error().empty()) {
        OnDownloadFailed(request->error());
        co_return;
    }
    ReportFile(BundleUpdateState::unzip);
    InstallFetched(Phase::Server, file, staging);
}

void AssetsBundleUpdater::UpdateWebServiceBundle() {
    // No request exists before the first download starts, and a finished one has no more progress
    // to report.
    if (onAssetsDownloadProgress && www && !www->isDone()) {
        onAssetsDownloadProgress(mFileIndex, mFileArray, www->progress());
    }
}

// Ends the whole server phase at the first file that fails: later files are not tried, and those
// already installed stay. The flag is cleared before the callbacks, so they find the updater idle.
void AssetsBundleUpdater::OnDownloadFailed(const std::string& error) {
    mFailure = error;
    Request(State::None);
    mIsUpdating = false;
    ReportFile(BundleUpdateState::end, error);
    engine::Log::Error(error);
    engine::Log::Info("下载Bundle文件失败");
    EventAssetsBundleUpdateFinish finish = onAssetsUpdateFinish;
    if (finish) finish(false);
}

void AssetsBundleUpdater::EnterWebServiceBundleOver() {
    NextFileOrFinish(State::DownloadWebServiceBundle, "下载Bundle文件成功，且更新完成");
}

// ---- installing a fetched file

void AssetsBundleUpdater::InstallFetched(Phase phase, const DownloadFile& file, const std::string& staging) {
    // The updater may be destroyed before decompression ends; the reference then tests false and
    // the result is dropped. The file and the staging path are captured as copies, since the
    // caller's locals are gone by then.
    engine::Ref<AssetsBundleUpdater> self(this);
    DecompressFileAsyn(staging, [self, phase, file, staging](std::string error) {
        if (self) self->FinishFetched(phase, file, staging, std::move(error));
    });
}

bool AssetsBundleUpdater::MatchesManifest(const std::string& filePath, const std::string& key) const {
    // A key that the manifest lacks has no digest to compare and counts as matching.
    const AssetsBundleManifest::BundleInfo* expected = mSourceManifest.Find(key);
    return !expected || CryptUtils::SameDigest(CryptUtils::Md5FromFile(filePath), expected->hash);
}

// The package is the only source of a packaged bundle: without it no level could be read, so a copy
// whose digest disagrees is installed all the same.
void AssetsBundleUpdater::WarnPackagedMismatch(const std::string& key) {
    engine::Log::Warning("packaged bundle " + key +
                         " does not match its manifest digest; installed as packaged");
}

// Takes a fetched file through check and install, where a step runs only while the error is still
// empty. The digest is compared after decompression and before the rename, so a server file that
// differs never reaches its target.
void AssetsBundleUpdater::FinishFetched(Phase phase, const DownloadFile& file, const std::string& staging,
                                        std::string error) {
    if (error.empty() && !MatchesManifest(staging, file.key)) {
        if (phase == Phase::Server)
            error = "bundle " + file.key + " does not match its manifest digest";
        else
            WarnPackagedMismatch(file.key);
    }
    // Staging and target lie in the same folder, so installing is a change of name, not a second
    // copy.
    if (error.empty() && std::rename(staging.c_str(), file.filePath.c_str()) != 0) {
        error = "cannot install " + file.filePath;
    }
    if (!error.empty()) {
        // A failed file leaves no staged copy behind, in either phase.
        BundleFiles::Remove(staging);
        if (phase == Phase::Server) {
            OnDownloadFailed(error);
            // OnDownloadFailed has already reported the file and requested None; going on would
            // report it twice and request the "Over" state of a phase that has ended.
            return;
        }
        engine::Log::Error(error);
        ReportFile(BundleUpdateState::end, error);
    } else {
        ReportFile(BundleUpdateState::end);
    }
    // Reached after a success in either phase and after a packaged failure; the "Over" state then
    // picks the next file or ends the phase.
    Request(phase == Phase::Packaged ? State::DownloadStreamingAssetsBundleOver
                                     : State::DownloadWebServiceBundleOver);
}
