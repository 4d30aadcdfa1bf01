#pragma once
// One named state of a LiteSM, with optional enter, update and exit callbacks.
#include <string>

#include "ui/core/Delegates.h"

class LiteSM;

class LiteState {
  public:
    virtual ~LiteState() = default;

    std::string Name = "None";
    // The state that was current when this one was entered, or "None".
    std::string LastState = "None";
    float TickTime = 0;  // seconds since it was last entered
    int LoopTimes = 0;   // updates since it was last entered
    LiteSM* Performer = nullptr;

    ED_1Param<LiteState&> OnEnter;
    ED_1Param<LiteState&> OnUpdate;
    ED_1Param<LiteState&> OnExit;

    virtual void OnNotifyUpdate();
    virtual void OnNotifyEnter();
    virtual void OnNotifyExit();
};
