/*
 * Evaluates colour gradients and number curves from keys sorted once, at construction. Both share
 * EvaluateKeys, which finds the surrounding keys and leaves the blending to the function passed
 * in.
 */
#include "engine/world/Curves.h"

#include <algorithm>

namespace engine {

namespace {

// Index of the last key at or before t, or -1 before the first.
template <class Key>
int KeyBefore(const std::vector<Key>& keys, float t) {
    int found = -1;
    // Stops at the first later key, so it relies on sorted keys. With keys at 0, 0.5 and 0.5, t =
    // 0.5 gives index 2, making a sudden step.
    for (int i = 0; i < static_cast<int>(keys.size()) && keys[i].time <= t; ++i) found = i;
    return found;
}

template <class Key, class Mix>
auto EvaluateKeys(const std::vector<Key>& keys, float t, Mix mix) {
    int i = KeyBefore(keys, t);
    // The keys must not be empty, which both callers check first.
    if (i < 0) return mix(keys.front(), keys.front(), 0.0f);
    if (i + 1 >= static_cast<int>(keys.size())) return mix(keys.back(), keys.back(), 0.0f);
    const Key &a = keys[i], &b = keys[i + 1];
    float span = b.time - a.time;
    // Keys at 0.2 and 0.6 with t = 0.3 give a fraction of 0.25.
    return mix(a, b, span > 0 ? (t - a.time) / span : 0.0f);
}

template <class Key>
std::vector<Key> Sorted(std::vector<Key> keys) {
    // Stable, so keys sharing a time keep their given order and a step keeps its direction.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return keys;
}

}  // namespace

Gradient::Gradient(std::vector<Key> keys) : keys_(Sorted(std::move(keys))) {}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::White();
    return EvaluateKeys(keys_, t,
                        [](const Key& a, const Key& b, float f) { return Color::Lerp(a.color, b.color, f); });
}

Curve::Curve(std::vector<Key> keys) : keys_(Sorted(std::move(keys))) {}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 1;
    return EvaluateKeys(keys_, t,
                        [](const Key& a, const Key& b, float f) { return Lerp(a.value, b.value, f); });
}

}  // namespace engine
