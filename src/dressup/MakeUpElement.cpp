/*
 * Ties a makeup part to the texture that keeps its paint, either one handed in or a new one of the
 * main texture's size, without copying its pixels.
 */
#include "dressup/MakeUpElement.h"

#include "engine/world/Renderer.h"

MakeUpElement::MakeUpElement(engine::SceneObject* oj, std::shared_ptr<engine::Texture> texture)
    : target(oj), saveTexture(std::move(texture)) {}

MakeUpElement::MakeUpElement(engine::SceneObject* oj) : target(oj) {
    auto* renderer = oj->GetComponent<engine::Renderer>();
    std::shared_ptr<engine::Texture> main = renderer ? renderer->sharedMaterial->mainTexture() : nullptr;
    saveTexture = main ? std::make_shared<engine::Texture>(main->Width(), main->Height())
                       : std::make_shared<engine::Texture>();
}
