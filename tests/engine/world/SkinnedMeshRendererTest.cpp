#include <gtest/gtest.h>

#include "WorldScene.h"
#include "engine/world/SkinnedMeshRenderer.h"

namespace {

using namespace worldtest;
using engine::RenderTarget;
using engine::SceneObject;

class SkinnedMeshRendererTest : public WorldTest {};

// Rows of a 4 x 4 picture of the 2 x 2 world units the camera sees: 'r' red, '.' background.
std::string Picture(const RenderTarget& target) {
    std::string rows;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) rows += target.Pixels().At(x, y) == kRed ? 'r' : '.';
        rows += '\n';
    }
    return rows;
}

TEST_F(SkinnedMeshRendererTest, QuadCornersFollowTheirBones) {
    auto* camera = MakeCamera();
    SceneObject* hips = SceneObject::Create("Hips");
    SceneObject* chest = SceneObject::Create("Chest", &hips->transform());
    // The renderer's own placement is far off screen: only the bones place the vertices.
    auto* skin = SceneObject::Create("Skin")->AddComponent<engine::SkinnedMeshRenderer>();
    skin->transform().SetPosition({50, 50, 0});
    skin->mesh = engine::Mesh::Quad(2, 2);
    skin->vertexBones = {0, 0, 1, 1};  // bottom corners on the hips, top ones on the chest
    skin->bones = {&hips->transform(), &chest->transform()};
    skin->sharedMaterial = std::make_shared<engine::Material>("Unlit/Texture");
    skin->sharedMaterial->SetMainTexture(Plain(kRed));
    RenderTarget target(4, 4);

    camera->RenderInto(target);
    EXPECT_EQ(Picture(target), "rrrr\nrrrr\nrrrr\nrrrr\n");

    chest->transform().SetLocalPosition({0, -1, 0});  // the top edge comes down to the middle
    camera->RenderInto(target);
    EXPECT_EQ(Picture(target), "....\n....\nrrrr\nrrrr\n");

    hips->transform().SetPosition({1, 0, 0});  // the whole skeleton moves right, the chest with it
    camera->RenderInto(target);
    EXPECT_EQ(Picture(target), "....\n....\n..rr\n..rr\n");
    EXPECT_NEAR(skin->WorldBounds().center.x, 1, 1e-5f);
}

TEST_F(SkinnedMeshRendererTest, VerticesWithoutALivingBoneFollowTheRenderer) {
    auto* camera = MakeCamera();
    SceneObject* bone = SceneObject::Create("Bone");
    bone->transform().SetPosition({50, 0, 0});
    auto* skin = SceneObject::Create("Skin")->AddComponent<engine::SkinnedMeshRenderer>();
    skin->mesh = engine::Mesh::Quad(2, 2);
    skin->vertexBones = {0, 0, 7};  // the last vertex has no entry at all
    skin->bones = {&bone->transform()};
    skin->sharedMaterial = std::make_shared<engine::Material>("Unlit/Texture");
    skin->sharedMaterial->SetMainTexture(Plain(kRed));
    engine::Object::DestroyNow(bone);
    RenderTarget target(4, 4);

    camera->RenderInto(target);

    EXPECT_EQ(Picture(target), "rrrr\nrrrr\nrrrr\nrrrr\n");
}

}  // namespace
