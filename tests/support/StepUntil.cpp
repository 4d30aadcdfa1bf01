/*
 * Alternates a condition check with one step and a short sleep, on the calling thread.
 */
#include "support/StepUntil.h"

#include <thread>

namespace testing_support {

bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Tested before the deadline, so a condition that already holds returns true without a step,
    // even with a zero limit.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testing_support
