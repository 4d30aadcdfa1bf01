/*
 * Moves one tween's play head through its delay and loops and turns each position into an eased
 * point for the subclass to show. Advance tries the short step in StepWithinLoop and falls back on
 * GoTo, which also starts the tween, crosses loops, fires callbacks and finishes it. elapsed_
 * includes the delay, so a position within the loops is elapsed_ less the delay. ToPlain copies a
 * running tween's state out for the system to step, and TakePlayHead must bring the play head back
 * before the tween is used again.
 */
#include "tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "tween/PlainTween.h"

namespace tween {

int Tween::LoopCount() const {
    // An endless tween of no length would loop forever within one frame: it plays once.
    if (settings.loops < 0) return settings.duration > 0 ? -1 : 1;
    return std::max(settings.loops, 1);
}

float Tween::Span() const {
    int loops = LoopCount();
    return settings.delay + settings.duration * static_cast<float>(loops < 0 ? 1 : loops);
}

inline Tween::Place Tween::Locate(float position) const {
    int loops = LoopCount();
    float length = settings.duration;
    // The exact end belongs to the last loop: with 3 loops of 0.5 s, position 1.5 gives loop 2 at
    // fraction 1, not loop 3 at 0. LoopCount is never -1 for a zero length, so PointInLoops is not
    // reached with one to divide by.
    if (loops > 0 && (length <= 0 || position >= length * static_cast<float>(loops)))
        return {loops - 1, 1.0f, loops, true};
    LoopPoint point = PointInLoops(position, length);
    return {point.index, point.fraction, point.index, false};
}

inline bool Tween::TargetGone() {
    if (const engine::ObjectLife* life = settings.targetLife.get()) {
        const uint64_t ended = engine::ObjectLife::EndedCount();
        // While the same life is bound and no life has ended since the last look, the alive flag
        // need not be read again.
        if (life != lifeSeen_ || ended != lifeSeenAt_) {
            if (!life->alive) return true;
            lifeSeen_ = life;
            lifeSeenAt_ = ended;
        }
    }
    return settings.extras && settings.extras->isTargetAlive && !settings.extras->isTargetAlive();
}

inline void Tween::RenderLoop(int loopIndex, float fraction, bool fireCallbacks) {
    float input = EaseInput(settings.loopType == LoopType::Yoyo, {loopIndex, fraction});
    Render(settings.ease(input, settings.overshoot), loopIndex, fireCallbacks);
}

inline bool Tween::StepWithinLoop(float elapsed) {
    if (!started_ || settings.extras || TargetGone()) return false;
    float position = elapsed - settings.delay;
    float length = settings.duration;
    int loops = LoopCount();
    if (position < 0 || length <= 0 || (loops > 0 && position >= length * static_cast<float>(loops)))
        return false;
    // The same arithmetic as Locate, so both paths show the same point.
    LoopPoint point = PointInLoops(position, length);
    // Leaving the loop in either direction needs GoTo, which keeps the count of completed loops.
    if (point.index != completedLoops_) return false;
    elapsed_ = elapsed;
    RenderLoop(point.index, point.fraction, true);
    return true;
}

void Tween::Advance(float dt) {
    if (paused || IsDone()) return;
    // The time scale applies to the delay too: at scale 2 a delay of 1 s passes in 0.5 s.
    float elapsed = elapsed_ + dt * settings.timeScale;
    if (!StepWithinLoop(elapsed)) GoTo(elapsed, true);
}

inline bool Tween::StopIfTargetGone() {
    if (!killed_ && TargetGone()) killed_ = true;
    return killed_;
}

void Tween::GoTo(float elapsed, bool fireCallbacks) {
    if (StopIfTargetGone()) return;
    elapsed_ = elapsed;
    float position = elapsed - settings.delay;
    if (!started_) {
        if (position < 0) return;
        started_ = true;
        Startup();
        if (fireCallbacks) Fire(&TweenExtras::onStart);
        if (killed_) return;
    }
    Place place = Locate(std::max(position, 0.0f));
    // Moving back lowers the count, so loops that are played again report their ends again.
    completedLoops_ = std::min(completedLoops_, place.completedLoops);
    finished_ = finished_ && place.done;
    if (!fireCallbacks) {
        completedLoops_ = place.completedLoops;
        finished_ = place.done;
        RenderLoop(place.loopIndex, place.fraction, false);
        return;
    }
    // Show the end of every loop crossed on the way so that step callbacks see a finished loop.
    int lastCrossed = place.done ? place.completedLoops - 1 : place.completedLoops;
    // With 3 loops of 1 s, a jump from position 0.5 to 3.2 shows the ends of loops 0 and 1 here;
    // loop 2 is shown below and reports its end after onUpdate.
    while (completedLoops_ < lastCrossed) {
        RenderLoop(completedLoops_, 1.0f, true);
        ++completedLoops_;
        Fire(&TweenExtras::onStepComplete);
        if (killed_) return;
    }
    RenderLoop(place.loopIndex, place.fraction, true);
    Fire(&TweenExtras::onUpdate);
    if (killed_ || !place.done || finished_) return;
    // Set before the callbacks, so that a Complete called from one of them returns at once.
    finished_ = true;
    completedLoops_ = place.completedLoops;
    Fire(&TweenExtras::onStepComplete);
    if (!killed_) Fire(&TweenExtras::onComplete);
}

void Tween::Complete() {
    if (IsDone()) return;
    if (settings.loops < 0) {
        float position = std::max(elapsed_ - settings.delay, 0.0f);
        // An endless tween 2.5 s into loops of 1 s is in loop 2, so it becomes a tween of 3 loops.
        settings.loops = Locate(position).loopIndex + 1;
    }
    GoTo(settings.delay + settings.duration * static_cast<float>(LoopCount()), true);
}

bool Tween::ToPlain(PlainTween& plain) const {
    const engine::ObjectLife* life = settings.targetLife.get();
    // The duration must be positive because TakePlayHead later divides by it.
    if (!started_ || IsDone() || paused || settings.extras || settings.duration <= 0 ||
        (life && !life->alive))
        return false;
    if (!DescribeTarget(plain)) return false;
    plain.life = life;
    plain.ease = settings.ease.ease();
    plain.elapsed = elapsed_;
    plain.delay = settings.delay;
    plain.duration = settings.duration;
    plain.timeScale = settings.timeScale;
    plain.overshoot = settings.overshoot;
    plain.loops = LoopCount();
    plain.loopType = settings.loopType;
    plain.unscaled = settings.unscaled;
    return true;
}

void Tween::TakePlayHead(float elapsed) {
    elapsed_ = elapsed;
    // While plain the tween is within its loops (or before its start, which counts as loop 0), so the
    // loops it completed follow from the play head as the full step counts them.
    completedLoops_ = PointInLoops(std::max(elapsed - settings.delay, 0.0f), settings.duration).index;
}

void Tween::Restart() {
    if (StopIfTargetGone()) return;
    // Before Startup no start value has been captured, so there is nothing to show. started_ stays
    // set, so playing again neither captures the start anew nor fires onStart.
    if (started_) RenderLoop(0, 0.0f, false);
    elapsed_ = 0;
    completedLoops_ = 0;
    finished_ = false;
    paused = false;
}

}  // namespace tween
