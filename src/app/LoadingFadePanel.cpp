/*
 * Fades the cover by tweening the alpha of one canvas group, to 1 for covered and to 0 for clear;
 * both directions share FadeTo and differ only in the target.
 */
#include "app/LoadingFadePanel.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiGroup.h"
#include "tween/Tweens.h"
#include "ui/WJUtils.h"

void LoadingFadePanel::Init() {
    mContent = WJUtils::FindComponent<engine::UiGroup>(sceneObject(), "Content");
    if (!mContent) {
        engine::Log::Error("LoadingFadePanel needs a child \"Content\" with a canvas group");
        return;
    }
    // Starts clear, so the first FadeIn has a way to go.
    mContent->alpha = 0;
}

void LoadingFadePanel::FadeIn(ED_Void callback) {
    FadeTo(1, std::move(callback));
}

void LoadingFadePanel::FadeOut(ED_Void callback) {
    FadeTo(0, std::move(callback));
}

void LoadingFadePanel::FadeTo(float alpha, ED_Void callback) {
    engine::UiGroup* group = mContent.get();
    if (!group) {
        // Without a group the caller is still told, or its scene change would stop here.
        if (callback) callback();
        return;
    }
    tween::Tweens::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
                      kFadeTime)
        .Bind(*group)
        .OnComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}
