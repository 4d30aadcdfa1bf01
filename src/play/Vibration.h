#pragma once
// The device's vibration. On the desktop that is a connected controller's rumble when the shell has
// installed one, else a short shake of the board view so the player still feels the moment.
#include <functional>

class Vibration {
  public:
    // True when a device rumbled.
    using Rumble = std::function<bool()>;

    static constexpr const char* kBoardView = "LevelInfo";
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakeAmplitude = 0.15f;  // board units

    static void SetRumble(Rumble rumble) { rumble_ = std::move(rumble); }
    static void Vibrate();

  private:
    static void ShakeBoardView();
    static inline Rumble rumble_;
};
