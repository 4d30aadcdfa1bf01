/*
 * Polls the start-up stage on each update and mirrors it in the status label and the progress bar.
 * One progress value drives both, with -1 meaning that no download is running, so the text and the
 * bar cannot disagree.
 */
#include "app/TitleScreen.h"

#include <cmath>

#include "app/ApplicationScene.h"
#include "bundles/AssetsBundleManager.h"
#include "engine/SceneObject.h"
#include "engine/net/HttpRequest.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"

void TitleScreen::Update() {
    auto* app = dynamic_cast<ApplicationScene*>(WApplication::AppInstance());
    // Without a live root of this type the widgets keep what they last showed.
    if (!app) return;
    auto stage = app->startupStage();
    float progress = stage == ApplicationScene::StartupStage::CheckingServer ? DownloadProgress() : -1;
    if (mStatus) mStatus->text = StatusText(stage, progress);
    // Zero already counts as a download: the bar appears empty.
    if (mProgressBar) mProgressBar->SetActive(progress >= 0);
    if (mProgressFill && progress >= 0) mProgressFill->fillAmount = progress;
}

std::string TitleScreen::StatusText(ApplicationScene::StartupStage stage, float downloadProgress) {
    using Stage = ApplicationScene::StartupStage;
    switch (stage) {
        case Stage::CopyingPackaged:
            return "Unpacking the levels…";
        case Stage::CheckingServer:
            if (downloadProgress < 0) return "Looking for new levels…";
            // Rounds to the nearest whole percent: 0.456 gives "46%".
            return "Downloading new levels… " + std::to_string(std::lround(downloadProgress * 100)) + "%";
        case Stage::OpeningGame:
            break;
    }
    return "Ready!";
}

float TitleScreen::DownloadProgress() {
    AssetsBundleUpdater* updater = AssetsBundleManager::Instance()->updater();
    // The order matters, as each test guards the pointer used by the next.
    if (!updater || !updater->IsUpdating() || !updater->www || updater->www->isDone()) return -1;
    return updater->www->progress();
}
