#pragma once
// Runs the routines started on components: resumes each one whose wait is over in the routines step
// and ends routines with their component.
#include <cstdint>
#include <vector>

#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class Component;

class RoutineRunner {
  public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(Component& owner, RoutineHandle handle);
    void StopAll(Component& owner);
    void ResumeDue();
    // A condition cannot say when it will hold: while nothing else needs frames, it is tested this often.
    static constexpr double kConditionPollSeconds = 0.05;

    // Real seconds until a routine may resume: 0 for one waiting for the next frame, at most
    // kConditionPollSeconds for one waiting for a condition, infinity when none waits.
    double SecondsUntilDue(const Clock& clock) const;

  private:
    struct Entry {
        uint64_t id = 0;
        Component* owner = nullptr;  // nullptr once stopped
        Routine::Handle top;         // nullptr once finished
        bool running = false;
        bool stopRequested = false;
    };
    void Run(size_t index, Routine::Handle innermost);
    void StopEntry(size_t index);
    void Finish(size_t index);

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    bool holes_ = false;
};

}  // namespace engine
