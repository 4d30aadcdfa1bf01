#pragma once
// A headless engine with helpers to build small camera scenes and read their pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/render/PixelAssertions.h"
#include "engine/world/Camera.h"
#include "engine/world/MeshRenderer.h"

namespace worldtest {

using namespace pixeltest;

// 2 x 2, point-filtered: red top-left, green top-right, blue bottom-left, clear bottom-right.
inline std::shared_ptr<engine::Texture> Checker() {
    engine::Image image(2, 2);
    image.At(0, 0) = kRed, image.At(1, 0) = kGreen, image.At(0, 1) = kBlue, image.At(1, 1) = kClear;
    auto texture = std::make_shared<engine::Texture>(std::move(image));
    texture->filter = engine::FilterMode::Point;
    return texture;
}

inline std::shared_ptr<engine::Texture> Plain(engine::Pixel p) {
    return std::make_shared<engine::Texture>(engine::Image(1, 1, p));
}

class WorldTest : public ::testing::Test {
  protected:
    WorldTest() { engine::Log::SetPrinting(false); }
    ~WorldTest() override { engine::Log::SetPrinting(true); }

    // An orthographic camera at z = -10 looking along +Z, seeing 2 x 2 world units.
    engine::Camera* MakeCamera(std::string name = "Camera", engine::Color background = {0, 0, 0, 1}) {
        auto* camera = engine::SceneObject::Create(std::move(name))->AddComponent<engine::Camera>();
        camera->transform().SetPosition({0, 0, -10});
        camera->orthographic = true;
        camera->orthographicSize = 1;
        camera->backgroundColor = background;
        return camera;
    }

    // A 2 x 2 quad at the origin facing the camera.
    engine::MeshRenderer* MakeQuad(std::string name, std::shared_ptr<engine::Texture> texture,
                                   std::string shader = "Unlit/Transparent",
                                   engine::Color color = engine::Color::White()) {
        auto* renderer = engine::SceneObject::Create(std::move(name))->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::Mesh::Quad(2, 2);
        renderer->sharedMaterial = std::make_shared<engine::Material>(std::move(shader));
        renderer->sharedMaterial->SetMainTexture(std::move(texture));
        renderer->sharedMaterial->SetColor(color);
        return renderer;
    }

    engine::LogCapture log;
    engine::Engine engine;
};

}  // namespace worldtest
