#pragma once
// The title screen of the first scene: tells the player what the start-up is doing and shows a
// progress bar while a bundle downloads from the content server.
#include <string>

#include "app/ApplicationScene.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
class UiImage;
class UiLabel;
}  // namespace engine

class TitleScreen : public engine::Component {
  public:
    engine::Ref<engine::UiLabel> mStatus;
    engine::Ref<engine::SceneObject> mProgressBar;
    engine::Ref<engine::UiImage> mProgressFill;

    void Update() override;

    // The status line for a start-up stage; `downloadProgress` is negative when nothing downloads.
    static std::string StatusText(ApplicationScene::StartupStage stage, float downloadProgress);

  private:
    // The fraction of the bundle download in flight, or -1.
    static float DownloadProgress();
};
