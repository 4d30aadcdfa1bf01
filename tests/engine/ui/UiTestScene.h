#pragma once
// A headless engine with a 540 x 960 screen and a canvas "UI_Root" where one UI unit is one pixel,
// plus helpers to build rectangles and to feed pointer input frame by frame.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

class UiTestScene {
  public:
    UiTestScene() {
        engine::Screen::SetResolution(540, 960);
        root = engine::SceneObject::Create("UI_Root");
        canvas = root->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        canvas->ApplyLayout();
    }

    // A rectangle centred at `center` (UI units from the parent's centre) with an image on it.
    engine::SceneObject* Panel(const std::string& name, engine::Vec2 center, engine::Vec2 size,
                               engine::SceneObject* parent = nullptr) {
        engine::SceneObject* object =
            engine::SceneObject::Create(name, &(parent != nullptr ? parent : root)->transform());
        auto* rect = object->AddComponent<engine::UiRect>();
        rect->SetSize(size);
        rect->SetAnchoredPosition(center);
        object->AddComponent<engine::UiImage>();
        return object;
    }

    // Screen pixel of a point given relative to the screen's centre.
    static engine::Vec2 Screen(engine::Vec2 fromCenter) { return {270 + fromCenter.x, 480 + fromCenter.y}; }

    void Pointer(engine::PointerPhase phase, engine::Vec2 fromCenter,
                 int pointerId = engine::kMousePointerId) {
        engine::PointerInput input;
        input.phase = phase;
        input.pointerId = pointerId;
        input.position = Screen(fromCenter);
        events().QueuePointer(input);
        Frame();
    }
    void Press(engine::Vec2 at) { Pointer(engine::PointerPhase::Down, at); }
    void MoveTo(engine::Vec2 at) { Pointer(engine::PointerPhase::Move, at); }
    void Release(engine::Vec2 at) { Pointer(engine::PointerPhase::Up, at); }
    void Click(engine::Vec2 at) {
        Press(at);
        Release(at);
    }
    void Key(engine::Key key, bool pressed = true) {
        events().QueueKey({key, pressed, false});
        Frame();
    }
    void Frame(float dt = 1.0f / 60) { engine.Step(dt); }
    engine::UiEventSystem& events() { return engine::UiEventSystem::Current(); }

    engine::Engine engine;
    engine::SceneObject* root = nullptr;
    engine::Canvas* canvas = nullptr;
};
