#pragma once
// A covered scene change: the loading scene is laid over the open one, its cover comes in, the
// open scene is replaced by an empty one, a pause follows, the target scene loads under the cover
// and the cover goes away. Requests made while a change runs are ignored.
#include <string>

#include "app/LoadingFade.h"
#include "engine/Component.h"
#include "engine/Object.h"

class LoadingScene : public engine::Component {
  public:
    static bool IsLoading;
    static float sLoadingWait;
    static std::string sCurScene;
    static std::string sNextScene;

    static constexpr const char* kKeptSoundKey = "Common:button";

    engine::Ref<LoadingFade> mLoadingFadeFunction;

    static void GotoScene(const std::string& toSceneKey, const std::string& loadingSceneName,
                          float loadingWait);
    // A video advertisement fits a change into "MainScene" from anywhere but the title and main page.
    static bool ShouldDisplayVideoAds();

    LoadingScene();
    void Awake() override;
    void Start() override;

    void LoadingBegin();
    void LoadingEnd();

  private:
    engine::Routine ChangeScene();
};
