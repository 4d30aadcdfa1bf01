/*
 * Stores keyframed tracks and applies them to objects found by path below a root. The Add methods
 * lengthen the clip to the last key and drop empty tracks, which lets the sampling helpers read
 * the first key without a check. Sample maps the time into the clip, blends positions, rotations
 * and scales by weight, then sets sprites and active states outright. Keys must be in ascending
 * time order, as the helpers search from the front and LastTime reads the back.
 */
#include "engine/world/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/world/SpriteTarget.h"

namespace engine {

namespace {

SceneObject* Resolve(SceneObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* found = root.transform().Find(path);
    // Null when the path leads nowhere; Sample then skips that track and plays the others.
    return found ? &found->sceneObject() : nullptr;
}

Vec3 Interpolate(const std::vector<AnimationClip::Key<Vec3>>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            // Keys of 0 at time 0 and 10 at time 2 give 2.5 at t = 0.5. Where two later keys share
            // a time, the value jumps to the second one.
            return Vec3::Lerp(keys[i - 1].value, keys[i].value, span > 0 ? (t - keys[i - 1].time) / span : 1);
        }
    }
    return keys.back().value;
}

// The value of the last key at or before t (the first key before it).
template <class T>
const T& Step(const std::vector<AnimationClip::Key<T>>& keys, float t) {
    // Also the answer when t lies before the first key.
    const T* value = &keys.front().value;
    for (const auto& key : keys) {
        if (key.time > t) break;
        value = &key.value;
    }
    return *value;
}

template <class T>
float LastTime(const std::vector<AnimationClip::Key<T>>& keys) {
    return keys.empty() ? 0 : keys.back().time;
}

}  // namespace

void AnimationClip::AddPositionTrack(std::string path, std::vector<Key<Vec3>> keys) {
    // Has to run before the keys are moved into the track.
    Extend(LastTime(keys));
    if (!keys.empty()) vectors_.push_back({std::move(path), Property::Position, std::move(keys)});
}

void AnimationClip::AddEulerTrack(std::string path, std::vector<Key<Vec3>> keys) {
    Extend(LastTime(keys));
    if (!keys.empty()) vectors_.push_back({std::move(path), Property::Euler, std::move(keys)});
}

void AnimationClip::AddScaleTrack(std::string path, std::vector<Key<Vec3>> keys) {
    Extend(LastTime(keys));
    if (!keys.empty()) vectors_.push_back({std::move(path), Property::Scale, std::move(keys)});
}

void AnimationClip::AddSpriteTrack(std::string path, std::vector<Key<std::shared_ptr<Sprite>>> keys) {
    Extend(LastTime(keys));
    if (!keys.empty()) sprites_.push_back({std::move(path), std::move(keys)});
}

void AnimationClip::AddActiveTrack(std::string path, std::vector<Key<bool>> keys) {
    Extend(LastTime(keys));
    if (!keys.empty()) actives_.push_back({std::move(path), std::move(keys)});
}

void AnimationClip::Sample(SceneObject& root, float time, float weight) const {
    // A looping clip of length 2 sampled at 5 gives 1, and at exactly 2 it is back at 0. The
    // length check keeps fmod from dividing by zero, and negative times count as 0.
    float t = length_ <= 0 ? 0
              : loop       ? std::fmod(std::max(time, 0.0f), length_)
                           : std::clamp(time, 0.0f, length_);
    for (const VectorTrack& track : vectors_) {
        SceneObject* target = Resolve(root, track.path);
        if (!target) continue;
        Transform& tr = target->transform();
        Vec3 value = Interpolate(track.keys, t);
        switch (track.property) {
            case Property::Position:
                // Blends from the current value, so repeated calls add up: with weight 0.25 and
                // target 10, a position of 0 becomes 2.5 and then 4.375.
                tr.SetLocalPosition(Vec3::Lerp(tr.localPosition(), value, weight));
                break;
            case Property::Scale:
                tr.SetLocalScale(Vec3::Lerp(tr.localScale(), value, weight));
                break;
            case Property::Euler:
                // Keys are interpolated as angles before the conversion, so a track from 0 to 360
                // degrees makes a full turn.
                tr.SetLocalRotation(Quat::Slerp(tr.localRotation(), Quat::Euler(value), weight));
                break;
        }
    }
    if (weight < 0.5f) return;
    for (const SpriteTrack& track : sprites_) {
        SceneObject* target = Resolve(root, track.path);
        auto* holder = target ? target->GetComponent<SpriteTarget>() : nullptr;
        if (holder) holder->SetAnimatedSprite(Step(track.keys, t));
    }
    for (const ActiveTrack& track : actives_) {
        SceneObject* target = Resolve(root, track.path);
        // The root is left out, so a clip cannot switch off the object it is applied to.
        if (target && target != &root) target->SetActive(Step(track.keys, t));
    }
}

}  // namespace engine
