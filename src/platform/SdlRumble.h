#pragma once
// The rumble of a connected game controller, the desktop's stand-in for a phone's vibration.
namespace engine {

class SdlRumble {
  public:
    // Rumbles the first controller that can; false when none is connected or none rumbles.
    static bool Pulse(int milliseconds = 250, float strength = 0.7f);
};

}  // namespace engine
