#pragma once
// Marks the empty scene a covered scene change passes through. Loading it in single mode destroys
// the old scene's objects, and with them everything they alone held; on creation it also drops the
// cached assets nothing uses any more, before the next scene is built.
#include "engine/Component.h"

class LoadingBlankScene : public engine::Component {
  public:
    static constexpr const char* kSceneName = "LoadingBlankScene";

    void Awake() override;
};
