/*
 * Ends the lives of objects, either later through the engine's schedule or at once. The life
 * record that Refs consult is ended by the destructor at the latest. Immediate destruction runs
 * the destroy hooks first and only then detaches the object from its owner.
 */
#include "engine/Object.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

Object::Object() : life_(std::make_shared<ObjectLife>()) {}

Object::Object(std::string name) : name_(std::move(name)), life_(std::make_shared<ObjectLife>()) {}

Object::Object(std::shared_ptr<ObjectLife> sharedLife) : life_(std::move(sharedLife)) {}

Object::Object(const Object& other) : name_(other.name_), life_(std::make_shared<ObjectLife>()) {}

Object::~Object() {
    life_->End();
}

namespace {
// Tells callers to stop, after logging, when the object is a Transform, since its life is shared
// with its SceneObject.
bool RefuseTransform(Object* object) {
    if (!dynamic_cast<Transform*>(object)) return false;
    Log::Error("A Transform cannot be destroyed; destroy its SceneObject instead");
    return true;
}
}  // namespace

void Object::Destroy(Object* object, float delay) {
    // The life is checked before the Transform test, so a repeated request for a dead object is
    // dropped without a log line.
    if (!object || !object->life_->alive || RefuseTransform(object)) return;
    Engine::Current().ScheduleDestroy(*object, delay);
}

void Object::DestroyNow(Object* object) {
    if (!object || RefuseTransform(object)) return;
    // Hooks already running for this object (a nested call) are not repeated; it still leaves the tree.
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        sceneObject->RunDestroy();
        // Ownership moves to the engine's graveyard; a null result means there was nothing to
        // take.
        if (auto dead = sceneObject->TakeFromOwner()) Engine::Current().Bury(std::move(dead));
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        component->RunDestroy();
        if (component->sceneObject_) component->sceneObject_->RemoveComponent(*component);
    }
}

}  // namespace engine
