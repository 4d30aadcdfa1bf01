#include "tween/PlainTween.h"

#include <limits>
#include <type_traits>

#include "engine/Transform.h"
#include "tween/TransformProperties.h"

namespace tween {
namespace {

// The same change to each of `arrays`.
template <class... Arrays, class Change>
void ForEach(Change&& change, Arrays&... arrays) {
    (change(arrays), ...);
}

// The clocks of `count` entries, as a loop the compiler vectorises: it does so only when it knows that
// no array overlaps another, which it learns from restrict parameters.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void RunClocks(size_t count, float scaledDt, float unscaledDt, const float* __restrict elapsed,
               const float* __restrict delay, const float* __restrict duration, const float* __restrict timeScale,
               const float* __restrict ends, const int32_t* __restrict flags, float* __restrict nextElapsed,
               int* __restrict loop, float* __restrict input, int32_t unscaledFlag, int32_t yoyoFlag) {
    // The arithmetic of Tween::Advance and Tween::Locate, so both steps show the same point.
    for (size_t i = 0; i < count; ++i) {
        float next = elapsed[i] + ((flags[i] & unscaledFlag) != 0 ? unscaledDt : scaledDt) * timeScale[i];
        float position = next - delay[i];
        LoopPoint point = PointInLoops(position, duration[i]);
        bool withinLoops = !(position < 0) & !(position >= ends[i]);
        nextElapsed[i] = next;
        loop[i] = withinLoops ? point.index : -1;
        input[i] = EaseInput((flags[i] & yoyoFlag) != 0, point);
    }
}

// One axis of the curves of `count` entries at their eased points, as a vectorised loop.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void RunAxis(size_t count, const int* __restrict loop, const float* __restrict eased,
             const int32_t* __restrict flags, int32_t incrementalFlag, const float* __restrict from,
             const float* __restrict change, float* __restrict value) {
    for (size_t i = 0; i < count; ++i)
        value[i] = ValueCurve<float>::Point(from[i], change[i], eased[i], loop[i],
                                            (flags[i] & incrementalFlag) != 0);
}

}  // namespace

void PlainTweens::Append() {
    Resize(size() + 1);
}

void PlainTweens::Resize(size_t size) {
    // A tween that is not plain gets a clock that stays at 0 and the cheapest curve.
    ForEach([size](auto& array) { array.resize(size); }, elapsed_, delay_, timeScale_, flags_, from_[0],
            from_[1], from_[2], change_[0], change_[1], change_[2], rotations_, property_, loopType_,
            transforms_, lives_);
    duration_.resize(size, 1.0f);
    end_.resize(size, std::numeric_limits<float>::infinity());
    ease_.resize(size, Ease::Linear);
    overshoot_.resize(size, kDefaultOvershoot);
}

void PlainTweens::Move(size_t from, size_t to) {
    ForEach([from, to](auto& array) { array[to] = array[from]; }, elapsed_, delay_, duration_, timeScale_,
            end_, flags_, ease_, overshoot_, from_[0], from_[1], from_[2], change_[0], change_[1], change_[2],
            rotations_, property_, loopType_, transforms_, lives_);
}

void PlainTweens::Set(size_t index, const PlainTween& plain) {
    elapsed_[index] = plain.elapsed;
    delay_[index] = plain.delay;
    duration_[index] = plain.duration;
    timeScale_[index] = plain.timeScale;
    end_[index] = plain.loops > 0 ? plain.duration * static_cast<float>(plain.loops)
                                  : std::numeric_limits<float>::infinity();
    flags_[index] = (plain.unscaled ? kUnscaled : 0) | (plain.loopType == LoopType::Yoyo ? kYoyo : 0) |
                    (plain.loopType == LoopType::Incremental ? kIncremental : 0);
    ease_[index] = plain.ease;
    overshoot_[index] = plain.overshoot;
    property_[index] = plain.property;
    loopType_[index] = plain.loopType;
    transforms_[index] = plain.transform;
    lives_[index] = plain.life;
    rotations_[index] = plain.rotation;
    const bool scalar =
        plain.property == TransformProperty::LocalX || plain.property == TransformProperty::LocalY;
    const engine::Vec3 from = scalar ? engine::Vec3(plain.scalar.from(), 0, 0) : plain.vector.from();
    const engine::Vec3 change = scalar ? engine::Vec3(plain.scalar.change(), 0, 0) : plain.vector.change();
    const float engine::Vec3::*axes[kAxes] = {&engine::Vec3::x, &engine::Vec3::y, &engine::Vec3::z};
    for (int axis = 0; axis < kAxes; ++axis) {
        from_[axis][index] = from.*axes[axis];
        change_[axis][index] = change.*axes[axis];
    }
}

void PlainTweens::Prepare(size_t begin, size_t end, float scaledDt, float unscaledDt) {
    base_ = begin;
    const size_t count = end - begin;
    RunClocks(count, scaledDt, unscaledDt, &elapsed_[begin], &delay_[begin], &duration_[begin],
              &timeScale_[begin], &end_[begin], &flags_[begin], points_.elapsed, points_.loop, points_.eased,
              kUnscaled, kYoyo);
    // One call per run of entries with the same ease.
    for (size_t run = 0; run < count;) {
        const Ease ease = ease_[begin + run];
        size_t runEnd = run + 1;
        while (runEnd < count && ease_[begin + runEnd] == ease) ++runEnd;
        EvaluateAll(ease, &points_.eased[run], &overshoot_[begin + run], runEnd - run);
        run = runEnd;
    }
    for (int axis = 0; axis < kAxes; ++axis)
        RunAxis(count, points_.loop, points_.eased, &flags_[begin], kIncremental, &from_[axis][begin],
                &change_[axis][begin], points_.value[axis]);
}

constexpr size_t kTransformsAhead = 12;

template <class Property>
inline void PlainTweens::ShowPoint(size_t index, size_t point) {
    using Value = typename Property::Value;
    engine::Transform& transform = *transforms_[index];
    const auto& value = points_.value;
    if constexpr (std::is_same_v<Value, float>) {
        Property::Write(transform, value[0][point]);
    } else if constexpr (std::is_same_v<Value, engine::Vec3>) {
        Property::Write(transform, {value[0][point], value[1][point], value[2][point]});
    } else {
        Show<Property>(transform, rotations_[index], points_.eased[point], points_.loop[point],
                       loopType_[index]);
    }
}

template <class Property>
size_t PlainTweens::ShowRun(size_t index, size_t end, bool checkLives) {
    // The arrays are read through local pointers: the compiler would load each again after every
    // write to a transform.
    const TransformProperty* property = property_.data();
    const engine::ObjectLife* const* lives = lives_.data();
    float* elapsed = elapsed_.data();
    const Points& points = points_;
    const size_t base = base_;
    engine::Transform* const* transforms = transforms_.data();
    for (; index < end; ++index) {
        // The transforms lie all over the heap: the line of the one some entries ahead is asked for
        // now (entries that are not plain have no transform).
        if (index + kTransformsAhead < end && transforms[index + kTransformsAhead])
            transforms[index + kTransformsAhead]->PrefetchLocalValues();
        const size_t point = index - base;
        if (property[index] != Property::kId || points.loop[point] < 0) break;
        if (checkLives && lives[index] && !lives[index]->alive) break;
        // Loops crossed on the way show nothing: without callbacks only the last point is ever seen.
        elapsed[index] = points.elapsed[point];
        ShowPoint<Property>(index, point);
    }
    return index;
}

size_t PlainTweens::ShowUntilFull(size_t begin, size_t end) {
    const bool checkLives = engine::ObjectLife::EndedCount() != livesSeenAt_;
    // One choice of property per run of entries of the same property.
    for (size_t index = begin; index < end;) {
        size_t next = index;
        switch (property_[index]) {
            case TransformProperty::LocalPosition:
                next = ShowRun<LocalPositionProperty>(index, end, checkLives);
                break;
            case TransformProperty::LocalX:
                next = ShowRun<LocalXProperty>(index, end, checkLives);
                break;
            case TransformProperty::LocalY:
                next = ShowRun<LocalYProperty>(index, end, checkLives);
                break;
            case TransformProperty::WorldPosition:
                next = ShowRun<WorldPositionProperty>(index, end, checkLives);
                break;
            case TransformProperty::LocalScale:
                next = ShowRun<LocalScaleProperty>(index, end, checkLives);
                break;
            case TransformProperty::LocalRotation:
                next = ShowRun<LocalRotationProperty>(index, end, checkLives);
                break;
            case TransformProperty::None:
                break;
        }
        if (next == index) return index;
        index = next;
    }
    return end;
}

void PlainTweens::Finish(uint64_t endedAtStart) {
    // Every entry was shown (its life looked at, when it had to be) or taken by the full step, and
    // entries made plain during the pulse were alive then: unless a life ended meanwhile, all are
    // known alive now.
    if (engine::ObjectLife::EndedCount() == endedAtStart) livesSeenAt_ = endedAtStart;
}

}  // namespace tween
