#include "engine/ui/PrimaryPointer.h"

namespace engine {

void PrimaryPointer::Feed(const PointerInput& input) {
    bool isMouse = input.pointerId == kMousePointerId;
    if (input.pointerId != pointerId_) {
        // While one is held nobody takes over; a finger takes over only by touching down.
        if (held_ || (!isMouse && input.phase != PointerPhase::Down)) return;
        pointerId_ = input.pointerId;
    }
    position_ = input.position;
    bool primaryButton = !isMouse || input.button == PointerButton::Left;
    if (!primaryButton) return;
    if (input.phase == PointerPhase::Down) held_ = true;
    if (input.phase == PointerPhase::Up) held_ = false;
}

}  // namespace engine
