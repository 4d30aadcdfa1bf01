/*
 * Tries the installed rumble first, and shakes the board sideways with a tween when there is none
 * or it reports false.
 */
#include "play/Vibration.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/SceneObject.h"
#include "tween/Tweens.h"

namespace {

constexpr const char* kShakeId = "Vibration.BoardShake";
constexpr float kShakeTurns = 3;

}  // namespace

void Vibration::Vibrate() {
    if (rumble_ && rumble_()) return;
    ShakeBoardView();
}

void Vibration::ShakeBoardView() {
    engine::SceneObject* view = engine::SceneObject::Find(kBoardView);
    if (!view) return;
    // A shake still running ends at home first, so shakes never drift the board.
    tween::Tweens::Kill(kShakeId, true);
    engine::Transform& board = view->transform();
    const engine::Vec3 home = board.localPosition();
    auto progress = std::make_shared<float>(0);
    tween::Tweens::To(
        [progress] { return *progress; },
        [progress, &board, home](float p) {
            *progress = p;
            const float swing = std::sin(p * kShakeTurns * 2 * std::numbers::pi_v<float>);
            // The factor 1 - p fades the swing to zero, so the board ends at home. At p = 1/12 the
            // sine peaks at 1 and the offset is 0.15 * 11/12, about 0.14.
            board.SetLocalPosition(home + engine::Vec3{swing * kShakeAmplitude * (1 - p), 0, 0});
        },
        1.0f, kShakeSeconds)
        .SetEase(tween::Ease::Linear)
        .Bind(board)
        .SetId(kShakeId);
}
