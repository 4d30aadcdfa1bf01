/*
 * Listens for the button's click from Start on; each click restarts the press clip and plays the
 * sound, as the two flags say at that moment. The clip player is added on the first click that
 * needs it.
 */
#include "ui/toolkit/ButtonEffect.h"

#include <memory>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiButton.h"
#include "sound/Common.h"
#include "ui/toolkit/ClipAnimationPlayer.h"

void ButtonEffect::Start() {
    if (auto* button = sceneObject()->GetComponent<engine::UiButton>())
        button->onClick.AddListener([this] { OnButtonEffect(); });
}

void ButtonEffect::OnButtonEffect() {
    if (NeedAnimation) PlayPressAnimation();
    if (NeedSoundEffect) Common::PlaySoundEffect("Common:button");
}

void ButtonEffect::PlayPressAnimation() {
    auto* player = sceneObject()->GetComponent<ClipAnimationPlayer>();
    if (player == nullptr) {
        player = sceneObject()->AddComponent<ClipAnimationPlayer>();
        if (auto press = engine::Resources::Load<engine::AnimationClip>("Animation/Button")) {
            // Copied so that the new name does not land on the loaded clip.
            auto clip = std::make_shared<engine::AnimationClip>(*press);
            clip->name = "Button(Clone)";
            player->clip = clip;
            player->AddClip(clip, clip->name);
        }
    }
    player->Play();
}
