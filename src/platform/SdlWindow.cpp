#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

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
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    // Frames arrive drawn at the view's size, so presenting is a copy of the changed rows: the software
    // renderer does that without a GL context (which under a software GL keeps a thread per core busy),
    // straight into the window system's shared memory rather than through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr && window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (window_ == nullptr || renderer_ == nullptr) {
        error = std::string("cannot open the game window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    drawsInPlace_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_StartTextInput();
    UpdateView();
    return true;
}

SdlWindow::~SdlWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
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
}

bool SdlWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::UpdateView() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    view_ = LetterboxRect(outputWidth, outputHeight, options_.width, options_.height);
}

Vec2 SdlWindow::ToImage(float windowX, float windowY) const {
    // Events come in window points; the view is in output pixels (they differ on high-density screens).
    int pointsWidth = 1, pointsHeight = 1, outputWidth = 1, outputHeight = 1;
    SDL_GetWindowSize(window_, &pointsWidth, &pointsHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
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
    if (texture_ == nullptr || textureWidth_ != frame.Width() || textureHeight_ != frame.Height()) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     frame.Width(), frame.Height());
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = frame.Width();
        textureHeight_ = frame.Height();
        shown_ = Image();
        repaint_ = true;
    }
    lastFrameWidth_ = frame.Width();
    lastFrameHeight_ = frame.Height();
    const RowSpan changed = ChangedRows(shown_, frame);
    if (changed.count > 0) {
        const size_t rowBytes = static_cast<size_t>(frame.Width()) * sizeof(Pixel);
        if (shown_.Width() != frame.Width() || shown_.Height() != frame.Height())
            shown_ = frame;
        else
            std::memcpy(shown_.Row(changed.first), frame.Row(changed.first), rowBytes * changed.count);
        SDL_Rect rows{0, changed.first, frame.Width(), changed.count};
        SDL_UpdateTexture(texture_, &rows, frame.Row(changed.first), static_cast<int>(rowBytes));
    } else if (!repaint_) {
        return false;
    }
    const bool unscaled = frame.Width() == view_.w && frame.Height() == view_.h;
    if (repaint_ || !drawsInPlace_ || !unscaled) {
        DrawWholePicture();
    } else {
        // The rest of the window still shows the frame before.
        SDL_Rect band{0, changed.first, frame.Width(), changed.count};
        SDL_Rect destination{view_.x, view_.y + changed.first, view_.w, changed.count};
        SDL_RenderCopy(renderer_, texture_, &band, &destination);
    }
    repaint_ = false;
    SDL_RenderPresent(renderer_);
    return true;
}

void SdlWindow::DrawWholePicture() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect destination{view_.x, view_.y, view_.w, view_.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
}

std::optional<Image> SdlWindow::ReadBack() {
    if (texture_ == nullptr) return std::nullopt;
    // A GL back buffer is undefined after presenting, so the last frame is drawn again before reading.
    if (!drawsInPlace_) DrawWholePicture();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    Image image(width, height);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.Data(),
                             width * static_cast<int>(sizeof(Pixel))) != 0) {
        return std::nullopt;
    }
    for (int y = 0; y < height; ++y) {
        for (Pixel& p : std::span(image.Row(y), width)) p.a = 255;
    }
    return image;
}

}  // namespace engine
