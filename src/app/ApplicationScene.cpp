/*
 * Runs the game's startup as a chain of callbacks and reports play sessions to the server. Waking
 * starts a bundle copy from the app's own assets; its end starts the comparison with the web
 * server, and the end of that prepares levels and script overrides, then schedules the first
 * scene. Separately, gaining focus reports a login and losing it a logout, linked by the stored
 * login time.
 */
#include "app/ApplicationScene.h"

#include "app/HotfixManager.h"
#include "board/BoardLevelFiles.h"
#include "bundles/AssetsBundleManager.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/data/DeviceIdentifier.h"
#include "engine/data/Settings.h"
#include "engine/ui/UiEventSystem.h"
#include "services/GUserDto.h"
#include "services/GameProgressData.h"
#include "services/ZrNetworkTool.h"
#include "sound/WJSound2D.h"
#include "tween/Tweens.h"

std::string ApplicationScene::GAMELEVEL_URL() {
    return engine::Settings::Current().ContentServerUrl();
}

ApplicationScene::ApplicationScene() {
    // Must be the same string that OnServerUpdateFinished passes to InvokeLater, which names the
    // method by text.
    RegisterMethod("LoadFirstScene", &ApplicationScene::LoadFirstScene);
}

ApplicationScene::~ApplicationScene() = default;

void ApplicationScene::SuperOnAwake() {
    WApplication::SuperOnAwake();
    engine::Screen::SetKeepAwake(true);
    engine::UiEventSystem::Current().multiTouchEnabled = false;
    // Sets the audio path prefix, so it has to come before the title sound is played.
    Initialize();
    WJSound2D::PlayEffect("titlesound", false, 1.0f, 0.0f);
    engine::Log::Info("开始拷贝StreamingAssets到本地");
    // The callback tests this reference before using it, because the copy may end after the
    // component is gone.
    engine::Ref<ApplicationScene> self(this);
    AssetsBundleManager::UpdateBundleFromStreamingAssets(nullptr, nullptr, [self](bool success) {
        if (self) self->OnLocalCopyFinished(success);
    });
}

void ApplicationScene::Initialize() {
    WJSound2D::audioClipPathPrefix = "Audio/";
}

// The result is ignored: a failed copy still goes on to the server check.
void ApplicationScene::OnLocalCopyFinished(bool) {
    engine::Log::Info("开始拷贝StreamingAssets到本地完成，并开始对比服务器的版本信息");
    // Set before the request starts; if the callback ran at once, setting it afterwards would
    // overwrite OpeningGame.
    mStage = StartupStage::CheckingServer;
    engine::Ref<ApplicationScene> self(this);
    AssetsBundleManager::UpdateBundleFromWebService(
        nullptr, nullptr,
        [self](bool success) {
            if (self) self->OnServerUpdateFinished(success);
        },
        nullptr, GAMELEVEL_URL());
}

// Runs whether or not the update succeeded, so startup also continues when the server gives
// nothing. Levels and overrides are handled before the first scene is scheduled.
void ApplicationScene::OnServerUpdateFinished(bool) {
    mStage = StartupStage::OpeningGame;
    LoadLevelConfig();
    InstallScriptOverrides();
    engine::Log::Info("更新成功");
    InvokeLater("LoadFirstScene", SPLASH_WAIT_TIME);
}

void ApplicationScene::InstallScriptOverrides() {
    sceneObject()->AddComponent<HotfixManager>()->FixMethod();
}

void ApplicationScene::LoadFirstScene() {
    engine::Log::Info(std::string("Goto:") + Game_SCENE_NAME);
    engine::SceneManager::LoadScene(Game_SCENE_NAME);
}

// Does nothing when no object has that name. X and z scale to 1 and only y takes the given value;
// OutBack overshoots the target slightly before settling.
void ApplicationScene::ShowPemmogame(const std::string& icon, float scaleY) {
    engine::SceneObject* object = engine::SceneObject::Find(icon);
    if (!object) return;
    tween::Tweens::LocalScale(object->transform(), engine::Vec3{1, scaleY, 1}, 0.6f)
        .SetEase(tween::Ease::OutBack);
}

void ApplicationScene::ApplicationDidEnterBackground() {
    WApplication::ApplicationDidEnterBackground();
    engine::Log::Info("ApplicationDidEnterBackground");
}

void ApplicationScene::ApplicationWillEnterForeground() {
    WApplication::ApplicationWillEnterForeground();
    engine::Log::Info("ApplicationWillEnterForeground");
}

void ApplicationScene::OnApplicationFocus(bool focus) {
    if (focus)
        ReportLogin();
    else
        ReportLogout();
}

void ApplicationScene::ReportLogin() {
    // Each focus gain restarts the session time that ReportLogout measures.
    mLoginTime = mWallClock();
    GUserLoginInput message;
    message.UserId = GameProgressData::Instance().GetUserID();
    message.EquipmentNo = engine::DeviceIdentifier::Get();
    engine::Log::Info(message.UserId);
    ZrNetworkTool::Instance()->SendMessageToServer(ZrNetworkTool::ServerUrl(ZrNetworkTool::SERVER_URL_Login),
                                                   message);
}

void ApplicationScene::ReportLogout() {
    GUserLogoutInput message;
    message.UserId = GameProgressData::Instance().GetUserID();
    // Without an earlier login there is no start time, so OnlineTime keeps its default.
    if (mLoginTime) {
        // The cast drops fractions: 90.9 seconds online is sent as 90.
        auto online = std::chrono::duration_cast<std::chrono::seconds>(mWallClock() - *mLoginTime);
        message.OnlineTime = static_cast<int>(online.count());
    }
    engine::Log::Info(message.UserId);
    ZrNetworkTool::Instance()->SendMessageToServer(ZrNetworkTool::ServerUrl(ZrNetworkTool::SERVER_URL_Logout),
                                                   message);
}
