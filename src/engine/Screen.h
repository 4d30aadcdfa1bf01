#pragma once
// Size and density of the screen the game draws on; settable (headless it is what the program says).
namespace engine {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 160;
    bool keepAwake = false;
    bool fullScreen = false;
};

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    // Asks the platform not to dim or lock the screen while the game runs.
    static bool keepAwake();
    static void SetKeepAwake(bool keepAwake);
    // Asks a windowed platform to fill the display (the picture keeps its aspect, with bars).
    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);
};

}  // namespace engine
