#pragma once
// A headless engine with the kit's art registered, a fresh preference store and data folder, and a
// perspective main camera at (0, 0, -10) looking along +Z over a 400 x 400 screen.
#include <gtest/gtest.h>

#include "dressup/DressupArt.h"
#include "engine/EngineFixture.h"
#include "engine/Screen.h"
#include "engine/data/Paths.h"
#include "engine/data/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/world/Camera.h"
#include "engine/world/FrameRenderer.h"
#include "support/TempFolder.h"

namespace dressuptest {

class DressupTest : public enginetest::EngineTest {
  protected:
    DressupTest() {
        engine::Paths::SetPersistentDataPath(data_.Path());
        engine::Prefs::Close();
        engine::RegisterRenderAssets();
        DressupArt::Register();
        engine::Screen::SetResolution(400, 400);
        engine::SceneObject* eye = engine::SceneObject::Create("Main Camera");
        eye->transform().SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        camera->isMainCamera = true;
    }
    ~DressupTest() override {
        engine::Prefs::Close();
        engine::Paths::ResetOverrides();
    }

    // The ray from the main camera through a world point.
    engine::Ray RayTo(engine::Vec3 world) const {
        engine::Vec3 from = camera->transform().position();
        return {from, (world - from).Normalized()};
    }

    static engine::Pixel PixelAt(const engine::Texture& texture, int x, int y) {
        return texture.Pixels().At(x, y);
    }

    testing_support::TempFolder data_;
    engine::Camera* camera = nullptr;
};

}  // namespace dressuptest
