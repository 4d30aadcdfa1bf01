#pragma once
// A paintable makeup part of a role: the part's object, the texture its saved paint goes into, and
// whether it was saved.
#include <memory>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/render/Texture.h"

class MakeUpElement {
  public:
    MakeUpElement(engine::SceneObject* oj, std::shared_ptr<engine::Texture> texture);
    // The saved texture takes the size of the part's "_MainTex" (empty when it has none).
    explicit MakeUpElement(engine::SceneObject* oj);

    engine::Ref<engine::SceneObject> target;
    std::shared_ptr<engine::Texture> saveTexture;
    bool isSaved = false;
};
