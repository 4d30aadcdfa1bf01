/*
 * Keeps the display mode in step with a stored preference: creation applies the saved value, and a
 * key press seen in the per-frame update flips the mode and saves it.
 */
#include "app/FullscreenSwitch.h"

#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/data/Prefs.h"
#include "engine/ui/UiEventSystem.h"

FullscreenSwitch* FullscreenSwitch::Create() {
    engine::SceneObject* object = engine::SceneObject::Create(kObjectName);
    object->KeepAcrossScenes();
    // Without a stored value the default of 0 applies, so the program starts windowed.
    engine::Screen::SetFullScreen(engine::Prefs::GetInt(kPreferenceKey, 0) == 1);
    return object->AddComponent<FullscreenSwitch>();
}

void FullscreenSwitch::Update() {
    using engine::Key;
    using engine::Keyboard;
    if (Keyboard::GetKeyDown(Key::F11) ||
        (Keyboard::GetKeyDown(Key::Enter) && Keyboard::HeldThisFrame(Key::Alt)))
        Toggle();
}

void FullscreenSwitch::Toggle() {
    const bool fullScreen = !engine::Screen::fullScreen();
    engine::Screen::SetFullScreen(fullScreen);
    engine::Prefs::SetInt(kPreferenceKey, fullScreen ? 1 : 0);
    engine::Prefs::Save();
}
