#pragma once
// Base of everything that lives in the scene tree, and the weak handle others hold to it.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every Ref to it; outlives the object so a Ref can tell it is gone.
struct ObjectLife {
    bool alive = true;

    // Ends the life (once); the object ends it, nobody else.
    void End() {
        if (!alive) return;
        alive = false;
        ++ended_;
    }
    // Lives ended so far. While it stays the same, a life seen alive still is: a holder that checks
    // every frame can skip reading the life itself, which is rarely in cache.
    static uint64_t EndedCount() { return ended_; }

  private:
    inline static uint64_t ended_ = 0;
};

class Object {
  public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }

    // Destroys a scene object (with its children and components) or a component at the end of the frame,
    // or once `delay` seconds of scaled time have passed. Until then it stays usable.
    static void Destroy(Object* object, float delay = 0);
    // Destroys at once: OnDisable/OnDestroy run now and every Ref reads as none on return.
    static void DestroyNow(Object* object);

  protected:
    Object();
    explicit Object(std::string name);
    // For parts that live and die with their owner (a Transform with its SceneObject).
    explicit Object(std::shared_ptr<ObjectLife> sharedLife);
    // A copy is a new object: same name, its own life.
    Object(const Object& other);

    void MarkDestroyed() { life_->End(); }

    std::string name_;

  private:
    std::shared_ptr<ObjectLife> life_;
};

// Weak handle to an Object (a SceneObject, a Transform or any Component type).
// "A destroyed object counts as none": get() is nullptr from the moment the object is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object), life_(object ? object->life() : nullptr) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other)
        : object_(other.object_), life_(other.life_) {}

    T* get() const { return life_ && life_->alive ? object_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void Reset() {
        object_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    template <class>
    friend class Ref;
    T* object_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
