#pragma once
// Raw input as a backend (the window, a test, a replay) hands it to the engine. Positions are screen
// pixels with the origin at the bottom-left corner and y upwards.
#include <string>

#include "engine/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Scroll };
enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// The mouse is pointer kMousePointerId and hovers; touches use their finger index and exist only
// while pressed.
constexpr int kMousePointerId = -1;

struct PointerInput {
    PointerPhase phase = PointerPhase::Move;
    int pointerId = kMousePointerId;
    Vec2 position;
    PointerButton button = PointerButton::Left;
    Vec2 scrollDelta;  // wheel steps, y up
};

enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Escape,
    Enter,
    Backspace,
    Delete,
    Tab,
    Space,
    Home,
    End,
    F11,
    Ctrl,  // either side; held around the key it modifies
    Alt,
    Shift,
    Count
};

struct KeyInput {
    Key key = Key::Unknown;
    bool pressed = true;  // false: released
    bool repeat = false;  // an auto-repeat of a held key
};

}  // namespace engine
