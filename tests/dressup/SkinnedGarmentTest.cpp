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

// A garment with its own copy of the spine and a chain bone the role's skeleton does not have.
engine::Resources::TemplateBuilder SkinnedGarment(std::string meshName) {
    return [meshName](SceneObject& root) {
        Transform& bones = SceneObject::Create("Bip001", &root.transform())->transform();
        Transform& spine = SceneObject::Create("Bip001 Spine", &bones)->transform();
        Transform& chain = SceneObject::Create("Chain", &spine)->transform();
        auto* skin =
            SceneObject::Create(meshName, &root.transform())->AddComponent<engine::SkinnedMeshRenderer>();
        skin->mesh = engine::Mesh::Quad(0.2f, 0.2f);
        skin->bones = {&spine, &chain};
        skin->rootBone = &bones;
    };
}

void ExpectBoundToTheRole(const SceneObject& worn, const Role& role, const std::string& meshName) {
    EXPECT_EQ(worn.name(), meshName);
    EXPECT_EQ(worn.transform().parent(), &role.transform());
    auto* skin = worn.GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->bones.size(), 1u);
    EXPECT_EQ(skin->bones[0], role.BonesRoot->Find("Bip001 Spine"));
    EXPECT_EQ(skin->rootBone, role.BonesRoot.get());
}

TEST_F(SkinnedGarmentTest, SkinnedGarmentIsBoundToTheRolesSkeletonAndTakesTheClonesPlace) {
    const DressupTemplate* row = DressupTemplate::Tem("Necklace_02");
    ASSERT_NE(row, nullptr);
    engine::Resources::RegisterTemplate(row->ResName, SkinnedGarment("Necklace_mesh"));
    Role* role = Role::Create<Role>("Princess", nullptr, "");

    role->PutonDress(Role::Necklace, "Necklace_02", false);
    Frames(1);

    const auto& worn = role->mDressUpDic.at(Role::Necklace);
    ASSERT_EQ(worn.size(), 1u);
    ASSERT_TRUE(worn.front());
    ExpectBoundToTheRole(*worn.front(), *role, "Necklace_mesh");
    EXPECT_EQ(role->transform().Find("Necklace_mesh"), &worn.front()->transform());

    // Taking the garment off removes the bound skin.
    role->RemoveDress(Role::Necklace);
    Frames(1);
    EXPECT_EQ(role->transform().Find("Necklace_mesh"), nullptr);
}

// The lower part of a custom dress brings an ornament, which is worn on the same skeleton.
TEST_F(SkinnedGarmentTest, TheLowerCustomDressOrnamentIsBoundToTheRolesSkeleton) {
    const DressupTemplate* row = DressupTemplate::Tem("DiyDressX_05");
    ASSERT_NE(row, nullptr);
    engine::Resources::RegisterTemplate("Entities/DressUp/Prefab/SC_P004_PR_Ornament" + row->HeadIndex,
                                        SkinnedGarment("Ornament_mesh"));
    Role* role = Role::Create<Role>("Princess", nullptr, "");

    role->PutonDress(Role::DiyDressX, "DiyDressX_05", false);
    Frames(1);
    ASSERT_TRUE(role->mAccessoryObj);
    ExpectBoundToTheRole(*role->mAccessoryObj, *role, "Ornament_mesh");
    EXPECT_EQ(role->transform().Find("Ornament_mesh"), &role->mAccessoryObj->transform());
}

}  // namespace
}  // namespace dressuptest
