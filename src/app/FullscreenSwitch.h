#pragma once
// F11 and Alt+Enter switch between the window and the full display on every screen; the choice is
// kept in the preference "Fullscreen" (1 = full display) and applied at the next start.
#include "engine/Component.h"

class FullscreenSwitch : public engine::Component {
  public:
    static constexpr const char* kObjectName = "_FullscreenSwitch_";
    static constexpr const char* kPreferenceKey = "Fullscreen";

    // Puts one on an object of its own that survives scene loads and applies the stored choice.
    static FullscreenSwitch* Create();

    void Update() override;
    static void Toggle();
};
