/*
 * Advances the chosen clip by game time and poses the object with it, from Play() until a clip
 * that does not loop reaches its end.
 */
#include "ui/toolkit/ClipAnimationPlayer.h"

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

void ClipAnimationPlayer::AddClip(std::shared_ptr<engine::AnimationClip> added, std::string name) {
    clips_.emplace_back(std::move(name), std::move(added));
}

std::shared_ptr<engine::AnimationClip> ClipAnimationPlayer::GetClip(std::string_view name) const {
    // Names may repeat; the clip added first wins.
    for (const auto& [clipName, found] : clips_)
        if (clipName == name) return found;
    return nullptr;
}

bool ClipAnimationPlayer::Play() {
    if (!clip) return false;
    time_ = 0;
    playing_ = true;
    // Shows the opening pose at once instead of waiting for the next Update.
    clip->Sample(*sceneObject(), 0);
    return true;
}

void ClipAnimationPlayer::Update() {
    if (!playing_ || !clip) return;
    time_ += engine::Time::deltaTime();
    // Clamped so that the last sample falls exactly on the clip's end.
    if (!clip->loop && time_ >= clip->length()) {
        time_ = clip->length();
        playing_ = false;
    }
    clip->Sample(*sceneObject(), time_);
    engine::Engine::Current().RequestFrame();
}
