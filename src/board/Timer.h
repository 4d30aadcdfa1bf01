#pragma once
// Calls one callback once a delay of scaled game time has passed (again and again with Repeate).
// Owners add it at run time and cancel it by setting IsStart to false.
#include <functional>

#include "engine/Component.h"

class Timer;
using OnTimeUpEvent = std::function<void(Timer*)>;

class Timer : public engine::Component {
  public:
    OnTimeUpEvent OnTimeUp;
    float durationTime = 0;  // seconds since the last start or the last firing
    OnTimeUpEvent OnUpdate;  // every running frame, before the delay test
    float DelayTime = 0;
    bool Repeate = false;
    bool IsStart = false;

    // (Re)starts from zero, counting from the next frame; a pending callback is dropped without
    // being called.
    void StartToTick(OnTimeUpEvent timeUpCallBack, float delayTime);
    float GetDurationTime() const { return durationTime; }

    void Update() override;

  private:
    // The frame StartToTick ran in: a timer armed during a frame (from input, another component)
    // starts counting on the next one, as one armed between frames does.
    int armedFrame_ = -1;
};
