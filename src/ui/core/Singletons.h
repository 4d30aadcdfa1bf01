#pragma once
// Ways to reach one-of-a-kind objects. Each base is instantiated on its own concrete class
// (class ZrNetworkTool : public MonoSingleton<ZrNetworkTool>) and keeps one static field per
// class. The bases only find, create or load on first access; none destroys what it holds.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace singleton_detail {

// A class name without namespaces or template arguments ("ZrNetworkTool").
std::string SimpleClassName(const std::type_info& type);

// Name the engine gives an object nobody named.
inline constexpr const char* kDefaultObjectName = "New Object";

}  // namespace singleton_detail

// A plain object made by T's parameterless constructor on first access; it lives until the
// process ends.
template <class T>
class Singleton {
  public:
    static T& Instance() {
        if (!instance) instance.reset(new T());
        return *instance;
    }

  protected:
    Singleton() = default;

  private:
    static inline std::unique_ptr<T> instance;
};

// The first active T in the loaded scenes or among the objects kept across them, or else a new
// object named after T, kept across scene loads. A T found in a scene goes with its scene; the next
// access finds or makes another.
template <class T>
class MonoSingleton : public engine::Component {
  public:
    MonoSingleton() = default;
    static T* Instance() {
        if (sInstance) return sInstance.get();
        if (T* found = engine::SceneObject::FindFirstComponent<T>()) {
            sInstance = found;
            return found;
        }
        engine::SceneObject* object =
            engine::SceneObject::Create(singleton_detail::SimpleClassName(typeid(T)));
        sInstance = object->AddComponent<T>();
        object->KeepAcrossScenes();
        return sInstance.get();
    }

  private:
    static inline engine::Ref<T> sInstance;
};

// A new T on a new object of the current scene on first access (no search); it goes with the
// scene, and the next access after that makes another.
template <class T>
class CustomSingleton : public engine::Component {
  public:
    CustomSingleton() = default;
    static T* Instance() {
        if (!sInstance) {
            sInstance = engine::SceneObject::Create(singleton_detail::kDefaultObjectName)->AddComponent<T>();
        }
        return sInstance.get();
    }

  private:
    static inline engine::Ref<T> sInstance;
};

// For services placed in a scene beforehand: the first active T found (kept objects included), or
// none ("No Instance" logged on every such access). Never creates one.
template <class T>
class PrefabSingleton : public engine::Component {
  public:
    PrefabSingleton() = default;
    static T* Instance() {
        if (!sInstance) sInstance = engine::SceneObject::FindFirstComponent<T>();
        if (!sInstance) engine::Log::Error("No Instance");
        return sInstance.get();
    }

  private:
    static inline engine::Ref<T> sInstance;
};

// A T made by its parameterless constructor and attached to no object. The base owns it (it is
// outside the scene tree) for the life of the process.
template <class T>
class ActivatorSingleton : public engine::Component {
  public:
    ActivatorSingleton() = default;
    static T* Instance() {
        if (!sInstance) sInstance = std::make_unique<T>();
        return sInstance.get();
    }

  private:
    static inline std::unique_ptr<T> sInstance;
};
