#pragma once
// The platform side of the background and foreground notifications: when the window is minimised
// or restored (the engine pauses or resumes), it calls them by name on the application's root object.
#include "engine/Component.h"

class PlatformNotifications : public engine::Component {
  public:
    static constexpr const char* kObjectName = "_PlatformNotifications_";

    // Puts one on an object of its own that survives scene loads.
    static PlatformNotifications* Create();

    void OnApplicationPause(bool paused) override;
};
