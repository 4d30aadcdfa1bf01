#pragma once
// What a window reports while its events are polled; screen positions are already mapped from window
// pixels into the presented image (origin bottom-left, y up).
#include <string>

#include "engine/ui/InputEvents.h"

namespace engine {

class WindowEventSink {
  public:
    virtual ~WindowEventSink() = default;
    virtual void OnPointer(const PointerInput& input) = 0;
    virtual void OnKey(const KeyInput& input) = 0;
    virtual void OnText(const std::string& utf8) = 0;
    virtual void OnFocus(bool focused) = 0;
    virtual void OnMinimise(bool minimised) = 0;
    // The area the image is shown in changed; its aspect stays the window's configured one.
    virtual void OnViewResized(int width, int height) = 0;
    // The window lost its picture (uncovered) and shows it again at the next present.
    virtual void OnRepaint() {}
    virtual void OnQuit() = 0;
};

}  // namespace engine
