#include "board/Timer.h"

#include "engine/Time.h"

void Timer::StartToTick(OnTimeUpEvent timeUpCallBack, float delayTime) {
    durationTime = 0;
    DelayTime = delayTime;
    OnTimeUp = std::move(timeUpCallBack);
    IsStart = true;
    armedFrame_ = engine::Time::frameCount();
}

void Timer::Update() {
    if (!IsStart || armedFrame_ == engine::Time::frameCount()) return;
    durationTime += engine::Time::deltaTime();
    if (OnUpdate) {
        OnTimeUpEvent onUpdate = OnUpdate;  // the callback may replace itself
        onUpdate(this);
    }
    if (durationTime < DelayTime || !OnTimeUp) return;
    // Called through a copy: re-arming from inside replaces OnTimeUp while it runs.
    OnTimeUpEvent onTimeUp = OnTimeUp;
    onTimeUp(this);
    // After the callback, so a one-shot timer re-armed from inside its callback ends idle.
    durationTime = 0;
    if (!Repeate) IsStart = false;
}
