/*
 * Tests how a garment clone's skinned mesh and spring entries are rebound to a role's skeleton by
 * bone name. The fixture builds a role with a flat list of target bones, plus a clone with a
 * skeleton and a mesh object of its own. Each test fills in the bones it needs, calls
 * Skin2Skeleton and inspects the renderer, the hierarchy or the log. Destruction of the clone
 * takes effect at the end of the frame, so tests that look at it call Step first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/world/SkinnedMeshRenderer.h"
#include "ui/SpringSkeleton.h"
#include "ui/WJUtils.h"

using engine::Ref;
using engine::SceneObject;
using engine::Transform;

namespace {

class Skin2SkeletonTest : public testing::Test {
  protected:
    // Keeps expected errors off the output while the capture still records them; the destructor
    // turns printing back on for later tests.
    Skin2SkeletonTest() { engine::Log::SetPrinting(false); }
    ~Skin2SkeletonTest() override { engine::Log::SetPrinting(true); }

    static Transform* Bone(Transform& parent, const std::string& name) {
        return &SceneObject::Create(name, &parent)->transform();
    }
    // An empty or destroyed reference becomes "(none)", so a wrong result shows up as readable
    // text instead of a null dereference.
    static std::vector<std::string> Names(const std::vector<Ref<Transform>>& bones) {
        std::vector<std::string> names;
        for (const Ref<Transform>& bone : bones) names.push_back(bone ? bone->name() : "(none)");
        return names;
    }

    // Declared before the engine, so it is already recording when the engine is constructed and
    // still there when the engine is destroyed.
    engine::LogCapture log;
    engine::Engine engine;
    SceneObject* role = SceneObject::Create("Role");
    // The role's skeleton, as a flat list of its transforms; "Spine" appears twice so the first one wins.
    Transform* skeleton = &SceneObject::Create("Bip001", &role->transform())->transform();
    // The tests refer to these by index: 0 Bip001, 1 first Spine, 2 Neck, 3 second Spine, 4 Hand.
    // Changing the order breaks their expectations.
    std::vector<Ref<Transform>> targetBones{skeleton, Bone(*skeleton, "Spine"), Bone(*skeleton, "Neck"),
                                            Bone(*skeleton, "Spine"), Bone(*skeleton, "Hand")};

    // A cloned garment: its own copy of a skeleton and a skinned mesh bound to it.
    SceneObject* garment = SceneObject::Create("Dress(Clone)", &role->transform());
    Transform* garmentSkeleton = &SceneObject::Create("Bip001", &garment->transform())->transform();
    // The skin sits on a child of the clone, which lets it be moved out before the clone is
    // destroyed.
    SceneObject* meshObject = SceneObject::Create("Dress_mesh", &garment->transform());
    engine::SkinnedMeshRenderer* skin = meshObject->AddComponent<engine::SkinnedMeshRenderer>();
};

}  // namespace

TEST_F(Skin2SkeletonTest, BonesAreMappedByNameInOrderAndOnesWithoutNamesakeDropped) {
    // "Tail" has no namesake, "spine" differs only in case: both are dropped, so two shorter.
    Transform* ownSpine = Bone(*garmentSkeleton, "Spine");
    // Hand hangs below Spine here but directly below Bip001 in the role, so only names can match,
    // not positions in the tree. The five entries Hand, Tail, Spine, spine, Bip001 shrink to Hand,
    // Spine, Bip001 with their order kept.
    skin->bones = {Bone(*ownSpine, "Hand"), Bone(*garmentSkeleton, "Tail"), ownSpine,
                   Bone(*garmentSkeleton, "spine"), garmentSkeleton};
    skin->rootBone = garmentSkeleton;

    ASSERT_EQ(WJUtils::Skin2Skeleton(garment, targetBones), skin);

    EXPECT_EQ(Names(skin->bones), (std::vector<std::string>{"Hand", "Spine", "Bip001"}));
    ASSERT_EQ(skin->bones.size(), 3u);
    EXPECT_EQ(skin->bones[0], targetBones[4].get());
    EXPECT_EQ(skin->bones[1], targetBones[1].get());  // the first of the two "Spine"s
    EXPECT_EQ(skin->bones[2], skeleton);
    EXPECT_EQ(skin->rootBone, skeleton);
}

TEST_F(Skin2SkeletonTest, SkinMovesBesideTheCloneWhichIsDestroyedAndKeepsARootWithoutNamesake) {
    skin->bones = {Bone(*garmentSkeleton, "Tail")};
    // Belongs to the role but is not in targetBones, so the root bone finds no namesake and has to
    // stay as it is.
    Transform* hips = Bone(role->transform(), "Hips");
    skin->rootBone = hips;
    Ref<SceneObject> clone = garment;

    WJUtils::Skin2Skeleton(garment, targetBones);
    engine.Step(0.016f);

    EXPECT_FALSE(clone);
    // Must hold before meshObject is dereferenced below: had it stayed under the clone, it would
    // have been destroyed along with it.
    ASSERT_TRUE(Ref<SceneObject>(meshObject));
    EXPECT_EQ(meshObject->transform().parent(), &role->transform());
    EXPECT_TRUE(skin->bones.empty());
    EXPECT_EQ(skin->rootBone, hips);
}

TEST_F(Skin2SkeletonTest, SpringEntriesFollowTheirNamesakesAndLoseTheirFixOnlyThen) {
    Transform* pin = Bone(*garmentSkeleton, "Pin");
    auto* spring = meshObject->AddComponent<SpringSkeleton>();
    // Covers the three outcomes: Neck has a namesake, Skirt has none, and the last entry has no
    // transform at all.
    spring->colliders = {{Bone(*garmentSkeleton, "Neck")}, {Bone(*garmentSkeleton, "Skirt")}, {nullptr}};
    spring->bones = {{Bone(*garmentSkeleton, "Spine"), pin}, {Bone(*garmentSkeleton, "Ribbon"), pin}};

    WJUtils::Skin2Skeleton(garment, targetBones);

    EXPECT_EQ(spring->colliders[0].transform, targetBones[2].get());
    EXPECT_EQ(spring->colliders[1].transform->name(), "Skirt");
    // Both skeleton roots are called Bip001, so the parent is compared by pointer. No Step has
    // run, so the garment's own transforms are still there to look at.
    EXPECT_NE(spring->colliders[1].transform->parent(), skeleton);
    EXPECT_FALSE(spring->colliders[2].transform);
    EXPECT_EQ(spring->bones[0].transform, targetBones[1].get());
    EXPECT_FALSE(spring->bones[0].FixTransform);
    EXPECT_EQ(spring->bones[1].transform->name(), "Ribbon");
    EXPECT_EQ(spring->bones[1].FixTransform, pin);
}

TEST_F(Skin2SkeletonTest, TheFirstActiveSkinIsBound) {
    // An inactive object's skin and a disabled skin are passed over.
    meshObject->SetActive(false);
    SceneObject* disabledObject = SceneObject::Create("Disabled", &garment->transform());
    disabledObject->AddComponent<engine::SkinnedMeshRenderer>()->SetEnabled(false);
    // Two levels below the clone and created last, so the search has to pass both unusable skins
    // and descend into Group.
    SceneObject* nested =
        SceneObject::Create("Inner", &SceneObject::Create("Group", &garment->transform())->transform());
    auto* active = nested->AddComponent<engine::SkinnedMeshRenderer>();

    EXPECT_EQ(WJUtils::Skin2Skeleton(garment, targetBones), active);
    EXPECT_EQ(nested->transform().parent(), &role->transform());
}

TEST_F(Skin2SkeletonTest, WithoutSkinNothingIsBoundAndAnErrorIsLogged) {
    // Destroys at once; with a deferred destruction the skin could still be found by the call
    // below.
    engine::Object::DestroyNow(skin);
    Ref<SceneObject> clone = garment;

    EXPECT_EQ(WJUtils::Skin2Skeleton(garment, targetBones), nullptr);
    EXPECT_EQ(WJUtils::Skin2Skeleton(nullptr, targetBones), nullptr);
    // Gives a pending destruction the chance to happen: after a failed binding the clone has to be
    // left alone.
    engine.Step(0.016f);

    EXPECT_TRUE(clone);
    // One entry for the garment without a skin and one for the null garment.
    EXPECT_EQ(log.Count("Skin2Skeleton"), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Dress(Clone)"));
}

TEST_F(Skin2SkeletonTest, SkinOnTheCloneItselfIsKept) {
    auto* ownSkin =
        SceneObject::Create("Shoes(Clone)", &role->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    Ref<SceneObject> shoes = ownSkin->sceneObject();

    // The skin is on the clone's own root object, so destroying the clone would destroy the bound
    // skin too.
    EXPECT_EQ(WJUtils::Skin2Skeleton(shoes.get(), targetBones), ownSkin);
    engine.Step(0.016f);

    EXPECT_TRUE(shoes);
}

TEST_F(Skin2SkeletonTest, BoundSkinCountsInTheBoundsWhereItsBonesPlaceIt) {
    // The bones above Hand stay at the origin, so this is its world position as well. The 2 by 2
    // quad reaches 1 to each side, which gives x from 4 to 6 and y from -1 to 1.
    targetBones[4]->SetLocalPosition({5, 0, 0});
    skin->mesh = engine::Mesh::Quad(2, 2);
    // All four vertices follow bone 0, the only one in the list. The garment's own Hand is at the
    // origin, so without rebinding the bounds would be centred there.
    skin->vertexBones = {0, 0, 0, 0};
    skin->bones = {Bone(*garmentSkeleton, "Hand")};

    WJUtils::Skin2Skeleton(garment, targetBones);
    engine.Step(0.016f);

    std::optional<engine::Bounds> bounds = WJUtils::CalcGamaObjectBoundsInWorld(role);
    ASSERT_TRUE(bounds.has_value());
    EXPECT_EQ(bounds->Min(), engine::Vec3(4, -1, 0));
    EXPECT_EQ(bounds->Max(), engine::Vec3(6, 1, 0));
}
