#pragma once
// A short message to the player over everything, on every screen: a dark rounded strip with one
// line of text in the lower part of the screen that fades out after a few seconds. A newer message
// replaces the one shown. For things the player should know that only the log would say.
#include <string>

#include "engine/Component.h"

namespace sdk {

class ShortNotice : public engine::Component {
  public:
    static constexpr const char* kObjectName = "_ShortNotice_";
    static constexpr float kSeconds = 2.5f;  // of real time, the fade included
    static constexpr float kFadeSeconds = 0.4f;

    static void Show(const std::string& text);
    // The text on screen now, or empty.
    static std::string Shown();

    void Update() override;

  private:
    float shownFor_ = 0;
};

}  // namespace sdk
