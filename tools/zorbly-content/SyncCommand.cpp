/*
 * Runs the packaged and the server update one after the other behind a single blocking call. Run
 * sets the paths and settings, then starts the packaged phase; that phase's finish callback starts
 * the server phase or, when the server URL is empty, ends the run. The callbacks hold a pointer to
 * the one SyncRun on Run's stack, and its done flag stops the loop that steps the engine. File
 * lines, the bar and phase results go through one SyncPrinter, which remembers whether a bar is
 * open so that the lines don't run into it.
 */
#include "SyncCommand.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "bundles/AssetsBundleManager.h"
#include "engine/Engine.h"
#include "engine/data/Paths.h"
#include "engine/data/Settings.h"

namespace {

using Updater = AssetsBundleUpdater;

constexpr float kFrameTime = 1.0f / 60;
constexpr int kBarWidth = 30;

// Prints the per-file lines; a progress bar is redrawn in place until the next line replaces it.
class SyncPrinter {
  public:
    void File(int index, Updater::DownloadFiles& files, Updater::BundleUpdateState state,
              const std::string& error) {
        static const char* kStates[] = {"begin", "unzip", "end"};
        // The bar is left without a line break, so it has to be closed first or this text would
        // continue on the bar's line.
        EndBar();
        std::cout << kStates[static_cast<int>(state)] << " " << files[index].key;
        if (!error.empty()) std::cout << ": " << error;
        std::cout << std::endl;
    }
    void Progress(int index, Updater::DownloadFiles& files, float fraction) {
        // The fraction is expected to run from 0 to 1: 0.5 gives 15 marks and 15 spaces, so the
        // bar keeps its width of 30.
        int filled = static_cast<int>(fraction * kBarWidth);
        std::cout << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, ' ') << "] "
                  << static_cast<int>(fraction * 100) << "% " << files[index].key << std::flush;
        barShown_ = true;
    }
    void Phase(const char* name, bool success) {
        EndBar();
        std::cout << name << (success ? " phase finished" : " phase failed") << std::endl;
    }

  private:
    void EndBar() {
        if (barShown_) std::cout << "\n";
        barShown_ = false;
    }
    bool barShown_ = false;
};

// The game's packaged area: beside this program, else beside the game two folders up as in the build
// tree (build/tools/zorbly-content/ next to build/StreamingAssets).
std::filesystem::path DefaultPackagedRoot() {
    namespace fs = std::filesystem;
    // With an error code these calls don't throw. If the link can't be read the program folder is
    // empty, and both candidates become a relative "StreamingAssets".
    std::error_code error;
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path beside = programFolder / "StreamingAssets";
    const fs::path besideTheGame = programFolder.parent_path().parent_path() / "StreamingAssets";
    // The folder beside the program wins when it exists and also when neither exists; the build
    // tree's folder is taken only when it is the sole one present.
    return fs::is_directory(beside, error) || !fs::is_directory(besideTheGame, error) ? beside
                                                                                      : besideTheGame;
}

struct SyncRun {
    SyncPrinter printer;
    std::string serverUrl;
    bool done = false;
    bool success = true;

    // The callback captures this, so the SyncRun must stay in place until done is set.
    Updater::EventAssetsBundleDownload OnFile() {
        return [this](int i, Updater::DownloadFiles& f, Updater::BundleUpdateState s, const std::string& e) {
            printer.File(i, f, s, e);
        };
    }
    void OnPackagedFinished(bool packagedSuccess) {
        printer.Phase("packaged", packagedSuccess);
        // A failed packaged phase doesn't stop the run: the server phase still starts, and
        // OnServerFinished combines both results, so one failure is enough for exit code 1.
        success = packagedSuccess;
        if (serverUrl.empty()) {
            std::cout << "no content server: server phase skipped" << std::endl;
            done = true;
            return;
        }
        AssetsBundleManager::UpdateBundleFromWebService(
            OnFile(), nullptr, [this](bool serverSuccess) { OnServerFinished(serverSuccess); },
            [this](int i, Updater::DownloadFiles& f, float p) { printer.Progress(i, f, p); }, serverUrl);
    }
    void OnServerFinished(bool serverSuccess) {
        printer.Phase("server", serverSuccess);
        if (!serverSuccess)
            std::cout << "content server " << serverUrl << ": "
                      << AssetsBundleManager::Instance()->updater()->failure() << std::endl;
        success = success && serverSuccess;
        done = true;
    }
};

}  // namespace

int SyncCommand::Run(const SyncOptions& options) {
    engine::Paths::SetPersistentDataPath(options.dataDir);
    // Every bundle would fail on its own lines; one line says why before any is tried.
    if (std::string error; !engine::Paths::CheckPersistentDataPath(error)) {
        std::cerr << "zorbly-content: " << error << "\n";
        return 1;
    }
    engine::Paths::SetStreamingAssetsPath(options.packagedRoot ? std::filesystem::path(*options.packagedRoot)
                                                               : DefaultPackagedRoot());
    std::string error;  // the data folder's settings fall back to the defaults, they never fail
    // The settings must be current before the server URL is chosen below, because without --server
    // the URL is read from them.
    engine::Settings::SetCurrent(engine::Settings::FromArguments({}, error).value_or(engine::Settings()));

    engine::Engine engine;
    SyncRun run;
    run.serverUrl = options.serverUrl.value_or(engine::Settings::Current().ContentServerUrl());
    AssetsBundleManager::UpdateBundleFromStreamingAssets(
        run.OnFile(), nullptr, [&run](bool success) { run.OnPackagedFinished(success); });
    // Each turn advances the engine by a fixed 1/60 s however much real time has passed, and the 1
    // ms sleep keeps the wait from spinning. If the callbacks have already set done, no frame is
    // stepped.
    while (!run.done) {
        engine.Step(kFrameTime);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return run.success ? 0 : 1;
}
