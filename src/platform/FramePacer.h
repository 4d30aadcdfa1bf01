#pragma once
// Keeps a loop at a target frame rate by sleeping out the rest of each frame.
#include <chrono>

namespace engine {

class FramePacer {
  public:
    explicit FramePacer(int framesPerSecond = 60);
    void SetFrameRate(int framesPerSecond);
    // Sleeps until the next frame is due and returns the seconds since the previous call (at most a
    // quarter second, so a stall does not make the game leap).
    float WaitForNextFrame();
    // After a wait of its own (for events): starts counting frames from now and returns the seconds since
    // the previous frame, so scheduled work comes due; at most a second.
    float Resume();

  private:
    using Clock = std::chrono::steady_clock;
    Clock::duration frameLength_;
    Clock::time_point nextFrame_;
    Clock::time_point lastFrame_;
};

}  // namespace engine
