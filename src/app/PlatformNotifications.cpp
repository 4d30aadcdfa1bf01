/*
 * Keeps a component alive across scene loads and turns the engine's pause callback into a message,
 * sent by name to the host object if one exists at that moment.
 */
#include "app/PlatformNotifications.h"

#include "app/WApplication.h"
#include "engine/SceneObject.h"

PlatformNotifications* PlatformNotifications::Create() {
    engine::SceneObject* object = engine::SceneObject::Create(kObjectName);
    object->KeepAcrossScenes();
    return object->AddComponent<PlatformNotifications>();
}

void PlatformNotifications::OnApplicationPause(bool paused) {
    engine::SceneObject* host = engine::SceneObject::Find(WApplication::kHostObjectName);
    if (!host) return;
    host->SendMessage(paused ? "ApplicationDidEnterBackground" : "ApplicationWillEnterForeground");
}
