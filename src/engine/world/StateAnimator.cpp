/*
 * Plays layered states, each layer holding a current playhead and, during a cross-fade, a next
 * one. Advance moves the playheads, completes a fade whose time is up, looks for a transition to
 * start and then samples the clips onto the object, one layer after another. Play, CrossFade and
 * fired transitions all start a state through StartFade. Playback is built on demand by
 * EnsurePlayback, which has to run before anything indexes a layer's playback.
 */
#include "engine/world/StateAnimator.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

int StateAnimator::layerCount() const {
    return controller ? static_cast<int>(controller->layers.size()) : 0;
}

bool StateAnimator::HasState(int layer, std::string_view state) const {
    return FindState(layer, state) >= 0;
}

int StateAnimator::FindLayer(std::string_view state) const {
    for (int layer = 0; layer < layerCount(); ++layer)
        if (FindState(layer, state) >= 0) return layer;
    return -1;
}

int StateAnimator::FindState(int layer, std::string_view state) const {
    if (layer < 0 || layer >= layerCount()) return -1;
    const auto& states = controller->layers[layer].states;
    for (int i = 0; i < static_cast<int>(states.size()); ++i)
        if (states[i].name == state) return i;
    return -1;
}

float StateAnimator::StateLength(int layer, int state) const {
    const auto& clip = controller->layers[layer].states[state].clip;
    return clip ? clip->length() : 0;
}

void StateAnimator::EnsurePlayback() const {
    // Playback is rebuilt only when the layer count changes, which also drops any running fade.
    if (static_cast<int>(playback_.size()) == layerCount()) return;
    playback_.assign(layerCount(), {});
    for (int layer = 0; layer < layerCount(); ++layer) {
        const AnimatorLayer& def = controller->layers[layer];
        // The index is -1, meaning nothing plays, when the layer has no states or its named
        // default is not among them.
        int first =
            def.defaultState.empty() ? (def.states.empty() ? -1 : 0) : FindState(layer, def.defaultState);
        playback_[layer].current.state = first;
    }
}

void StateAnimator::Play(std::string_view state, int layer, float normalizedTime) {
    CrossFade(state, 0, layer, normalizedTime);
}

void StateAnimator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    EnsurePlayback();
    // When no layer has the state, the -1 goes on into FindState, which rejects it, so the check
    // below covers both failures.
    if (layer < 0) layer = FindLayer(state);
    int index = FindState(layer, state);
    if (index < 0) {
        Log::Warning("StateAnimator: no state " + std::string(state) + " on " + sceneObject()->name());
        return;
    }
    StartFade(layer, index, duration, normalizedTime);
}

void StateAnimator::StartFade(int layer, int state, float duration, float normalizedTime) {
    LayerPlayback& p = playback_[layer];
    // Normalised time becomes seconds here: 0.5 in a state 2 seconds long starts at 1.
    Playhead head{state, normalizedTime * StateLength(layer, state)};
    p.started = true;
    // Without a current state there is nothing to blend from, so the new one starts at once
    // whatever the duration.
    if (duration <= 0 || p.current.state < 0) {
        p.current = head;
        p.next = {};
        p.fadeDuration = 0;
        return;
    }
    if (p.next.state >= 0) p.current = p.next;  // a fade interrupted by another goes on from its target
    p.next = head;
    p.fadeTime = 0;
    p.fadeDuration = duration;
}

void StateAnimator::SetTrigger(std::string_view name) {
    triggers_[std::string(name)] = true;
}
void StateAnimator::ResetTrigger(std::string_view name) {
    triggers_[std::string(name)] = false;
}

AnimatorStateInfo StateAnimator::Info(int layer, const Playhead& head) const {
    if (layer < 0 || layer >= layerCount() || head.state < 0) return {};
    const AnimatorState& state = controller->layers[layer].states[head.state];
    float length = StateLength(layer, head.state);
    // A state of length 0 reports normalised time 1, so it counts as played through and the
    // division by zero is avoided.
    return {state.name, length > 0 ? head.time / length : 1, length, state.clip && state.clip->loop};
}

AnimatorStateInfo StateAnimator::GetCurrentAnimatorStateInfo(int layer) const {
    EnsurePlayback();
    if (layer < 0 || layer >= static_cast<int>(playback_.size())) return {};
    return Info(layer, playback_[layer].current);
}

AnimatorStateInfo StateAnimator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    return Info(layer, playback_[layer].next);
}

bool StateAnimator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(playback_.size()) && playback_[layer].next.state >= 0;
}

void StateAnimator::FollowTransitions(int layer) {
    LayerPlayback& p = playback_[layer];
    // A running fade holds back new transitions; a trigger set meanwhile stays set and can fire
    // once the fade ends.
    if (p.next.state >= 0 || p.current.state < 0) return;
    const AnimatorLayer& def = controller->layers[layer];
    const std::string& currentName = def.states[p.current.state].name;
    float normalized = Info(layer, p.current).normalizedTime;
    // Transitions are tried in list order and the first that fits is taken, so at most one starts
    // per call.
    for (const AnimatorTransition& t : def.transitions) {
        if (!t.from.empty() && t.from != currentName) continue;
        // A transition from any state must not re-enter the state already playing, or it could
        // restart it again and again.
        if (t.from.empty() && t.to == currentName) continue;
        if (t.trigger.empty() && !t.hasExitTime) continue;
        auto trigger = triggers_.find(t.trigger);
        if (!t.trigger.empty() && (trigger == triggers_.end() || !trigger->second)) continue;
        if (t.hasExitTime && normalized < t.exitTime) continue;
        int target = FindState(layer, t.to);
        // The target is checked before the trigger is cleared, so a transition to an unknown state
        // does not use the trigger up.
        if (target < 0) continue;
        if (!t.trigger.empty()) trigger->second = false;  // a trigger is used up by the transition it fires
        StartFade(layer, target, t.duration, 0);
        return;
    }
}

void StateAnimator::Advance(float dt) {
    if (!controller) return;
    EnsurePlayback();
    for (int layer = 0; layer < layerCount(); ++layer) {
        LayerPlayback& p = playback_[layer];
        auto speedOf = [&](const Playhead& h) {
            return controller->layers[layer].states[h.state].speed * speed;
        };
        if (p.current.state >= 0) p.current.time += dt * speedOf(p.current);
        if (p.next.state >= 0) {
            p.next.time += dt * speedOf(p.next);
            // The fade ignores the speeds of the states: with `speed` 2, a fade of 0.5 seconds is
            // over after 0.25.
            p.fadeTime += dt * speed;
            if (p.fadeTime >= p.fadeDuration) {
                // The playhead moves over with its time, so the clip goes on from where the fade
                // had brought it.
                p.current = p.next;
                p.next = {};
            }
        }
        FollowTransitions(layer);
        Apply(layer);
    }
}

void StateAnimator::Update() {
    Advance(Time::deltaTime());
}

void StateAnimator::Apply(int layer) {
    const LayerPlayback& p = playback_[layer];
    const AnimatorLayer& def = controller->layers[layer];
    // The first layer is the base and is applied in full, whatever weight it defines.
    float layerWeight = layer == 0 ? 1 : def.weight;
    auto sample = [&](const Playhead& head, float weight) {
        if (head.state < 0 || weight <= 0) return;
        const auto& clip = def.states[head.state].clip;
        if (clip) clip->Sample(*sceneObject(), head.time, weight);
    };
    sample(p.current, layerWeight);
    // The next state is sampled over the current one: halfway through a fade on a layer weighing
    // 0.8 it gets 0.4. The division is sound because StartFade sets a next state only with a
    // duration above 0.
    if (p.next.state >= 0) sample(p.next, layerWeight * std::clamp(p.fadeTime / p.fadeDuration, 0.0f, 1.0f));
}

}  // namespace engine
