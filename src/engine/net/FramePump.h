#pragma once
// Has the running engine call a function once per frame, in the Update phase (before routines
// resume, so a routine awaiting the work sees it finished in the same frame). Services without a
// scene object of their own (the HTTP client, platform services) use it to advance their work.
#include <functional>
#include <string>

#include "engine/Object.h"

namespace engine {

class SceneObject;

class FramePump {
  public:
    FramePump(std::string hostName, std::function<void()> pump);
    // Removes the host object while the engine still runs.
    ~FramePump();
    FramePump(const FramePump&) = delete;
    FramePump& operator=(const FramePump&) = delete;

    // Makes sure the current engine, if there is one, calls the pump from now on. Cheap; call it
    // whenever work is started. A new engine (or a destroyed host) gets a new host object.
    void Attach();
    bool attached() const { return static_cast<bool>(host_); }

  private:
    std::string hostName_;
    std::function<void()> pump_;
    Ref<SceneObject> host_;
};

}  // namespace engine
