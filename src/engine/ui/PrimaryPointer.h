#pragma once
// The one pointer that game code reads as "the pointer": the mouse with its left button, or a finger
// that touches down while nothing is held. It stays the primary one until another takes over.
#include "engine/Math.h"
#include "engine/ui/InputEvents.h"

namespace engine {

class PrimaryPointer {
  public:
    // Follows one delivered pointer input.
    void Feed(const PointerInput& input);

    bool held() const { return held_; }
    // Where the primary pointer was last seen, in screen pixels.
    Vec2 position() const { return position_; }

  private:
    int pointerId_ = kMousePointerId;
    bool held_ = false;
    Vec2 position_;
};

}  // namespace engine
