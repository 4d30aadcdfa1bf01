/*
 * These tests compare the boxes BoundsHelper computes with values worked out by hand. One covers
 * the world box around the renderers of an object tree, the other the box around rectangles
 * expressed in another object's space. Both give an empty box at the origin when there is nothing
 * to measure.
 */
#include "ui/toolkit/BoundsHelper.h"

#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "engine/world/Renderer.h"

using engine::Bounds;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Draws nothing; its bounds are a unit cube around its object.
class CubeRenderer : public engine::Renderer {
  public:
    void Render(engine::RenderContext&) override {}
    Bounds WorldBounds() const override {
        return engine::TransformBounds({{}, Vec3::One()}, transform().localToWorld());
    }
};

void ExpectBox(const Bounds& box, Vec3 center, Vec3 size) {
    EXPECT_NEAR(box.center.x, center.x, 1e-4);
    EXPECT_NEAR(box.center.y, center.y, 1e-4);
    EXPECT_NEAR(box.center.z, center.z, 1e-4);
    EXPECT_NEAR(box.size.x, size.x, 1e-4);
    EXPECT_NEAR(box.size.y, size.y, 1e-4);
    EXPECT_NEAR(box.size.z, size.z, 1e-4);
}

using BoundsHelperTest = toolkittest::ToolkitTest;

}  // namespace

TEST_F(BoundsHelperTest, RendererBoundsCoverTheActiveTree) {
    SceneObject* group = SceneObject::Create("Group");
    ExpectBox(BoundsHelper::GetBounds(*group), {}, {});

    group->AddComponent<CubeRenderer>();
    SceneObject* far = SceneObject::Create("Far", &group->transform());
    far->transform().SetLocalPosition({4, 0, 0});
    far->AddComponent<CubeRenderer>();
    SceneObject* hidden = SceneObject::Create("Hidden", &group->transform());
    hidden->transform().SetLocalPosition({0, 50, 0});
    hidden->AddComponent<CubeRenderer>();
    hidden->SetActive(false);
    SceneObject* off = SceneObject::Create("Off", &group->transform());
    off->transform().SetLocalPosition({0, -50, 0});
    off->AddComponent<CubeRenderer>()->SetEnabled(false);

    // The cubes at x = 0 and x = 4 span -0.5 to 4.5, so the centre is 2 and the width 5. Had the
    // inactive or the disabled cube at y = 50 and -50 counted, the box would be far taller.
    ExpectBox(BoundsHelper::GetBounds(*group), {2, 0, 0}, {5, 1, 1});
}

TEST_F(BoundsHelperTest, RectangleBoundsAreTakenInTheOtherObjectsSpace) {
    SceneObject* panel = Widget("Panel", root, {100, 100});
    Widget("Badge", panel, {50, 50}, {100, 0});
    panel->transform().SetLocalScale({2, 2, 1});
    // The panel spans -50 to 50 and the badge 75 to 125, so the union is -50 to 125: centre 37.5,
    // width 175. The panel's scale of 2 cancels out because the box is taken in its own space.
    ExpectBox(BoundsHelper::GetRectTransformBounds(*panel, *panel), {37.5f, 0, 0}, {175, 100, 0});
    // Seen from the panel, which is scaled by 2, the unscaled widget appears at half its size of
    // 100.
    ExpectBox(BoundsHelper::GetRectTransformBounds(*Widget("Empty", root), *panel), {0, 0, 0}, {50, 50, 0});
    ExpectBox(BoundsHelper::GetRectTransformBounds(*SceneObject::Create("Plain"), *panel), {}, {});
}
