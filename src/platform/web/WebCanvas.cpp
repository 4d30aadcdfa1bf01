/*
 * Collects browser input between frames and puts changed frames on the page. The C callbacks
 * translate each event and call a Queue method, which stores a closure in pending_; PollEvents
 * later runs the closures on the sink in arrival order. Pointer positions are converted when
 * queued, using the canvas's displayed size at that moment. Output goes the other way: Present
 * compares a frame with the copy in shown_ and uploads it only if it differs. The object registers
 * its own address with the browser, so it must stay in place until its destructor removes the
 * listeners.
 */
#include "platform/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

// Puts a frame's RGBA pixels on the page's canvas.
// clang-format off
EM_JS(void, zorbly_canvas_show, (const void* pixels, int width, int height), {
    const canvas = Module.canvas;
    if (!canvas) return;
    if (!Module.zorblyContext) Module.zorblyContext = canvas.getContext('2d', {alpha: false});
    if (canvas.width !== width || canvas.height !== height) {
        // Assigning either size clears a canvas, even with the same value, so it is done only on a
        // real change.
        canvas.width = width;
        canvas.height = height;
    }
    const data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    Module.zorblyContext.putImageData(new ImageData(data, width, height), 0, 0);
});
// clang-format on

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// Codes name the physical key, so the result does not depend on the keyboard layout. Letters and
// digits are computed by offset, "KeyC" being Key::A + 2, which requires Key to keep A to Z and
// Digit0 to Digit9 consecutive and in order.
Key KeyOfCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[5] - '0'));
    static const std::pair<std::string_view, Key> named[] = {{"ArrowLeft", Key::Left},
                                                             {"ArrowRight", Key::Right},
                                                             {"ArrowUp", Key::Up},
                                                             {"ArrowDown", Key::Down},
                                                             {"Escape", Key::Escape},
                                                             {"Enter", Key::Enter},
                                                             {"NumpadEnter", Key::Enter},
                                                             {"Backspace", Key::Backspace},
                                                             {"Delete", Key::Delete},
                                                             {"Tab", Key::Tab},
                                                             {"Space", Key::Space},
                                                             {"Home", Key::Home},
                                                             {"End", Key::End}};
    for (const auto& [name, key] : named)
        if (name == code) return key;
    // OnKey queues no key event for an unknown key and leaves it to the browser.
    return Key::Unknown;
}

// The browser numbers the buttons 0 left, 1 middle, 2 right; further buttons count as left.
PointerButton ButtonOf(unsigned short button) {
    switch (button) {
        case 1:
            return PointerButton::Middle;
        case 2:
            return PointerButton::Right;
        default:
            return PointerButton::Left;
    }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* canvas) {
    PointerPhase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PointerPhase::Down
                         : type == EMSCRIPTEN_EVENT_MOUSEUP ? PointerPhase::Up
                                                            : PointerPhase::Move;
    static_cast<WebCanvas*>(canvas)->QueuePointer(phase, kMousePointerId, static_cast<float>(event->targetX),
                                                  static_cast<float>(event->targetY),
                                                  ButtonOf(event->button));
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* userData) {
    auto* canvas = static_cast<WebCanvas*>(userData);
    const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that are down but did nothing; queuing them would repeat
        // their last phase.
        if (!touch.isChanged) continue;
        const PointerPhase phase = down ? PointerPhase::Down : up ? PointerPhase::Up : PointerPhase::Move;
        // A lifted finger passes false, which returns its number for this last event and frees it
        // in the same call.
        const int pointer = canvas->FingerPointerId(touch.identifier, !up);
        canvas->QueuePointer(phase, pointer, static_cast<float>(touch.targetX),
                             static_cast<float>(touch.targetY), PointerButton::Left);
    }
    return EM_TRUE;  // no scrolling, zooming or pull-to-refresh while playing
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* userData) {
    auto* canvas = static_cast<WebCanvas*>(userData);
    const Key key = KeyOfCode(event->code);
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (key != Key::Unknown) canvas->QueueKey(KeyInput{key, pressed, pressed && event->repeat});
    // One printable character (not a named key such as "Shift") is text.
    const bool printable =
        std::strlen(event->key) <= 4 && static_cast<unsigned char>(event->key[0]) >= ' ' &&
        (std::strlen(event->key) == 1 || static_cast<unsigned char>(event->key[0]) >= 0x80);
    // Text is judged by the key's UTF-8 bytes: "a" is one byte and "é" starts at 0x80 or above, so
    // both pass, while "F1" is two plain bytes and does not. Presses with Ctrl or Meta held are
    // shortcuts and give no text, though the key event above is still queued.
    if (pressed && printable && !event->ctrlKey && !event->metaKey) canvas->QueueText(event->key);
    return key != Key::Unknown;  // the arrows and space must not scroll the page
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* canvas) {
    static_cast<WebCanvas*>(canvas)->QueueVisibility(!event->hidden);
    return EM_FALSE;
}

}  // namespace

WebCanvas::WebCanvas(int width, int height) : width_(width), height_(height) {
    // This sets the pixel size of the drawing surface; the size on the page is set by CSS and may
    // differ, which is why QueuePointer rescales.
    emscripten_set_canvas_element_size(kCanvas, width, height);
    emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, OnTouch);
    // Keys are heard on the window because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
}

WebCanvas::~WebCanvas() {
    // Drops every listener set through the HTML5 event API, not only this canvas's, so no callback
    // can reach the destroyed object.
    emscripten_html5_remove_all_event_listeners();
}

void WebCanvas::PollEvents(WindowEventSink& sink) {
    // The list is taken out before delivery, so an event queued by the sink meanwhile waits for
    // the next poll instead of disturbing this loop.
    std::vector<Event> events = std::move(pending_);
    pending_.clear();
    for (const Event& event : events) event(sink);
}

bool WebCanvas::Present(const Image& frame) {
    if (frame.Empty()) return false;
    const size_t count = static_cast<size_t>(frame.Width()) * frame.Height();
    // A still picture costs one memory comparison here but saves the upload, and the false result
    // lets WebBackend slow down.
    if (shown_.size() == count && std::memcmp(shown_.data(), frame.Data(), count * sizeof(Pixel)) == 0)
        return false;
    shown_.assign(frame.Data(), frame.Data() + count);
    zorbly_canvas_show(frame.Data(), frame.Width(), frame.Height());
    return true;
}

void WebCanvas::QueuePointer(PointerPhase phase, int pointerId, float cssX, float cssY,
                             PointerButton button) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    // A canvas without a layout has no displayed size; the event is dropped rather than divided by
    // zero.
    if (cssWidth <= 0 || cssHeight <= 0) return;
    PointerInput input;
    input.phase = phase;
    input.pointerId = pointerId;
    input.button = button;
    // Scales CSS pixels to frame pixels and flips y to count from the bottom: on a 540 x 960
    // canvas displayed at 270 x 480, the point (135, 120) becomes (270, 960 - 240) = (270, 720).
    input.position = Vec2{static_cast<float>(cssX * width_ / cssWidth),
                          static_cast<float>(height_ - cssY * height_ / cssHeight)};
    pending_.push_back([input](WindowEventSink& sink) { sink.OnPointer(input); });
}

void WebCanvas::QueueKey(const KeyInput& input) {
    pending_.push_back([input](WindowEventSink& sink) { sink.OnKey(input); });
}

void WebCanvas::QueueText(std::string utf8) {
    pending_.push_back([text = std::move(utf8)](WindowEventSink& sink) { sink.OnText(text); });
}

void WebCanvas::QueueVisibility(bool visible) {
    pending_.push_back([visible](WindowEventSink& sink) {
        sink.OnFocus(visible);
        sink.OnMinimise(!visible);
    });
}

// Hands out the lowest number not in use: with fingers 0 and 1 down, lifting 0 lets the next touch
// be 0 again while the other stays 1.
int WebCanvas::FingerPointerId(long touchId, bool pressed) {
    auto found = fingers_.find(touchId);
    if (found != fingers_.end()) {
        const int finger = found->second;
        if (!pressed) fingers_.erase(found);
        return finger;
    }
    int finger = 0;
    auto taken = [&] {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const auto& entry) { return entry.second == finger; });
    };
    while (taken()) ++finger;
    // A release of an unknown touch gets a number but is not stored, or that number would stay
    // taken.
    if (pressed) fingers_[touchId] = finger;
    return finger;
}

}  // namespace engine
