#pragma once
// The game window: opens an SDL2 window, turns its events into engine input and shows finished frames,
// letterboxed to keep the configured aspect.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/DirtyTiles.h"
#include "engine/render/Geometry2D.h"
#include "engine/render/Image.h"
#include "platform/WindowEventSink.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "Zorbly";
    int width = 540;  // portrait, phone-like
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // tests open it without showing it on a desktop
};

class SdlWindow {
  public:
    // nullptr with `error` set to one readable line when no window can be opened (no display).
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Delivers every pending event to `sink`.
    void PollEvents(WindowEventSink& sink);
    // Returns once an event is pending (true) or `seconds` have passed (false).
    bool WaitForEvents(double seconds);
    // Shows `frame` scaled into the letterboxed view, with black bars around it. Only the band of rows
    // that changed since the last frame is sent to the display; false (and nothing presented) when none
    // did and the window needs no repaint. With `changes` of the frame right after the one presented
    // last, only the areas named are looked at.
    bool Present(const Image& frame, const FrameChanges* changes = nullptr);
    // The pixels shown by the last Present, read back from the window (top-left origin, opaque).
    std::optional<Image> ReadBack();

    // Fills the display (false: back to the window); the view stays letterboxed either way, in the size
    // the window really got.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;

    // The letterboxed area in window pixels; frames of this size are shown without scaling.
    RectI View() const { return view_; }
    int AspectWidth() const { return options_.width; }
    int AspectHeight() const { return options_.height; }

  private:
    explicit SdlWindow(const WindowOptions& options);
    bool Create(std::string& error);
    void UpdateView();
    // Tells `sink` when the view changed without SDL noticing the window's new size.
    void FollowWindowSize(WindowEventSink& sink);
    void CoverDisplay(bool cover);
    SDL_Surface* Canvas(SDL_Surface* surface);
    bool PresentAreas(const Image& frame, SDL_Surface* surface, SDL_Surface* canvas,
                      const std::vector<RectI>& areas);
    void Dispatch(const SDL_Event& event, WindowEventSink& sink);
    void DispatchWindowEvent(const SDL_Event& event, WindowEventSink& sink);
    Vec2 ToImage(float windowX, float windowY) const;
    int FingerPointerId(long long fingerId, bool pressed);

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    // The window's own pixels, which keep the picture between presents; SDL makes a new one when the
    // window's size or mode changes.
    SDL_Surface* surface_ = nullptr;
    // Where frames are drawn when the window's format is not one they are written into directly.
    SDL_Surface* canvas_ = nullptr;
    int lastFrameWidth_ = 0;
    int lastFrameHeight_ = 0;
    Image scaledFrame_;    // the last frame shown scaled, not drawn again while it stays the same
    bool repaint_ = true;  // the window lost its picture (exposed, resized, a new surface)
    std::optional<uint64_t> presentedFrame_;  // the number of the frame shown last, when it had one
    RectI view_;
    RectI windowed_;              // the window's place and size before it filled the display
    bool coversDisplay_ = false;  // placed over the display by hand, with no window manager to ask
    std::map<long long, int> fingerPointers_;
};

}  // namespace engine
