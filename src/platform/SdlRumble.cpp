/*
 * Plays one rumble on a controller cached in a function-local static, so repeated pulses skip the
 * device scan until that controller is detached.
 */
#include "platform/SdlRumble.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// Opened on first use and kept while it stays attached; a new one is looked for otherwise.
SDL_GameController* RumblingController() {
    static SDL_GameController* controller = nullptr;
    static bool subsystemReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystemReady) return nullptr;
    if (controller && SDL_GameControllerGetAttached(controller)) return controller;
    // The handle of a detached controller still has to be closed; clearing it then lets the scan
    // below run.
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* candidate = SDL_GameControllerOpen(i);
        if (candidate && SDL_GameControllerHasRumble(candidate))
            controller = candidate;
        else if (candidate)
            SDL_GameControllerClose(candidate);
    }
    return controller;
}

}  // namespace

bool SdlRumble::Pulse(int milliseconds, float strength) {
    SDL_GameController* controller = RumblingController();
    if (!controller) return false;
    // Clamping first keeps the value within 16 bits: 0.7 gives 45874, 1 or more gives 65535, and
    // both motors get the same level.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    return SDL_GameControllerRumble(controller, level, level,
                                    static_cast<Uint32>(std::max(milliseconds, 0))) == 0;
}

}  // namespace engine
