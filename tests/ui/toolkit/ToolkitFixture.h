#pragma once
// A headless engine with the sound player, the short clips the toolkit's keys play, and a canvas
// "UI_Root" where one UI unit is one screen pixel; helpers build popups and step time.
#include <string>
#include <vector>

#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "sound/SoundFixture.h"

namespace toolkittest {

constexpr float kStep = 0.05f;

class ToolkitTest : public soundtest::SoundTest {
  protected:
    ToolkitTest() {
        for (const char* name : {"popup", "button"}) AddClip(std::string("Audio/") + name, 0.5);
        CreatePlayer();
        engine::Screen::SetResolution(540, 960);
        root = engine::SceneObject::Create("UI_Root");
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        canvas->ApplyLayout();
    }

    // A rectangle with an image, centred at `center` in its parent.
    static engine::SceneObject* Widget(const std::string& name, engine::SceneObject* parent,
                                       engine::Vec2 size = {100, 100}, engine::Vec2 center = {}) {
        engine::SceneObject* object = engine::SceneObject::Create(name, &parent->transform());
        auto* rect = object->AddComponent<engine::UiRect>();
        rect->SetSize(size);
        rect->SetAnchoredPosition(center);
        object->AddComponent<engine::UiImage>();
        return object;
    }

    // A popup object with a "mask" and a "content" panel (with a group) below the canvas.
    engine::SceneObject* PopupObject(const std::string& name = "Popup") {
        engine::SceneObject* popup = Widget(name, root, {540, 960});
        Widget("mask", popup, {540, 960});
        Widget("content", popup, {300, 300})->AddComponent<engine::UiGroup>();
        return popup;
    }

    void Advance(float seconds) {
        for (float waited = 0; waited < seconds - 1e-4f; waited += kStep) engine.Step(kStep);
    }
    // Whether `key` has been played through the keyed sound service (or tried, for a key the
    // sound table does not know).
    bool SoundWasRequested(const std::string& key) const {
        return Common::s_soundIds.contains(key) || log.Contains(key);
    }

    engine::SceneObject* root = nullptr;
};

}  // namespace toolkittest
