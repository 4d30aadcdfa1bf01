#include "app/GameSession.h"

#include <limits>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/FullscreenSwitch.h"
#include "app/PlatformNotifications.h"
#include "bundles/AssetsBundleManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/data/Settings.h"
#include "engine/ui/UiCanvasRenderer.h"
#include "engine/world/FrameRenderer.h"
#include "ui/SettingAsset.h"
#include "ui/SettingReader.h"

namespace {

std::atomic<bool> stopRequested{false};

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : exe.parent_path();
}

bool HasArgument(const std::vector<std::string>& arguments, const char* name) {
    return std::find(arguments.begin(), arguments.end(), name) != arguments.end();
}

// The language of the settings stands in for the packaged language asset, so a player or a tester picks
// it in settings.json; an unknown name keeps the packaged one.
void ApplyLanguageSetting() {
    const std::string& name = engine::Settings::Current().Language();
    std::optional<SystemLanguage> language = SystemLanguageFromName(name);
    if (!language) {
        engine::Log::Warning("unknown language \"" + name + "\" in the settings; the packaged one is used");
        return;
    }
    auto asset = std::make_shared<SettingAsset>();
    asset->Language = *language;
    engine::Resources::RegisterAsset<SettingAsset>(SettingReader::kAssetName, asset);
}

}  // namespace

bool GameSession::Prepare(const ProgramOptions& options, std::string& error) {
    engine::Log::SetPrintLevel(options.logLevel);
    ApplyFolders(options);
    // Checked once here: a folder that cannot be written would lose every solved level silently.
    if (!engine::Paths::CheckPersistentDataPath(error)) return false;
    std::optional<engine::Settings> settings = engine::Settings::FromArguments(options.arguments, error);
    if (!settings) return false;
    engine::Settings::SetCurrent(std::move(*settings));
    return true;
}

GameSession::GameSession(const ProgramOptions& options, std::optional<PlayScript> script,
                         const SceneRegistration& registerScenes) {
    engine::Prefs::Store();  // the progress file is read now, not in the middle of a frame
    engine::Resources::SetRoot(engine::Paths::ResourcesRoot());
    ApplyLanguageSetting();
    if (options.headless) engine::Screen::SetResolution(kHeadlessWidth, kHeadlessHeight);
    frames_ = std::make_unique<engine::FrameRenderer>();
    engine::UiCanvasRenderer::AttachTo(*frames_);
    if (script) runner_.emplace(std::move(*script));
    PlatformNotifications::Create();
    FullscreenSwitch::Create();
    registerScenes();
}

GameSession::~GameSession() {
    engine::Prefs::Close();
}

void GameSession::ApplyFolders(const ProgramOptions& options) {
    engine::Paths::ApplyArguments(options.arguments);
    // Art and sound are generated beside the program, in the build tree and the installed tree alike.
    if (!HasArgument(options.arguments, "--resources"))
        engine::Paths::SetResourcesRoot(ExecutableFolder() / "Resources");
}

bool GameSession::Open(const std::string& firstScene, std::string& error, bool afterPackagedCopy) {
    if (!engine::SceneManager::IsRegistered(firstScene)) {
        error = "the scene \"" + firstScene + "\" is not part of this build";
        return false;
    }
    if (afterPackagedCopy) {
        AssetsBundleManager::UpdateBundleFromStreamingAssets(
            nullptr, nullptr, [firstScene](bool) { engine::SceneManager::LoadScene(firstScene); });
        return true;
    }
    // Focus is handed over once the first scene is there, so its root sees the first gain.
    engine_.SetFocus(false);
    engine::SceneManager::LoadScene(firstScene);
    engine_.SetFocus(true);
    return true;
}

bool GameSession::BeforeFrame() {
    if (stopRequested || engine_.quitRequested()) return false;
    if (!runner_) return true;
    switch (runner_->BeforeFrame()) {
        case PlayScriptRunner::Status::Running:
            return true;
        case PlayScriptRunner::Status::Failed:
            failure_ = runner_->failure();
            break;
        case PlayScriptRunner::Status::Finished:
            break;
    }
    return false;
}

double GameSession::SecondsUntilScriptStep() const {
    return runner_ ? runner_->SecondsUntilNextStep() : std::numeric_limits<double>::infinity();
}

int GameSession::RunHeadless() {
    while (BeforeFrame()) engine_.Step(kHeadlessFrameTime);
    return exitCode();
}

void GameSession::EndProcess(int exitCode) {
    engine::Prefs::Close();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void GameSession::RequestStop() {
    stopRequested = true;
}
