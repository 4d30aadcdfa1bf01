#include "platform/SdlRumble.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

// The test machines have no controller: the rumble says so, and vibration falls back to its shake.
TEST(SdlRumbleTest, WithoutAControllerNothingRumbles) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 && SDL_NumJoysticks() > 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "a controller is connected";
    }
    EXPECT_FALSE(engine::SdlRumble::Pulse());
    EXPECT_FALSE(engine::SdlRumble::Pulse(0, 2.0f));
}

}  // namespace
