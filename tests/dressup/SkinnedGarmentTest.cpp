/*
 * Dresses a role in a skinned necklace and checks that its mesh object ends up directly under the
 * role, driven by the role's own bones, then that taking the dress off removes it. The garment
 * comes from a builder function registered under the row's ResName, so that registration precedes
 * the PutonDress call.
 */
#include <gtest/gtest.h>

#include "DressupFixture.h"
#include "dressup/DressupTemplate.h"
#include "dressup/PrincessRole.h"
#include "engine/Resources.h"
#include "engine/world/SkinnedMeshRenderer.h"

namespace dressuptest {
namespace {

using engine::SceneObject;
using engine::Transform;
using Role = PrincessRole;

class SkinnedGarmentTest : public DressupTest {};

// A necklace with its own copy of the spine and a chain bone the role's skeleton does not have.
void BuildSkinnedNecklace(SceneObject& root) {
    Transform& bones = SceneObject::Create("Bip001", &root.transform())->transform();
    Transform& spine = SceneObject::Create("Bip001 Spine", &bones)->transform();
    Transform& chain = SceneObject::Create("Chain", &spine)->transform();
    auto* skin =
        SceneObject::Create("Necklace_mesh", &root.transform())->AddComponent<engine::SkinnedMeshRenderer>();
    skin->mesh = engine::Mesh::Quad(0.2f, 0.2f);
    skin->bones = {&spine, &chain};
    skin->rootBone = &bones;
}

TEST_F(SkinnedGarmentTest, SkinnedGarmentIsBoundToTheRolesSkeletonAndTakesTheClonesPlace) {
    const DressupTemplate* row = DressupTemplate::Tem("Necklace_02");
    // The next line reads row->ResName, so a missing row has to stop the test here.
    ASSERT_NE(row, nullptr);
    engine::Resources::RegisterTemplate(row->ResName, BuildSkinnedNecklace);
    Role* role = Role::Create<Role>("Princess", nullptr, "");

    role->PutonDress(Role::Necklace, "Necklace_02", false);
    Frames(1);

    const auto& worn = role->mDressUpDic.at(Role::Necklace);
    ASSERT_EQ(worn.size(), 1u);
    ASSERT_TRUE(worn.front());
    EXPECT_EQ(worn.front()->name(), "Necklace_mesh");
    EXPECT_EQ(worn.front()->transform().parent(), &role->transform());
    auto* skin = worn.front()->GetComponent<engine::SkinnedMeshRenderer>();
    // The template lists two bones. Chain has no counterpart under BonesRoot and is dropped, which
    // leaves one entry: the role's Bip001 Spine, not the garment's copy of it.
    ASSERT_EQ(skin->bones.size(), 1u);
    EXPECT_EQ(skin->bones[0], role->BonesRoot->Find("Bip001 Spine"));
    EXPECT_EQ(skin->rootBone, role->BonesRoot.get());
    EXPECT_EQ(role->transform().Find("Necklace_mesh"), &worn.front()->transform());

    // Taking the garment off removes the bound skin.
    role->RemoveDress(Role::Necklace);
    // A frame passes before the lookup, so a removal deferred to the frame's end also counts.
    Frames(1);
    EXPECT_EQ(role->transform().Find("Necklace_mesh"), nullptr);
}

}  // namespace
}  // namespace dressuptest
