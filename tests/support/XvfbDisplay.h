#pragma once
// Starts a private Xvfb server for a test and stops it again.
#include <sys/types.h>

#include <string>

class XvfbDisplay {
  public:
    // Empty when no Xvfb binary is installed.
    static std::string FindBinary();
    // Starts the server; false (with `error`) when it did not come up.
    bool Start(const std::string& binary, std::string& error);
    ~XvfbDisplay();
    const std::string& Name() const { return display_; }
    // Sends every top-level window the close request a window manager sends when its close button is
    // pressed; the number of windows asked.
    int AskWindowsToClose() const;

  private:
    pid_t pid_ = -1;
    std::string display_;
};
