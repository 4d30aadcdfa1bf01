/*
 * Gives static access to the screen settings kept in the current engine's screen_. Nothing is
 * cached here: each call looks the engine up again, so an engine must exist, and a setter stores
 * its value as given for the next read to return.
 */
#include "engine/Screen.h"

#include "engine/Engine.h"

namespace engine {

int Screen::width() {
    return Engine::Current().screen_.width;
}
int Screen::height() {
    return Engine::Current().screen_.height;
}
float Screen::dpi() {
    return Engine::Current().screen_.dpi;
}
bool Screen::keepAwake() {
    return Engine::Current().screen_.keepAwake;
}

void Screen::SetResolution(int width, int height) {
    ScreenState& screen = Engine::Current().screen_;
    screen.width = width;
    screen.height = height;
}

void Screen::SetDpi(float dpi) {
    Engine::Current().screen_.dpi = dpi;
}
void Screen::SetKeepAwake(bool keepAwake) {
    Engine::Current().screen_.keepAwake = keepAwake;
}
bool Screen::fullScreen() {
    return Engine::Current().screen_.fullScreen;
}
void Screen::SetFullScreen(bool fullScreen) {
    Engine::Current().screen_.fullScreen = fullScreen;
}

}  // namespace engine
