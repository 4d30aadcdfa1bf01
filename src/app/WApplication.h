#pragma once
// The single root object of an application: named "_LibraryHost_", kept across scene loads, carrying
// the sound player. Subclasses fill in the creation step and the background/foreground entry points,
// which the platform calls by name on that object.
#include "engine/Component.h"
#include "engine/Object.h"
#include "ui/core/Delegates.h"

class WApplication : public engine::Component {
  public:
    static constexpr const char* kHostObjectName = "_LibraryHost_";
    static constexpr const char* kSecondInstanceError =
        "Library: There can be only one instance for WApplication.";

    // The live root, or none.
    static WApplication* AppInstance() { return s_instance.get(); }

    static ED_Void onApplicationDidEnterBackground;
    static ED_Void onApplicationWillEnterForeground;

    WApplication();

    void Awake() final;
    void Start() final;
    void LateUpdate() final;

    virtual void ApplicationDidEnterBackground();
    virtual void ApplicationWillEnterForeground();

  protected:
    // The creation step. A second root while one is alive throws std::logic_error.
    virtual void SuperOnAwake();
    virtual void SuperOnStart();
    virtual void SuperLateUpdate() {}
    virtual void OnApplicationStart() {}

  private:
    static engine::Ref<WApplication> s_instance;
};
