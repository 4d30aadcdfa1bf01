#pragma once
// The page's canvas as the game window: shows finished frames (the page letterboxes the canvas to the
// frame's aspect) and turns mouse, touch, keyboard and page-visibility events into the same window
// events the desktop window reports. Browser events arrive between frames; they are held and
// delivered when the frame loop polls.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "platform/WindowEventSink.h"

namespace engine {

class WebCanvas {
  public:
    // Listens on the page's "#canvas" element; frames are `width` x `height` pixels.
    WebCanvas(int width, int height);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    void PollEvents(WindowEventSink& sink);
    // Shows `frame`; false (and nothing shown again) when it equals the frame shown last.
    bool Present(const Image& frame);
    bool HasPendingEvents() const { return !pending_.empty(); }

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Browser callbacks (public for the C callbacks of the page's event API).
    void QueuePointer(PointerPhase phase, int pointerId, float cssX, float cssY, PointerButton button);
    void QueueKey(const KeyInput& input);
    void QueueText(std::string utf8);
    void QueueVisibility(bool visible);
    // Touch identifiers of the page map to small finger numbers while the finger is down.
    int FingerPointerId(long touchId, bool pressed);

  private:
    using Event = std::function<void(WindowEventSink&)>;

    int width_;
    int height_;
    std::vector<Event> pending_;
    std::vector<Pixel> shown_;
    std::map<long, int> fingers_;
};

}  // namespace engine
