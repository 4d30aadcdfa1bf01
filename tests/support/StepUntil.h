#pragma once
// Waiting on work that finishes on other threads (loopback servers, child processes, loader threads)
// while the test drives the frames: the limit is wall time, so a slow, busy machine only waits longer
// and a hang fails instead of blocking the run.
#include <chrono>
#include <functional>

namespace testing_support {

inline constexpr std::chrono::milliseconds kWaitLimit{10000};

// Calls `step` (one frame, one pump) until `done` holds, pausing a millisecond between steps so the
// other threads get the machine; false when `limit` passes first.
bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done,
               std::chrono::milliseconds limit = kWaitLimit);

}  // namespace testing_support
