/*
 * Asks the X server directly about the window behind an SDL handle. Both public functions first
 * get the Xlib display and window through X11Of; on other video drivers, or builds without X11,
 * they answer with no size and with true. WindowProperty does the reading for the window manager
 * check.
 */
#include "platform/SdlServerWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

std::optional<X11Window> X11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know its layout, so it must be filled in before the
    // call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

// The window named by `owner`'s property `name`, or 0.
Window WindowProperty(Display* display, Window owner, Atom name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(display, owner, name, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        // Xlib returns format 32 items as longs, even where a long has 64 bits, so the data can be
        // read as a Window.
        named = *reinterpret_cast<Window*>(data);
    }
    if (data != nullptr) XFree(data);
    return named;
}
#endif

}  // namespace

std::optional<RectI> ServerWindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const std::optional<X11Window> x11 = X11Of(window);
    if (!x11) return std::nullopt;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x11->display, x11->window, &attributes) == 0) return std::nullopt;
    return RectI{0, 0, attributes.width, attributes.height};
#else
    return std::nullopt;
#endif
}

bool WindowManagerAnswers(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const std::optional<X11Window> x11 = X11Of(window);
    if (!x11) return true;
    // A running window manager names a window of its own on the root, and that window names itself;
    // a name left behind by one that quit fails the second check.
    const Atom check = XInternAtom(x11->display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = WindowProperty(x11->display, DefaultRootWindow(x11->display), check);
    if (manager == 0) return false;
    // The named window may be gone, and Xlib's default handler ends the process on such an error.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool answers = WindowProperty(x11->display, manager, check) == manager;
    // Waits until the server has handled every request, so a late error still meets the quiet
    // handler and not the restored one.
    XSync(x11->display, False);
    XSetErrorHandler(previous);
    return answers;
#else
    return true;
#endif
}

}  // namespace engine
