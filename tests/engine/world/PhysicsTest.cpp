/*
 * Casts rays at small scenes of box and mesh colliders and checks which object is hit, and at what
 * distance, normal, point or texture coordinate. Most tests query the whole scene through the
 * static Physics calls, which see a collider once it has been added to an object; the mesh test
 * asks a single collider directly. The WorldTest base supplies the engine these objects live in,
 * so it exists before a test body creates any.
 */
#include <gtest/gtest.h>

#include "WorldScene.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/MeshCollider.h"
#include "engine/world/Physics.h"

namespace {

using namespace worldtest;
using engine::BoxCollider;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::SceneObject;
using engine::Vec3;

class PhysicsTest : public WorldTest {
  protected:
    // The collider keeps its default size, and the tests count on one unit a side: Far, centred at
    // z 10, is hit at 9.5.
    BoxCollider* Box(std::string name, Vec3 position) {
        auto* box = SceneObject::Create(std::move(name))->AddComponent<BoxCollider>();
        box->transform().SetPosition(position);
        return box;
    }
};

TEST_F(PhysicsTest, NearestBoxWinsAndAllHitsComeNearestFirst) {
    Box("Far", {0, 0, 10});
    // Created after Far on purpose: results in creation order would fail the test.
    auto* near = Box("Near", {0, 0, 5});
    near->transform().SetLocalScale({2, 2, 2});
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.sceneObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 4, 1e-5);  // a 2-unit box centred at 5
    EXPECT_NEAR(hit.normal.z, -1, 1e-5);
    auto all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].sceneObject()->name(), "Far");
    EXPECT_NEAR(all[1].point.z, 9.5, 1e-5);

    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, -1}}, hit));    // pointing away
    // From z 5 the front of Far is 9.5 - 5 = 4.5 away, past the limit of 4, and a box around the
    // ray's origin does not count as a hit.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 5}, {0, 0, 1}}, hit, 4));  // starts inside Near, Far is too far
}

TEST_F(PhysicsTest, LayerMasksAndInactiveObjectsAreLeftOut) {
    auto* tile = Box("Tile", {0, 0, 5});
    tile->sceneObject()->SetLayer(8);
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    // Bit n of the mask admits layer n: this mask has every bit but 8, the next one bit 8 alone.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 100, ~(1u << 8)));
    EXPECT_TRUE(Physics::Raycast(ray, hit, 100, 1u << 8));
    tile->sceneObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray, hit));
}

TEST_F(PhysicsTest, CameraRayPicksTheBoardCellUnderTheFinger) {
    // A camera above the board looking down, one unit per cell, board cells as unit boxes.
    auto* camera = MakeCamera();
    camera->transform().SetPosition({0, 10, 0});
    camera->transform().SetLocalRotation(engine::Quat::Euler({90, 0, 0}));
    camera->orthographicSize = 5;
    // The size of 5 is half the view's height, so 10 units span 100 pixels and pixel 64 looks at x
    // (64 - 50) / 10 = 1.4.
    camera->targetTexture = std::make_shared<engine::RenderTarget>(100, 100);
    for (int column = 0; column < 3; ++column) Box("0," + std::to_string(column), {column - 1.0f, 0, 0});
    RaycastHit hit;
    // Screen x 65 of 100 is world x +1.5 on a 10-unit view: inside the box of column 2 (x 0.5..1.5).
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({64, 50}), hit));
    EXPECT_EQ(hit.sceneObject()->name(), "0,2");
    EXPECT_NEAR(hit.point.y, 0.5, 1e-4);
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({50, 50}), hit));
    EXPECT_EQ(hit.sceneObject()->name(), "0,1");
}

TEST_F(PhysicsTest, MeshHitsReportTextureCoordinatesUpToTheEdge) {
    auto* renderer = MakeQuad("Canvas", Plain(kRed));
    renderer->transform().SetLocalScale({2, 2, 1});  // 4 x 4 world units
    auto* collider = renderer->sceneObject()->AddComponent<engine::MeshCollider>();
    // The quad spans -2..2 both ways, so u = (x + 2) / 4: x 1 gives 0.75 and, likewise, y -1 gives
    // v 0.25. The last two rays land on an edge and a corner, which still belong to the mesh.
    struct Case {
        float x, y, u, v;
    } cases[] = {{0, 0, 0.5f, 0.5f}, {1, -1, 0.75f, 0.25f}, {2, 0, 1.0f, 0.5f}, {-2, 2, 0, 1}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(collider->Raycast({{c.x, c.y, -5}, {0, 0, 1}}, 100, hit)) << c.x << "," << c.y;
        EXPECT_NEAR(hit.textureCoord.x, c.u, 1e-5);
        EXPECT_NEAR(hit.textureCoord.y, c.v, 1e-5);
        EXPECT_NEAR(hit.distance, 5, 1e-5);
    }
    RaycastHit miss;
    EXPECT_FALSE(collider->Raycast({{2.1f, 0, -5}, {0, 0, 1}}, 100, miss));
}

}  // namespace
