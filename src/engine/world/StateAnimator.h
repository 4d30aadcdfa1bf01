#pragma once
// A state animator: layers of named states, each playing a clip; transitions between states on
// triggers or when a state has played far enough, cross-fading over a time; a speed for all.
// The definition (AnimatorController) is shared data; each animator keeps its own playback.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/world/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // none: an empty state of length 0
    float speed = 1;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::string trigger;  // empty: no trigger needed
    bool hasExitTime = false;
    float exitTime = 1;     // normalised time of `from` at which it may leave
    float duration = 0.1f;  // cross-fade, seconds
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // the first state when empty
    float weight = 1;          // layers above the first blend over it by their weight
};

struct AnimatorController {
    std::vector<AnimatorLayer> layers;
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // loops done plus the fraction of the current one
    float length = 0;          // seconds
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class StateAnimator : public Cloneable<StateAnimator> {
  public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    int layerCount() const;
    bool HasState(int layer, std::string_view state) const;

    // Jumps to `state` on `layer` (-1: the first layer that has it) at a normalised time; an
    // unknown state logs a warning and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    // Blends from the current state into `state` over `duration` seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1, float normalizedTime = 0);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded into; an empty record when not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Advances by dt seconds (times `speed`), follows transitions and applies the clips.
    void Advance(float dt);
    void Update() override;

  private:
    struct Playhead {
        int state = -1;
        float time = 0;  // seconds into the state
    };
    struct LayerPlayback {
        Playhead current, next;
        float fadeTime = 0, fadeDuration = 0;
        bool started = false;
    };

    void EnsurePlayback() const;
    int FindLayer(std::string_view state) const;
    int FindState(int layer, std::string_view state) const;
    AnimatorStateInfo Info(int layer, const Playhead& head) const;
    float StateLength(int layer, int state) const;
    void StartFade(int layer, int state, float duration, float normalizedTime);
    void FollowTransitions(int layer);
    void Apply(int layer);

    mutable std::vector<LayerPlayback> playback_;  // sized to the controller on first use
    std::map<std::string, bool, std::less<>> triggers_;
};

}  // namespace engine
