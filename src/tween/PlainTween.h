#pragma once
// Transform tweens in the form the tween system steps them itself: started, playing, no callbacks,
// no guard, in no sequence. The tween object keeps its settings; the system hands the play head back
// to it (and it takes the full step again) the moment anything else reaches the tween, its target
// goes, or it is about to end.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "tween/Ease.h"
#include "tween/Tween.h"
#include "tween/ValueCurve.h"

namespace engine {
class Transform;
}

namespace tween {

// The transform properties of TransformProperties.h.
enum class TransformProperty : uint8_t {
    None,
    LocalPosition,
    LocalX,
    LocalY,
    WorldPosition,
    LocalScale,
    LocalRotation,
};

// One plain tween, as a tween describes itself to the system.
struct PlainTween {
    TransformProperty property = TransformProperty::None;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    int loops = 1;  // at least 1, or -1 for endless
    float elapsed = 0;
    float delay = 0;
    float duration = 0;  // > 0
    float timeScale = 1;
    float overshoot = kDefaultOvershoot;
    Ease ease = Ease::OutQuad;
    const engine::ObjectLife* life = nullptr;  // the target's (alive), null when unbound
    engine::Transform* transform = nullptr;
    // The curve of the property's value type.
    ValueCurve<float> scalar;
    ValueCurve<engine::Vec3> vector;
    ValueCurve<engine::Quat> rotation;

    template <class T>
    ValueCurve<T>& CurveOf() {
        if constexpr (std::is_same_v<T, float>) {
            return scalar;
        } else if constexpr (std::is_same_v<T, engine::Vec3>) {
            return vector;
        } else {
            static_assert(std::is_same_v<T, engine::Quat>);
            return rotation;
        }
    }
};

// The plain state of the system's top-level tweens, one entry per tween in the system's order; an
// entry whose tween is not plain only holds its place. A pulse takes the entries in blocks: Prepare
// runs the clocks, the eases and the curves of a block as plain loops over arrays, which the compiler
// vectorises, and Show then writes the transforms one by one, in order, between the full steps of the
// other tweens. What a frame reads per tween is kept small: the engine's own walk over its components
// must still find its lines in the cache afterwards.
class PlainTweens {
  public:
    static constexpr size_t kBlock = 256;  // entries prepared at once

    size_t size() const { return property_.size(); }
    void Append();  // an entry that is not plain
    void Resize(size_t size);
    void Move(size_t from, size_t to);

    bool IsPlain(size_t index) const { return property_[index] != TransformProperty::None; }
    void Set(size_t index, const PlainTween& plain);
    void Unset(size_t index) {
        property_[index] = TransformProperty::None;
        transforms_[index] = nullptr;
    }
    float Elapsed(size_t index) const { return elapsed_[index]; }

    // Runs the clocks of entries [begin, end) (at most kBlock) for one frame and finds the points of
    // their curves there; Show takes them from there until the next Prepare.
    void Prepare(size_t begin, size_t end, float scaledDt, float unscaledDt);
    // Shows the prepared points of entries from `begin` on and takes their clocks forward, up to the
    // first entry that needs the full step (not plain, about to end, its target gone) or `end`.
    // Returns that entry's index, or `end`.
    size_t ShowUntilFull(size_t begin, size_t end);
    // Ends a pulse begun when ObjectLife::EndedCount was `endedAtStart`.
    void Finish(uint64_t endedAtStart);

  private:
    static constexpr int32_t kUnscaled = 1, kYoyo = 2, kIncremental = 4;
    static constexpr int kAxes = 3;
    // Where Prepare leaves a block for Show: index minus `base_`.
    struct Points {
        float elapsed[kBlock];
        int loop[kBlock];  // -1: before the start or at the end, for the full step
        float eased[kBlock];
        float value[kAxes][kBlock];  // the point on each axis; a float property uses the first
    };

    // Shows entries from `index` on while they are of Property and need no full step; returns the
    // first index past them.
    template <class Property>
    size_t ShowRun(size_t index, size_t end, bool checkLives);
    template <class Property>
    void ShowPoint(size_t index, size_t point);

    // The clocks: one array per field so that Prepare's loops vectorise.
    std::vector<float> elapsed_, delay_, duration_, timeScale_;
    std::vector<float> end_;      // duration times loops; infinite for endless tweens
    std::vector<int32_t> flags_;  // kUnscaled, kYoyo, kIncremental
    std::vector<Ease> ease_;
    std::vector<float> overshoot_;
    // The curves of positions and scales by axis (a float property uses the first); rotations keep
    // theirs apart.
    std::vector<float> from_[kAxes], change_[kAxes];
    std::vector<ValueCurve<engine::Quat>> rotations_;
    std::vector<TransformProperty> property_;
    std::vector<LoopType> loopType_;
    std::vector<engine::Transform*> transforms_;
    std::vector<const engine::ObjectLife*> lives_;
    Points points_;
    size_t base_ = 0;
    // ObjectLife::EndedCount when every plain entry's target was last seen alive: while it stays the
    // same, no life has ended and none needs a look.
    uint64_t livesSeenAt_ = 0;
};

}  // namespace tween
