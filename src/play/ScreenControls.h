#pragma once
// Small helpers the play screen's parts share for showing controls and giving them pictures.
#include <string>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiImage.h"
#include "ui/ImageAdapter.h"
#include "ui/XMUGUITools.h"

namespace screen_controls {

inline void SetShown(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    if (!part) return;
    if constexpr (std::is_same_v<T, engine::SceneObject>)
        part->SetActive(shown);
    else
        part->sceneObject()->SetActive(shown);
}

template <class T>
bool IsShown(const engine::Ref<T>& part) {
    if (!part) return false;
    if constexpr (std::is_same_v<T, engine::SceneObject>)
        return part->activeSelf();
    else
        return part->sceneObject()->activeSelf();
}

// A sprite of the atlas "Game", the image sized to it; a caption shows its Chinese drawing under Chinese.
inline void SetSpriteNative(engine::UiImage* image, const std::string& sprite) {
    auto atlas = XMUGUITools::GetSpriteAtlas("Game");
    if (!image || !atlas) return;
    image->SetSprite(atlas->GetSprite(sprite));
    if (auto* chinese = image->sceneObject()->GetComponent<ImageAdapter>()) chinese->Follow(sprite);
    image->SetNativeSize();
}

}  // namespace screen_controls
