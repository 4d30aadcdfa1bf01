/*
 * Keeps the object tree linked and converts between local and world space. Only local values are
 * stored; world values are worked out on demand by recursing through parent_ to the root, so
 * moving a parent moves its subtree with no further bookkeeping. Ownership sits in the children_
 * or roots_ lists, while parent_ is a plain back pointer, and SetParent must change both together.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
// An axis scaled to 0 cannot be inverted; 0 stands in so that no infinity or NaN enters the local
// values.
float SafeDivide(float a, float b) {
    return b == 0 ? 0 : a / b;
}
Vec3 SafeDivide(Vec3 a, Vec3 b) {
    return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)};
}
}  // namespace

Transform::Transform(SceneObject& owner) : Object(owner.life()), owner_(owner) {}

Transform::~Transform() = default;

const std::string& Transform::name() const {
    return owner_.name();
}

// Relies on scene_ being set for an object without a parent, which SetParent maintains.
std::vector<std::unique_ptr<SceneObject>>& Transform::OwningList() const {
    return parent_ ? parent_->children_ : owner_.scene_->roots_;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot move \"" + name() + "\" under itself or one of its children");
        return;
    }
    // World values and the scene are read before relinking, because they depend on the current
    // parent chain.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    Scene* scene = owner_.scene();
    // While the object is between lists, self is its only owner.
    std::unique_ptr<SceneObject> self = owner_.TakeFromOwner();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
        owner_.scene_ = nullptr;
    } else {
        scene->roots_.push_back(std::move(self));
        owner_.scene_ = scene;
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // With a world scale of 6 under a parent of lossy scale 2, the local scale becomes 3.
        localScale_ = parent ? SafeDivide(worldScale, parent->lossyScale()) : worldScale;
    }
    // The new ancestors may differ in activity from the old ones.
    owner_.RefreshActivity();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &children_[index]->transform_;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = OwningList();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &owner_) return static_cast<int>(i);
    return -1;
}

// Out-of-range indices are clamped, which SetAsLastSibling relies on. Rotating shifts only the
// siblings in between and keeps their order: in A B C D, moving 0 to 2 gives B C A D, and moving 3
// to 1 gives A D B C.
void Transform::SetSiblingIndex(int index) {
    auto& siblings = OwningList();
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to) return;
    if (from < to)
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
    else
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
}

// Each step takes the first child with that name and never backtracks: if two children are called
// "a" and only the second has a "b", "a/b" yields nullptr. An empty path also yields nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : at->children_)
            if (child->name() == step) {
                next = &child->transform_;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// SetParent removes the child from children_, so the front is a new child each time and the loop
// ends. Taking the front keeps sibling order among the roots.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.front()->transform_.SetParent(nullptr, true);
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat rotation) {
    localRotation_ = parent_ ? parent_->rotation().Inverse() * rotation : rotation;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const {
    Vec3 inParent = localPosition_ + localRotation_.Rotate(Vec3::Scale(localPoint, localScale_));
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse: ancestors first, then position, rotation and scale. With
// position 10, scale 2 and no rotation, local 3 maps to 16, and (16 - 10) / 2 gives 3 back.
Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    return SafeDivide(localRotation_.Inverse().Rotate(inParent - localPosition_), localScale_);
}

Vec3 Transform::TransformDirection(Vec3 localDirection) const {
    return rotation().Rotate(localDirection);
}

Vec3 Transform::InverseTransformDirection(Vec3 worldDirection) const {
    return rotation().Inverse().Rotate(worldDirection);
}

Mat4 Transform::localToWorld() const {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

}  // namespace engine
