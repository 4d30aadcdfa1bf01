/*
 * Drives a scene change as a chain in which each step starts the next: GotoScene records the
 * target and loads the loading scene, Start brings the cover in, LoadingBegin starts the
 * ChangeScene routine, and LoadingEnd clears up. The static fields carry the request from the
 * caller to the component in the loading scene and outlive it. LoadingEnd must be reached with or
 * without a cover, since it clears IsLoading.
 */
#include "app/LoadingScene.h"

#include "app/LoadingBlankScene.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "sound/Common.h"

bool LoadingScene::IsLoading = false;
float LoadingScene::sLoadingWait = 1.0f;
std::string LoadingScene::sCurScene = "TitleVideo";
std::string LoadingScene::sNextScene;

void LoadingScene::GotoScene(const std::string& toSceneKey, const std::string& loadingSceneName,
                             float loadingWait) {
    if (IsLoading) return;
    sLoadingWait = loadingWait;
    sNextScene = toSceneKey;
    IsLoading = true;
    // An unknown loading scene (reported by the loader) must not block every later change.
    if (!engine::SceneManager::LoadSceneAsync(loadingSceneName, engine::LoadMode::Additive))
        IsLoading = false;
}

bool LoadingScene::ShouldDisplayVideoAds() {
    // sCurScene names the old scene until LoadingEnd, so during a change this compares where it
    // came from with where it goes: MainScene to MainScene gives true, TitleVideo to MainScene
    // false.
    return sNextScene == "MainScene" && sCurScene != "TitleVideo" && sCurScene != "MainPage";
}

LoadingScene::LoadingScene() {
    RegisterMethod("LoadingEnd", &LoadingScene::LoadingEnd);
}

void LoadingScene::Awake() {
    mLoadingFadeFunction = sceneObject()->GetComponent<LoadingFade>();
    if (mLoadingFadeFunction)
        mLoadingFadeFunction->Init();
    else
        engine::Log::Error("需要在此处挂上 LoadingFade 接口来实现切场景动画!");
}

void LoadingScene::Start() {
    Common::StopSoundEffectExcept(kKeptSoundKey);
    // The single-mode load of the blank scene would otherwise destroy this object and the routine
    // running on it.
    sceneObject()->KeepAcrossScenes();
    // Without a cover the change still runs, only unseen.
    if (!mLoadingFadeFunction) {
        LoadingBegin();
        return;
    }
    engine::Ref<LoadingScene> self(this);
    mLoadingFadeFunction->FadeIn([self] {
        if (self) self->LoadingBegin();
    });
}

void LoadingScene::LoadingBegin() {
    StartRoutine(ChangeScene());
}

engine::Routine LoadingScene::ChangeScene() {
    auto blank = engine::SceneManager::LoadSceneAsync(LoadingBlankScene::kSceneName);
    if (blank) co_await blank;
    co_await engine::Seconds{sLoadingWait};
    auto next = engine::SceneManager::LoadSceneAsync(sNextScene);
    if (next) co_await next;
    if (!mLoadingFadeFunction) {
        InvokeLater("LoadingEnd", 0);  // not from inside this routine: the end destroys its object
        co_return;
    }
    engine::Ref<LoadingScene> self(this);
    mLoadingFadeFunction->FadeOut([self] {
        if (self) self->LoadingEnd();
    });
}

void LoadingScene::LoadingEnd() {
    IsLoading = false;
    engine::Object::DestroyNow(sceneObject());
    // The object is destroyed by now, so only static fields may be touched here.
    sCurScene = sNextScene;
}
