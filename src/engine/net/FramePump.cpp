/*
 * Connects a stored function to the engine's frame updates through a component on a host object
 * that is kept across scenes.
 */
#include "engine/net/FramePump.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {

class PumpComponent : public Component {
  public:
    explicit PumpComponent(std::function<void()>* pump) : pump_(pump) {}
    void Update() override { (*pump_)(); }

  private:
    std::function<void()>* pump_;
};

}  // namespace

FramePump::FramePump(std::string hostName, std::function<void()> pump)
    : hostName_(std::move(hostName)), pump_(std::move(pump)) {}

FramePump::~FramePump() {
    if (host_) Object::DestroyNow(host_.get());
}

void FramePump::Attach() {
    if (host_ || !Engine::Exists()) return;
    SceneObject* host = SceneObject::Create(hostName_);
    // The component holds the address of pump_, not a copy, which is why the destructor above
    // destroys the host first.
    host->AddComponent<PumpComponent>(&pump_);
    host->KeepAcrossScenes();
    host_ = host;
}

}  // namespace engine
