/*
 * Checks world and local transform values, reparenting, sibling order and path lookup on a small
 * hierarchy. The fixture gives the parent an offset, a turn and a scale together, so a step left
 * out or applied in the wrong order changes the child's expected position. The sibling test adds
 * further children to the same parent.
 */
#include "EngineFixture.h"
#include "engine/Transform.h"

namespace {

using engine::Quat;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using enginetest::EngineTest;

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public EngineTest {
  protected:
    // The child's world position follows by scaling, then turning, then moving: (1, 0, 0) becomes
    // (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
    TransformTest() {
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalRotation(Quat::AngleAxis(90, {0, 0, 1}));
        parent.SetLocalScale({2, 2, 2});
        child.SetLocalPosition({1, 0, 0});
    }
    Transform& parent = SceneObject::Create("Parent")->transform();
    // Must stay below `parent`, since members are initialized in declaration order and this one
    // uses it.
    Transform& child = SceneObject::Create("Child", &parent)->transform();
};

TEST_F(TransformTest, WorldValuesComposeTheParentChain) {
    ExpectNear(child.position(), {10, 2, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    // Directions are turned but not scaled, so the length stays 1 despite the parent's scale of 2.
    ExpectNear(child.TransformDirection({1, 0, 0}), {0, 1, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), child.localPosition());
    ExpectNear(child.localToWorld().MultiplyPoint({0.5f, 0, 0}), child.TransformPoint({0.5f, 0, 0}));
    ExpectNear(child.worldToLocal().MultiplyPoint(child.TransformPoint({3, 4, 5})), {3, 4, 5});

    // Setting a world position runs the chain backwards: (10, 4, 0) less the offset is (0, 4, 0),
    // turned back (4, 0, 0), and halved (2, 0, 0).
    child.SetPosition({10, 4, 0});
    ExpectNear(child.localPosition(), {2, 0, 0});
    child.SetRotation(Quat::Identity());
    ExpectNear(child.TransformDirection({1, 0, 0}), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalValuesAsAsked) {
    child.SetParent(nullptr);
    ExpectNear(child.position(), {10, 2, 0});
    ExpectNear(child.localScale(), {2, 2, 2});
    child.SetParent(&parent);
    ExpectNear(child.localPosition(), {1, 0, 0});

    Transform& other = SceneObject::Create("Other")->transform();
    // Passing false keeps the local values. Local (1, 0, 0) under a parent at the origin is also
    // world (1, 0, 0), so the child jumps.
    child.SetParent(&other, false);
    ExpectNear(child.position(), {1, 0, 0});

    // No cycles: a parent cannot go under its own child.
    other.SetParent(&child);
    EXPECT_EQ(other.parent(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "under itself"));
}

TEST_F(TransformTest, SiblingOrderAndPathLookup) {
    Transform& b = SceneObject::Create("B", &parent)->transform();
    Transform& c = SceneObject::Create("C", &parent)->transform();
    SceneObject::Create("Leaf", &b);
    auto order = [&] {
        std::string names;
        for (int i = 0; i < parent.childCount(); ++i) names += parent.GetChild(i)->name() + " ";
        return names;
    };
    EXPECT_EQ(order(), "Child B C ");
    c.SetAsFirstSibling();
    EXPECT_EQ(order(), "C Child B ");
    // The index counts places after the move: "C" leaves the front and ends up second.
    c.SetSiblingIndex(1);
    EXPECT_EQ(order(), "Child C B ");
    child.SetAsLastSibling();
    EXPECT_EQ(order(), "C B Child ");
    EXPECT_EQ(child.GetSiblingIndex(), 2);

    EXPECT_EQ(parent.Find("B/Leaf")->name(), "Leaf");
    EXPECT_EQ(parent.Find("B"), &b);
    // A path is followed from direct children downwards, so a grandchild is not found by its bare
    // name.
    EXPECT_EQ(parent.Find("Leaf"), nullptr);
    EXPECT_EQ(parent.Find("B/Nope"), nullptr);

    parent.DetachChildren();
    EXPECT_EQ(parent.childCount(), 0);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(SceneObject::Find("Leaf")->transform().parent(), &b);
}

}  // namespace
