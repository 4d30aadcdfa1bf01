/*
 * Runs Xvfb as a child process, learns its display number through a pipe, and later talks to it as
 * an X client. Start must succeed before there is a display name to use. The destructor ends the
 * child that Start recorded, even when Start gave up waiting for it.
 */
#include "support/XvfbDisplay.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

std::string XvfbDisplay::FindBinary() {
    for (const char* candidate : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

bool XvfbDisplay::Start(const std::string& binary, std::string& error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "pipe failed";
        return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeFds[0]);
        std::string fd = std::to_string(pipeFds[1]);
        // The pipe's write end stays open across exec, so its number can be passed on as the
        // descriptor to report to.
        execl(binary.c_str(), binary.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "800x1000x24",
              "-nolisten", "tcp", static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // Without the parent's copy open, a child that dies leaves the pipe at end of file, and the
    // loop below stops early.
    close(pipeFds[1]);
    // Xvfb writes the display number it chose once it accepts connections.
    pollfd ready{pipeFds[0], POLLIN, 0};
    std::string number;
    // Reads one byte at a time up to the newline: "99\n" gives the name ":99". The 10 s limit
    // applies to each wait.
    while (poll(&ready, 1, 10000) > 0) {
        char c;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(pipeFds[0]);
    if (number.empty()) {
        error = "Xvfb did not report a display within 10 s";
        return false;
    }
    display_ = ":" + number;
    return true;
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Reaps the child, so no zombie stays behind and the server is gone when the destructor
    // returns.
    waitpid(pid_, nullptr, 0);
}

int XvfbDisplay::AskWindowsToClose() const {
    Display* connection = XOpenDisplay(display_.c_str());
    if (connection == nullptr) return 0;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count);
    const Atom protocols = XInternAtom(connection, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(connection, "WM_DELETE_WINDOW", False);
    int asked = 0;
    for (unsigned i = 0; i < count; ++i) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = children[i];
        request.xclient.message_type = protocols;
        // With format 32 Xlib takes the data as longs, even where a long has 64 bits.
        request.xclient.format = 32;
        request.xclient.data.l[0] = static_cast<long>(deleteWindow);
        request.xclient.data.l[1] = CurrentTime;
        // With no event mask the event goes to the client that created the window. A nonzero
        // result means the request was queued, not that the window closed.
        if (XSendEvent(connection, children[i], False, NoEventMask, &request) != 0) ++asked;
    }
    if (children != nullptr) XFree(children);
    // Closing the connection also sends the queued requests, so no separate flush is needed.
    XCloseDisplay(connection);
    return asked;
}
