/*
 * Paces a loop against a steady clock, keeping the next deadline apart from the start of the last
 * frame, from which elapsed time is measured.
 */
#include "platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

FramePacer::FramePacer(int framesPerSecond) : nextFrame_(Clock::now()), lastFrame_(Clock::now()) {
    SetFrameRate(framesPerSecond);
}

void FramePacer::SetFrameRate(int framesPerSecond) {
    // Rates below 1 count as 1, which avoids dividing by zero; 50 gives 20 ms.
    frameLength_ = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1, framesPerSecond)));
}

float FramePacer::WaitForNextFrame() {
    // Advances from the previous deadline, not from now, so small oversleeps do not add up.
    nextFrame_ += frameLength_;
    Clock::time_point now = Clock::now();
    // After a stall, start counting afresh instead of racing to catch up.
    if (nextFrame_ < now) nextFrame_ = now;
    std::this_thread::sleep_until(nextFrame_);
    Clock::time_point frameStart = Clock::now();
    float elapsed = std::chrono::duration<float>(frameStart - lastFrame_).count();
    lastFrame_ = frameStart;
    return std::min(elapsed, 0.25f);
}

float FramePacer::Resume() {
    const Clock::time_point now = Clock::now();
    const float elapsed = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = nextFrame_ = now;
    return std::min(elapsed, 1.0f);
}

}  // namespace engine
