#pragma once
// One still launch image over the world, matched to the screen's aspect ratio, kept across scene
// loads until it is hidden; it brings its own camera, quad and material. One at a time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
class Texture;
}  // namespace engine

class StaticSplash : public engine::Component {
  public:
    class LaunchImage {
      public:
        LaunchImage(std::string name, float w, float h) : Name(std::move(name)), Width(w), Height(h) {}
        std::string Name;
        float Width;
        float Height;
    };

    // The packaged folder of the shipped launch images, one file per entry of LaunchImages().
    static constexpr const char* kLaunchImageFolder = "LaunchImages";
    static constexpr const char* kObjectName = "__StaticSplash__";
    static constexpr const char* kQuadName = "__splashQuad";
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kArchiveReadSeconds = 3.0f;

    static engine::Ref<StaticSplash> sLastStaticSplash;
    static std::string sLastSplashPath;

    engine::Ref<engine::SceneObject> mSplashQuad;

    static const std::vector<LaunchImage>& LaunchImages();

    static void Show(const std::string& splashPath);
    static void Hide(float delayTime);

    // The launch image for a screen of width x height pixels.
    static const LaunchImage& ChooseLaunchImage(int width, int height);
    // The chosen image of the packaged area's `sLastSplashPath` folder, or none.
    static std::shared_ptr<engine::Texture> LoadLaunchImage();

    void Awake() override;

  private:
    void BuildQuad();
    void FadeOut(float delayTime);
};
