/*
 * Opens the game window, turns SDL events into calls on a sink and puts finished images into the
 * window's pixels. UpdateView keeps surface_ and view_, the part of the window a frame fills, in
 * step with the window. Present writes into view_, and ToImage maps pointer positions back through
 * it using the size of the last frame. Resizes, uncoverings, mode switches and new surfaces set
 * repaint_, which makes the next Present rewrite the whole window instead of just the rows or
 * areas that changed.
 */
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "engine/Log.h"
#include "engine/Simd.h"
#include "platform/Letterbox.h"
#include "platform/SdlServerWindow.h"

namespace engine {
namespace {

Key KeyFromSdl(SDL_Keycode code) {
    // The arithmetic needs the letters in Key to run without gaps from A, as SDL's do: SDLK_c is
    // two past SDLK_a and gives Key::A plus 2. The digits below rely on the same.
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
        // Left and right modifiers share one Key, so the sink can't tell them apart.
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

// Buttons other than right and middle, side buttons included, count as Left.
PointerButton ButtonFromSdl(Uint8 button) {
    if (button == SDL_BUTTON_RIGHT) return PointerButton::Right;
    if (button == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
    return PointerButton::Left;
}

struct RowSpan {
    // Rows are counted from the top of the frame; a count of 0 means nothing changed.
    int first = 0, count = 0;
};

// Surfaces a frame is written into directly: 32-bit pixels with 8-bit colour channels.
bool Packable(const SDL_PixelFormat& format) {
    // A loss is the number of colour bits the format drops, so a 16-bit surface or one with 10-bit
    // channels fails and is drawn through Canvas instead.
    return format.BytesPerPixel == 4 && format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0;
}

// Writes one row in the surface's format; true when any pixel differed from what it held. Pixels are
// read as whole words so the channels move by shifts within one lane.
#if ZORBLY_HAS_AVX2_KERNELS
__attribute__((target_clones("avx2", "default")))
#endif
bool StoreRowScalar(const Pixel* row, int width, uint32_t* target, const SDL_PixelFormat& format) {
    // On a little-endian machine the first byte of a Pixel, red, ends up in the lowest bits of the
    // word. The shifts below count on that.
    static_assert(sizeof(Pixel) == sizeof(uint32_t) && std::endian::native == std::endian::little);
    const unsigned red = format.Rshift, green = format.Gshift, blue = format.Bshift;
    const uint32_t opaque = format.Amask;
    uint32_t differs = 0;
    for (int x = 0; x < width; ++x) {
        uint32_t rgba;
        std::memcpy(&rgba, &row[x], sizeof rgba);
        // With red at shift 16, green at 8, blue at 0 and no alpha mask, the bytes 11 22 33 44
        // (hex) are read as 0x44332211 and packed as 0x00112233. The frame's own alpha is dropped;
        // a format with an alpha channel gets it fully opaque.
        const uint32_t packed =
            (rgba & 0xff) << red | (rgba >> 8 & 0xff) << green | (rgba >> 16 & 0xff) << blue | opaque;
        // The old pixel has to be compared before the next line overwrites it. The differences are
        // gathered with OR instead of leaving early, because the whole row must be written anyway.
        differs |= packed ^ target[x];
        target[x] = packed;
    }
    return differs != 0;
}

// Writes rows in one surface format; the channels land on whole bytes (Packable), so with AVX2 one byte
// shuffle, made once per format, moves eight pixels.
class RowWriter {
  public:
    explicit RowWriter(const SDL_PixelFormat& format) : format_(format) {
        for (int i = 0; i < 32; ++i) {
            // The AVX2 shuffle works on each 16-byte half by itself, so indices run from 0 to 15
            // and the second half repeats the first. For i = 6 the pixel starts at byte 4 and the
            // shift is 16; if red sits at shift 16, output byte 6 takes source byte 4, the red of
            // the second pixel.
            const unsigned lanePixel = i & 12u, shift = (i & 3) * 8u;
            order_[i] = format.Rshift == shift   ? lanePixel
                        : format.Gshift == shift ? lanePixel + 1
                        : format.Bshift == shift ? lanePixel + 2
                                                 : 0x80;  // alpha or padding: set from the mask
        }
    }

    // True when any pixel differed from what the target held.
    bool Store(const Pixel* row, int width, uint32_t* target) const {
#if ZORBLY_HAS_AVX2_KERNELS
        if (simd::HasAvx2()) return StoreAvx2(row, width, target);
#endif
        return StoreRowScalar(row, width, target, format_);
    }

  private:
#if ZORBLY_HAS_AVX2_KERNELS
    ZORBLY_AVX2 bool StoreAvx2(const Pixel* row, int width, uint32_t* target) const {
        // This aligned load is why order_ is declared with 32-byte alignment.
        const __m256i shuffle = _mm256_load_si256(reinterpret_cast<const __m256i*>(order_));
        const __m256i opaque = _mm256_set1_epi32(static_cast<int>(format_.Amask));
        __m256i differs = _mm256_setzero_si256();
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
            // Shuffle entries of 0x80 yield zero bytes, which the OR fills with the opaque mask
            // where the format has alpha.
            const __m256i packed = _mm256_or_si256(_mm256_shuffle_epi8(source, shuffle), opaque);
            auto* out = reinterpret_cast<__m256i*>(target + x);
            differs = _mm256_or_si256(differs, _mm256_xor_si256(packed, _mm256_loadu_si256(out)));
            _mm256_storeu_si256(out, packed);
        }
        // The scalar version finishes what doesn't fill a block of eight: for a width of 19 the
        // loop stops at x = 16 and leaves 3 pixels. It runs before the result is combined, so the
        // tail is written even if the blocks already differed.
        const bool tail = StoreRowScalar(row + x, width - x, target + x, format_);
        return tail || !_mm256_testz_si256(differs, differs);
    }
#endif

    // Held by reference, so the surface whose format it is must outlive the writer.
    const SDL_PixelFormat& format_;
    alignas(32) uint8_t order_[32];
};

// Writes `frame` into `view` of a packable surface, comparing as it goes: the rows from the first to the
// last that changed.
RowSpan StoreFrame(const Image& frame, SDL_Surface* target, RectI view) {
    const RowWriter writer(*target->format);
    int first = -1, last = -1;
    for (int y = 0; y < frame.Height(); ++y) {
        // The pitch is in bytes and may include padding, so the row is found in bytes before
        // stepping view.x pixels. Nothing is clipped here: the frame placed at the view's corner
        // must fit the surface.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                static_cast<ptrdiff_t>(view.y + y) * target->pitch) +
                    view.x;
        if (!writer.Store(frame.Row(y), frame.Width(), row)) continue;
        if (first < 0) first = y;
        last = y;
    }
    // Unchanged rows between two changed ones are included: changes in rows 3 and 7 give first 3
    // and count 5.
    return first < 0 ? RowSpan{} : RowSpan{first, last - first + 1};
}

// Writes `area` of `frame` into `view` of a packable surface; true when any pixel differed.
bool StoreArea(const Image& frame, SDL_Surface* target, RectI view, RectI area, const RowWriter& writer) {
    // The caller clips `area` to the frame, and `writer` must have been made for this surface's
    // format.
    bool differs = false;
    for (int y = area.y; y < area.Bottom(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                static_cast<ptrdiff_t>(view.y + y) * target->pitch) +
                    view.x + area.x;
        differs |= writer.Store(frame.Row(y) + area.x, area.w, row);
    }
    return differs;
}

// Scales `frame` into `view` of a packable surface, filtered.
void StretchInto(const Image& frame, SDL_Surface* target, RectI view) {
    // SDL's linear stretch needs 32-bit surfaces of one format on both sides, so the frame is
    // first converted at its own size into the target's format.
    SDL_Surface* converted =
        SDL_CreateRGBSurfaceWithFormat(0, frame.Width(), frame.Height(), 32, target->format->format);
    if (converted == nullptr) return;
    StoreFrame(frame, converted, {0, 0, frame.Width(), frame.Height()});
    SDL_Rect destination{view.x, view.y, view.w, view.h};
    SDL_SoftStretchLinear(converted, nullptr, target, &destination);
    SDL_FreeSurface(converted);
}

bool SameImage(const Image& a, const Image& b) {
    // The sizes are compared first, so memcmp never reads past the smaller image.
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Data(), b.Data(), static_cast<size_t>(a.Width()) * a.Height() * sizeof(Pixel)) == 0;
}

// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Unless the user named a driver, only drivers that show something on a screen are tried: SDL would
// otherwise fall back to its invisible offscreen driver and the game would run unseen. Wayland is
// tried only with a compositor named, so its library does not complain on a machine without one.
std::string VisibleVideoDrivers() {
    // SDL tries the names from left to right. With only DISPLAY set the list is "x11,KMSDRM"; with
    // neither variable set, only the console driver is left.
    std::string drivers;
    if (IsSet("WAYLAND_DISPLAY")) drivers += "wayland,";
    if (IsSet("DISPLAY")) drivers += "x11,";
    return drivers + "KMSDRM";
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options) : options_(options) {}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow(options));
    // On failure the half-made window is destroyed on return, and its destructor releases what
    // Create had obtained.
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
    // Asking for the surface already here turns a window that can't be drawn into an error at
    // opening, not at the first frame.
    if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
        error = std::string("cannot open the game window: ") + SDL_GetError();
        return false;
    }
    // Typed characters come as text events, apart from key events, and only while text input is
    // on.
    SDL_StartTextInput();
    UpdateView();
    return true;
}

SdlWindow::~SdlWindow() {
    // Only canvas_ is freed by hand: the surface SDL hands out for the window belongs to the
    // window and goes with it.
    SDL_FreeSurface(canvas_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    if (fullscreen) {
        // The place and size must be noted before the switch, since leaving fullscreen restores
        // them from windowed_, with or without a window manager.
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    }
    if (!WindowManagerAnswers(window_)) {
        CoverDisplay(fullscreen);
    } else if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
        return;
    } else if (!fullscreen) {
        // Not every window manager gives the window its size back.
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    }
    // The switch can replace the window's surface, so surface_ and view_ are fetched again at
    // once. No sink is told here; the caller has to pass the new view size on.
    UpdateView();
    repaint_ = true;
}

// Nothing answers a fullscreen request without a window manager, but then the server places and sizes
// the window as asked.
void SdlWindow::CoverDisplay(bool cover) {
    RectI area = windowed_;
    SDL_Rect display;
    if (cover) {
        // SDL reports a negative index when it can't tell the display; the first display is used
        // then.
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) {
            Log::Warning(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
            return;
        }
        area = {display.x, display.y, display.w, display.h};
    }
    SDL_SetWindowPosition(window_, area.x, area.y);
    SDL_SetWindowSize(window_, area.w, area.h);
    // SDL's flags know nothing of this mode, so IsFullscreen relies on this field. It is set only
    // after the display's bounds were found, so a failure above leaves the mode as it was.
    coversDisplay_ = cover;
}

bool SdlWindow::IsFullscreen() const {
    // The desktop flag contains the bit of plain fullscreen, so the test is true for either kind.
    return coversDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::UpdateView() {
    surface_ = SDL_GetWindowSurface(window_);
    if (surface_ == nullptr) {
        Log::Warning(std::string("window: no pixels to draw into: ") + SDL_GetError());
        view_ = {};
        return;
    }
    // SDL takes the size of a fullscreen request for granted; a window manager may refuse it or give
    // it later, and only the part of the window on the server is seen.
    RectI shown{0, 0, surface_->w, surface_->h};
    // If SDL already counts 1920x1080 but the server still has the window at 1280x720, the view is
    // laid out in 1280x720. Where the server gives no size, the surface's size stands.
    if (const std::optional<RectI> server = ServerWindowSize(window_)) shown = shown.Intersect(*server);
    view_ = LetterboxRect(shown.w, shown.h, options_.width, options_.height);
}

void SdlWindow::FollowWindowSize(WindowEventSink& sink) {
    const RectI before = view_;
    UpdateView();
    // The view is compared, not the window, so a plain move, or a resize that leaves the view as
    // it was, does not reach the sink.
    if (view_ == before) return;
    repaint_ = true;
    sink.OnViewResized(view_.w, view_.h);
}

Vec2 SdlWindow::ToImage(float windowX, float windowY) const {
    // Events come in window points; the view is in output pixels (they differ on high-density screens).
    int pointsWidth = 1, pointsHeight = 1;
    SDL_GetWindowSize(window_, &pointsWidth, &pointsHeight);
    const int outputWidth = surface_ != nullptr ? surface_->w : pointsWidth;
    const int outputHeight = surface_ != nullptr ? surface_->h : pointsHeight;
    // On a screen with two pixels per point, a window 800 points wide has a 1600 pixel surface, so
    // x = 200 becomes 400.
    Vec2 output{windowX * outputWidth / pointsWidth, windowY * outputHeight / pointsHeight};
    // Before the first Present there is no frame size yet, so the view's own size stands in and
    // positions are unscaled.
    int imageWidth = lastFrameWidth_ > 0 ? lastFrameWidth_ : view_.w;
    int imageHeight = lastFrameHeight_ > 0 ? lastFrameHeight_ : view_.h;
    return WindowToImage(output, view_, imageWidth, imageHeight);
}

// Gives each finger on the screen the lowest free id and keeps it until the finger lifts. With
// fingers 0 and 1 down, lifting the first frees 0 for the next touch while the other stays 1. A
// move or lift without a known press gets a free id that isn't stored, so it can't stay taken.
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

bool SdlWindow::WaitForEvents(double seconds) {
    // The clamp also turns an infinite wait into 1e9 milliseconds, which fits the int SDL takes.
    const double milliseconds = std::clamp(seconds * 1000.0, 0.0, 1e9);
    // Passing null leaves the event in the queue, so the next PollEvents still dispatches it.
    // Below one millisecond the cast would give 0, so this just looks once without sleeping.
    if (milliseconds < 1) return SDL_PollEvent(nullptr) != 0;
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(milliseconds)) != 0;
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
            // The position is asked for separately, in window points like those of the button
            // events, so the scroll lands on what is under the pointer.
            SDL_GetMouseState(&x, &y);
            PointerInput input;
            input.phase = PointerPhase::Scroll;
            input.position = ToImage(static_cast<float>(x), static_cast<float>(y));
            // With the flipped direction SDL reports the opposite signs; undoing that makes a
            // scroll mean the same on every system.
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
            // The id is looked up before the lift erases the entry below; the other way round, the
            // Up could carry a different id than its Down.
            input.pointerId = FingerPointerId(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            // SDL gives finger positions as fractions of the window, while ToImage expects points:
            // 0.5 in a window 800 points wide becomes 400.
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
            // Keys without a mapping are dropped here, but the characters they type still arrive
            // as text events.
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
            // Set even when the view stays the same, because the borders around it and the surface
            // itself may be new.
            repaint_ = true;
            FollowWindowSize(sink);
            break;
        // A window manager's late answer to a fullscreen request arrives as a move or an uncovering
        // only: SDL already counted the new size as the window's.
        case SDL_WINDOWEVENT_MOVED:
            FollowWindowSize(sink);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The screen may have lost pixels that the frame comparison would take as still shown,
            // so the next Present must rewrite them all.
            repaint_ = true;
            FollowWindowSize(sink);
            sink.OnRepaint();
            break;
        default:
            break;
    }
}

// Picks the cheapest way to show the frame: the listed areas, the rows found to differ, or the
// whole window. False means nothing was sent to the screen, which lets the frame loop go idle.
bool SdlWindow::Present(const Image& frame, const FrameChanges* changes) {
    if (frame.Empty()) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    // A new surface doesn't hold the frame before, so comparing against its pixels would say
    // nothing about what is on screen.
    if (surface != surface_) {
        UpdateView();
        repaint_ = true;
    }
    SDL_Surface* canvas = Canvas(surface);
    if (canvas == nullptr) return false;
    lastFrameWidth_ = frame.Width();
    lastFrameHeight_ = frame.Height();
    const bool unscaled = frame.Width() == view_.w && frame.Height() == view_.h;
    // The areas describe changes since the frame numbered one lower, so they are enough only if
    // that one was presented last. After frame 7, frame 8 follows; frame 9 doesn't, and its rows
    // are compared instead.
    const bool follows = changes && presentedFrame_ && changes->frame == *presentedFrame_ + 1;
    // A frame given without changes has no number, so the one after it can't be taken as
    // following.
    presentedFrame_.reset();
    if (changes) presentedFrame_ = changes->frame;
    if (follows && !changes->whole && unscaled && !repaint_)
        return PresentAreas(frame, surface, canvas, changes->areas);
    SDL_Rect changed{0, 0, surface->w, surface->h};
    if (unscaled && !repaint_) {
        // The rest of the window still shows the frame before.
        const RowSpan rows = StoreFrame(frame, canvas, view_);
        if (rows.count == 0) return false;
        // Rows are counted within the view: first 10 and count 5 in a view starting at y = 60
        // update the window from y = 70 to 74.
        changed = {view_.x, view_.y + rows.first, view_.w, rows.count};
    } else {
        if (!unscaled && !repaint_ && SameImage(scaledFrame_, frame)) return false;
        // The view may not fill the window, so the borders are cleared too. `changed` still covers
        // the whole surface and sends them along.
        SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
        if (unscaled) {
            StoreFrame(frame, canvas, view_);
        } else {
            StretchInto(frame, canvas, view_);
            scaledFrame_ = frame;
        }
    }
    if (canvas != surface) {
        // SDL writes the clipped rectangle back into the destination argument, so a copy is passed
        // and `changed` stays as it is for the update.
        SDL_Rect area = changed;
        SDL_BlitSurface(canvas, &changed, surface, &area);
    }
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
    // Cleared only once the pixels were sent. The returns above for a missing surface or canvas
    // leave it set, so the next call still repaints everything.
    repaint_ = false;
    return true;
}

// The window's other pixels still show the frame before.
bool SdlWindow::PresentAreas(const Image& frame, SDL_Surface* surface, SDL_Surface* canvas,
                             const std::vector<RectI>& areas) {
    const RowWriter writer(*canvas->format);
    std::vector<SDL_Rect> changed;
    for (const RectI& area : areas) {
        // StoreArea writes through raw pointers without checks, so an area reaching past the frame
        // has to be cut here.
        const RectI inside = area.Intersect({0, 0, frame.Width(), frame.Height()});
        // Listed areas that turn out equal are not sent. Where two overlap, the second finds the
        // shared pixels already written, but the first one's rectangle covers them.
        if (inside.Empty() || !StoreArea(frame, canvas, view_, inside, writer)) continue;
        changed.push_back({view_.x + inside.x, view_.y + inside.y, inside.w, inside.h});
    }
    if (changed.empty()) return false;
    if (canvas != surface) {
        for (SDL_Rect& rect : changed) {
            SDL_Rect area = rect;
            SDL_BlitSurface(canvas, &rect, surface, &area);
        }
    }
    SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
    return true;
}

SDL_Surface* SdlWindow::Canvas(SDL_Surface* surface) {
    // With a packable window surface the canvas is that surface, and Present skips the extra copy.
    if (Packable(*surface->format)) return surface;
    if (canvas_ == nullptr || canvas_->w != surface->w || canvas_->h != surface->h) {
        SDL_FreeSurface(canvas_);
        // This format has 32-bit pixels with 8-bit channels, so it passes Packable whatever the
        // window uses. If SDL can't make it, the null makes Present return false.
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    }
    return canvas_;
}

std::optional<Image> SdlWindow::ReadBack() {
    if (lastFrameWidth_ == 0 || surface_ == nullptr) return std::nullopt;
    Image image(surface_->w, surface_->h);
    // The window's surface is read, not the last frame, so borders and scaling are in the result.
    // RGBA32 names the byte order red, green, blue, alpha on any machine, matching Pixel.
    if (SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels,
                          surface_->pitch, SDL_PIXELFORMAT_RGBA32, image.Data(),
                          surface_->w * static_cast<int>(sizeof(Pixel))) != 0) {
        return std::nullopt;
    }
    for (int y = 0; y < image.Height(); ++y) {
        // Alpha means nothing in the window's pixels, so the image is made opaque whatever the
        // conversion left there.
        for (Pixel& p : std::span(image.Row(y), image.Width())) p.a = 255;
    }
    return image;
}

}  // namespace engine
