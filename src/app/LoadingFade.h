#pragma once
// The cover of a covered scene change: brought in before the old scene goes, taken away once the
// new one is loaded. FadeIn calls back once the screen is fully covered, FadeOut once it is clear.
#include "engine/Component.h"
#include "ui/core/Delegates.h"

class LoadingFade : public engine::Component {
  public:
    virtual void Init() = 0;
    virtual void FadeIn(ED_Void callback) = 0;
    virtual void FadeOut(ED_Void callback) = 0;
};
