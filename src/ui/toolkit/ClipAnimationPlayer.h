#pragma once
// Plays one animation clip on its object from the start: once, or over and over when the clip
// loops. Clips are kept by name; `clip` is the one Play() plays.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/world/AnimationClip.h"

class ClipAnimationPlayer : public engine::Cloneable<ClipAnimationPlayer> {
  public:
    std::shared_ptr<engine::AnimationClip> clip;

    void AddClip(std::shared_ptr<engine::AnimationClip> added, std::string name);
    std::shared_ptr<engine::AnimationClip> GetClip(std::string_view name) const;
    // Starts `clip` from its beginning; false without one.
    bool Play();
    bool isPlaying() const { return playing_; }

    void Update() override;

  private:
    std::vector<std::pair<std::string, std::shared_ptr<engine::AnimationClip>>> clips_;
    float time_ = 0;
    bool playing_ = false;
};
