/*
 * Builds a notice as its own canvas that outlives scene changes, then lets a component on its root
 * time it, fade it and destroy it. No pointer to the notice is kept: Show and Shown find it by its
 * object name, so at most one may exist at a time.
 */
#include "sdk/ShortNotice.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"

namespace sdk {
namespace {

constexpr int kSortOrder = 1100;  // above the house ads
constexpr float kFontSize = 30;
constexpr float kPadding = 36;
constexpr float kWidest = 660;

engine::UiRect& CentredRect(engine::SceneObject& object, engine::Vec2 anchor, engine::Vec2 size,
                            engine::Vec2 position) {
    auto* rect = object.AddComponent<engine::UiRect>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *rect;
}

// Accepts null, so Shown can pass on a failed search and return an empty string.
engine::UiLabel* LabelOf(engine::SceneObject* root) {
    return root ? root->GetComponentInChildren<engine::UiLabel>(true) : nullptr;
}

}  // namespace

void ShortNotice::Show(const std::string& text) {
    if (engine::SceneObject* previous = engine::SceneObject::Find(kObjectName))
        engine::Object::DestroyNow(previous);
    engine::SceneObject* root = engine::SceneObject::Create(kObjectName);
    root->KeepAcrossScenes();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {720, 1280};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortOrder = kSortOrder;
    auto* group = root->AddComponent<engine::UiGroup>();
    // Together with the raycast flags below, this lets taps through to whatever lies under the
    // notice.
    group->blocksRaycasts = false;

    engine::SceneObject* strip = engine::SceneObject::Create("Notice", &root->transform());
    engine::UiRect& stripRect = CentredRect(*strip, {0.5f, 0}, {kWidest, 80}, {0, 300});
    auto* backing = strip->AddComponent<engine::UiImage>();
    if (auto atlas = engine::Resources::Load<engine::SpriteAtlas>("UI/UIAtlas/Game"))
        backing->SetSprite(atlas->GetSprite("panel"));
    if (backing->sprite() && backing->sprite()->Border().Any()) backing->type = engine::UiImageType::Sliced;
    backing->color = engine::Color(0.1f, 0.06f, 0.2f, 0.88f);
    backing->raycastTarget = false;

    engine::SceneObject* line = engine::SceneObject::Create("Text", &strip->transform());
    CentredRect(*line, {0.5f, 0.5f}, {kWidest - kPadding, 60}, {0, 0});
    auto* label = line->AddComponent<engine::UiLabel>();
    label->text = text;
    label->color = engine::Color::White();
    label->raycastTarget = false;
    label->FitOnOneLine(kWidest - kPadding, kFontSize);
    // Measured after the fitting, so the strip hugs the text as drawn: a width of 300 gives 336,
    // and 660 is the limit.
    stripRect.SetSizeDelta({std::min(kWidest, label->preferredWidth() + kPadding), 80});
    // Added last, so the timer starts on a finished notice.
    root->AddComponent<ShortNotice>();
}

std::string ShortNotice::Shown() {
    engine::UiLabel* label = LabelOf(engine::SceneObject::Find(kObjectName));
    return label ? label->text : std::string();
}

void ShortNotice::Update() {
    engine::Engine::Current().RequestFrame();  // it goes on time even on a screen that idles
    shownFor_ += engine::Time::unscaledDeltaTime();
    if (auto* group = sceneObject()->GetComponent<engine::UiGroup>())
        group->alpha = std::clamp((kSeconds - shownFor_) / kFadeSeconds, 0.0f, 1.0f);
    if (shownFor_ >= kSeconds) engine::Object::Destroy(sceneObject());
}

}  // namespace sdk
