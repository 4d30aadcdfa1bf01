#pragma once
// The transform properties a tween can drive. Each is a type with static Read and Write, so that a step
// writes the transform directly, and an id by which the tween system's plain step tells them apart.
#include "engine/Transform.h"
#include "tween/PlainTween.h"
#include "tween/Tween.h"
#include "tween/ValueCurve.h"

namespace tween {

struct LocalPositionProperty {
    using Value = engine::Vec3;
    static constexpr TransformProperty kId = TransformProperty::LocalPosition;
    static Value Read(const engine::Transform& t) { return t.localPosition(); }
    static void Write(engine::Transform& t, const Value& v) { t.SetLocalPosition(v); }
};

template <float engine::Vec3::*kAxis, TransformProperty kAxisId>
struct LocalAxisProperty {
    using Value = float;
    static constexpr TransformProperty kId = kAxisId;
    static Value Read(const engine::Transform& t) { return t.localPosition().*kAxis; }
    static void Write(engine::Transform& t, const Value& value) {
        engine::Vec3 position = t.localPosition();
        position.*kAxis = value;
        t.SetLocalPosition(position);
    }
};
using LocalXProperty = LocalAxisProperty<&engine::Vec3::x, TransformProperty::LocalX>;
using LocalYProperty = LocalAxisProperty<&engine::Vec3::y, TransformProperty::LocalY>;

struct WorldPositionProperty {
    using Value = engine::Vec3;
    static constexpr TransformProperty kId = TransformProperty::WorldPosition;
    static Value Read(const engine::Transform& t) { return t.position(); }
    static void Write(engine::Transform& t, const Value& v) { t.SetPosition(v); }
};

struct LocalScaleProperty {
    using Value = engine::Vec3;
    static constexpr TransformProperty kId = TransformProperty::LocalScale;
    static Value Read(const engine::Transform& t) { return t.localScale(); }
    static void Write(engine::Transform& t, const Value& v) { t.SetLocalScale(v); }
};

struct LocalRotationProperty {
    using Value = engine::Quat;
    static constexpr TransformProperty kId = TransformProperty::LocalRotation;
    static Value Read(const engine::Transform& t) { return t.localRotation(); }
    static void Write(engine::Transform& t, const Value& q) { t.SetLocalRotation(q); }
};

// Shows the curve point `eased` of loop `loopIndex`: the one write both step paths make.
template <class Property>
void Show(engine::Transform& transform, const ValueCurve<typename Property::Value>& curve, float eased,
          int loopIndex, LoopType loopType) {
    Property::Write(transform, curve.At(eased, loopIndex, loopType == LoopType::Incremental));
}

}  // namespace tween
