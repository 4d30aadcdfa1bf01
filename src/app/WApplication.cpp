/*
 * Sets up the application root and passes platform events on to delegates. Awake names the object
 * and SuperOnAwake claims the single instance; Start leads on to OnApplicationStart. The final
 * lifecycle methods only forward, so subclasses change the virtual steps behind them.
 */
#include "app/WApplication.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "sound/WJSound2D.h"

engine::Ref<WApplication> WApplication::s_instance;
ED_Void WApplication::onApplicationDidEnterBackground;
ED_Void WApplication::onApplicationWillEnterForeground;

WApplication::WApplication() {
    // These strings are the names the platform calls, so they must not change with the methods.
    RegisterMethod("ApplicationDidEnterBackground", &WApplication::ApplicationDidEnterBackground);
    RegisterMethod("ApplicationWillEnterForeground", &WApplication::ApplicationWillEnterForeground);
}

void WApplication::Awake() {
    sceneObject()->SetName(kHostObjectName);
    SuperOnAwake();
}

void WApplication::Start() {
    SuperOnStart();
}

void WApplication::LateUpdate() {
    SuperLateUpdate();
}

void WApplication::SuperOnAwake() {
    // Tested before anything is claimed, so a second root leaves s_instance untouched.
    if (s_instance) {
        engine::Log::Error(kSecondInstanceError);
        throw std::logic_error(kSecondInstanceError);
    }
    engine::Time::SetTargetFrameRate(60);
    s_instance = this;
    sceneObject()->AddComponent<WJSound2D>();
    sceneObject()->KeepAcrossScenes();
}

void WApplication::SuperOnStart() {
    OnApplicationStart();
}

void WApplication::ApplicationDidEnterBackground() {
    // An override that does not call this version silences the delegate.
    if (onApplicationDidEnterBackground) onApplicationDidEnterBackground();
}

void WApplication::ApplicationWillEnterForeground() {
    if (onApplicationWillEnterForeground) onApplicationWillEnterForeground();
}
