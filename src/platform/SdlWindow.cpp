#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "engine/Log.h"
#include "platform/Letterbox.h"

namespace engine {
namespace {

Key KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    }
    switch (code) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_F11:
            return Key::F11;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Ctrl;
        case SDLK_LALT:
        case SDLK_RALT:
            return Key::Alt;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        default:
            return Key::Unknown;
    }
}

PointerButton ButtonFromSdl(Uint8 button) {
    if (button == SDL_BUTTON_RIGHT) return PointerButton::Right;
    if (button == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
    return PointerButton::Left;
}

struct RowSpan {
    int first = 0, count = 0;
};

// The rows from the first to the last that differ between the two frames; all of them when the sizes differ.
RowSpan ChangedRows(const Image& before, const Image& after) {
    if (before.Width() != after.Width() || before.Height() != after.Height()) return {0, after.Height()};
    const size_t rowBytes = static_cast<size_t>(after.Width()) * sizeof(Pixel);
    auto same = [&](int y) { return std::memcmp(before.Row(y), after.Row(y), rowBytes) == 0; };
    int first = 0, last = after.Height() - 1;
    while (first <= last && same(first)) ++first;
    while (last > first && same(last)) --last;
    return {first, last - first + 1};
}

// Converts `rows` of `frame` into the window's pixels, the frame's top-left at the view's.
void ConvertRows(const Image& frame, RowSpan rows, SDL_Surface* surface, RectI view) {
    auto* target = static_cast<uint8_t*>(surface->pixels) +
                   static_cast<ptrdiff_t>(view.y + rows.first) * surface->pitch +
                   static_cast<ptrdiff_t>(view.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(frame.Width(), rows.count, SDL_PIXELFORMAT_RGBA32, frame.Row(rows.first),
                      frame.Width() * static_cast<int>(sizeof(Pixel)), surface->format->format, target,
                      surface->pitch);
}

// Scales `frame` into `view` of the window's pixels, filtered where the window's format allows it.
void StretchInto(const Image& frame, SDL_Surface* surface, RectI view) {
    SDL_Surface* converted =
        SDL_CreateRGBSurfaceWithFormat(0, frame.Width(), frame.Height(), 32, surface->format->format);
    SDL_Rect destination{view.x, view.y, view.w, view.h};
    if (converted != nullptr) {
        ConvertRows(frame, {0, frame.Height()}, converted, {0, 0, frame.Width(), frame.Height()});
        const bool filtered = SDL_SoftStretchLinear(converted, nullptr, surface, &destination) == 0;
        if (!filtered) SDL_BlitScaled(converted, nullptr, surface, &destination);
        SDL_FreeSurface(converted);
    }
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Unless the user named a driver, only drivers that show something on a screen are tried: SDL would
// otherwise fall back to its invisible offscreen driver and the game would run unseen. Wayland is
// tried only with a compositor named, so its library does not complain on a machine without one.
std::string VisibleVideoDrivers() {
    std::string drivers;
    if (IsSet("WAYLAND_DISPLAY")) drivers += "wayland,";
    if (IsSet("DISPLAY")) drivers += "x11,";
    return drivers + "KMSDRM";
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options)
    : options_(options), windowedWidth_(options.width), windowedHeight_(options.height) {}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow(options));
    if (!window->Create(error)) return nullptr;
    return window;
}

bool SdlWindow::Create(std::string& error) {
    if (!IsSet("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, VisibleVideoDrivers().c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const bool displayNamed = IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER");
        const std::string reason =
            displayNamed ? SDL_GetError() : "neither DISPLAY nor WAYLAND_DISPLAY is set";
        error = "cannot open the game window: no display available (" + reason +
                "); set DISPLAY or run with --headless";
        return false;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Frames arrive drawn at the view's size, so presenting is a conversion of the changed rows into the
    // window's pixels. X keeps those in shared memory and shows only the rectangles named; a GL texture
    // in between would send the whole window each time (and under a software GL keep a thread per core
    // busy). Drivers without pixels of their own get them through a texture.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
        error = std::string("cannot open the game window: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    UpdateView();
    return true;
}

SdlWindow::~SdlWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (fullscreen && !IsFullscreen()) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    // Not every window manager gives the window its size back.
    if (!fullscreen) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    UpdateView();
    repaint_ = true;
}

bool SdlWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::UpdateView() {
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) {
        Log::Warning(std::string("window: no pixels to draw into: ") + SDL_GetError());
        view_ = {};
        return;
    }
    view_ = LetterboxRect(surface_->w, surface_->h, options_.width, options_.height);
}

Vec2 SdlWindow::ToImage(float windowX, float windowY) const {
    // Events come in window points; the view is in output pixels (they differ on high-density screens).
    int pointsWidth = 1, pointsHeight = 1;
    SDL_GetWindowSize(window_, &pointsWidth, &pointsHeight);
    const int outputWidth = surface_ != nullptr ? surface_->w : pointsWidth;
    const int outputHeight = surface_ != nullptr ? surface_->h : pointsHeight;
    Vec2 output{windowX * outputWidth / pointsWidth, windowY * outputHeight / pointsHeight};
    int imageWidth = lastFrameWidth_ > 0 ? lastFrameWidth_ : view_.w;
    int imageHeight = lastFrameHeight_ > 0 ? lastFrameHeight_ : view_.h;
    return WindowToImage(output, view_, imageWidth, imageHeight);
}

int SdlWindow::FingerPointerId(long long fingerId, bool pressed) {
    auto found = fingerPointers_.find(fingerId);
    if (found != fingerPointers_.end()) return found->second;
    int id = 0;
    auto taken = [&](int candidate) {
        return std::any_of(fingerPointers_.begin(), fingerPointers_.end(),
                           [&](const auto& entry) { return entry.second == candidate; });
    };
    while (taken(id)) ++id;
    if (pressed) fingerPointers_[fingerId] = id;
    return id;
}

void SdlWindow::PollEvents(WindowEventSink& sink) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Dispatch(event, sink);
}

void SdlWindow::WaitForEvents(double seconds) {
    const double milliseconds = std::clamp(seconds * 1000.0, 0.0, 1e9);
    if (milliseconds >= 1) SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds));
}

void SdlWindow::Dispatch(const SDL_Event& event, WindowEventSink& sink) {
    switch (event.type) {
        case SDL_QUIT:
            sink.OnQuit();
            break;
        case SDL_WINDOWEVENT:
            DispatchWindowEvent(event, sink);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            PointerInput input;
            input.phase = event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
            input.position = ToImage(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            input.button = ButtonFromSdl(event.button.button);
            sink.OnPointer(input);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            PointerInput input;
            input.position = ToImage(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            sink.OnPointer(input);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            PointerInput input;
            input.phase = PointerPhase::Scroll;
            input.position = ToImage(static_cast<float>(x), static_cast<float>(y));
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.scrollDelta = {event.wheel.preciseX * flip, event.wheel.preciseY * flip};
            sink.OnPointer(input);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int pointsWidth = 1, pointsHeight = 1;
            SDL_GetWindowSize(window_, &pointsWidth, &pointsHeight);
            PointerInput input;
            input.phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                          : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                       : PointerPhase::Move;
            input.pointerId = FingerPointerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            input.position = ToImage(event.tfinger.x * pointsWidth, event.tfinger.y * pointsHeight);
            if (event.type == SDL_FINGERUP) fingerPointers_.erase(event.tfinger.fingerId);
            sink.OnPointer(input);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyInput input;
            input.key = KeyFromSdl(event.key.keysym.sym);
            input.pressed = event.type == SDL_KEYDOWN;
            input.repeat = event.key.repeat != 0;
            if (input.key != Key::Unknown) sink.OnKey(input);
            break;
        }
        case SDL_TEXTINPUT:
            sink.OnText(event.text.text);
            break;
        default:
            break;
    }
}

void SdlWindow::DispatchWindowEvent(const SDL_Event& event, WindowEventSink& sink) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            sink.OnFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            sink.OnFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            sink.OnMinimise(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            sink.OnMinimise(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateView();
            repaint_ = true;
            sink.OnViewResized(view_.w, view_.h);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            repaint_ = true;
            sink.OnRepaint();
            break;
        default:
            break;
    }
}

bool SdlWindow::Present(const Image& frame) {
    if (frame.Empty()) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    if (surface != surface_) {
        UpdateView();
        repaint_ = true;
    }
    lastFrameWidth_ = frame.Width();
    lastFrameHeight_ = frame.Height();
    const RowSpan changed = ChangedRows(shown_, frame);
    if (changed.count == 0 && !repaint_) return false;
    if (shown_.Width() != frame.Width() || shown_.Height() != frame.Height()) {
        shown_ = frame;
        repaint_ = true;
    } else {
        const size_t rowBytes = static_cast<size_t>(frame.Width()) * sizeof(Pixel);
        std::memcpy(shown_.Row(changed.first), frame.Row(changed.first), rowBytes * changed.count);
    }
    const bool unscaled = frame.Width() == view_.w && frame.Height() == view_.h;
    if (repaint_ || !unscaled) {
        DrawWholePicture(surface);
        SDL_UpdateWindowSurface(window_);
    } else {
        // The rest of the window still shows the frame before.
        ConvertRows(shown_, changed, surface, view_);
        SDL_Rect band{view_.x, view_.y + changed.first, view_.w, changed.count};
        SDL_UpdateWindowSurfaceRects(window_, &band, 1);
    }
    repaint_ = false;
    return true;
}

void SdlWindow::DrawWholePicture(SDL_Surface* surface) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (shown_.Width() == view_.w && shown_.Height() == view_.h) {
        ConvertRows(shown_, {0, shown_.Height()}, surface, view_);
    } else {
        StretchInto(shown_, surface, view_);
    }
}

std::optional<Image> SdlWindow::ReadBack() {
    if (shown_.Empty() || surface_ == nullptr) return std::nullopt;
    Image image(surface_->w, surface_->h);
    if (SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels,
                          surface_->pitch, SDL_PIXELFORMAT_RGBA32, image.Data(),
                          surface_->w * static_cast<int>(sizeof(Pixel))) != 0) {
        return std::nullopt;
    }
    for (int y = 0; y < image.Height(); ++y) {
        for (Pixel& p : std::span(image.Row(y), image.Width())) p.a = 255;
    }
    return image;
}

}  // namespace engine
