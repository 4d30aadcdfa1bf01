/*
 * Exercises the gizmo shapes: the points a circle and an ellipse arc compute, the lines they send
 * to a pen, and the markers a circle clones. The tests call the shape methods directly on objects
 * they build themselves. Just the missing-transform check steps the engine, because that error is
 * raised when the component starts.
 */
#include <cmath>
#include <stdexcept>

#include "dressup/DrawCircle.h"
#include "dressup/DrawEllipse.h"
#include "dressup/DrawWay.h"
#include "engine/EngineFixture.h"

namespace {

using engine::Vec3;
using GizmoShapesTest = enginetest::EngineTest;

// Undoes the stretch of the ellipse before taking the angle, so the result is the curve parameter
// and not the direction seen from the centre. With half axes 5 and 3, the point (0, 0, 3) gives
// atan2(1, 0), which is 90 degrees.
float DegreesOf(Vec3 p, float a, float b) {
    return std::atan2(p.z / b, p.x / a) / engine::kDeg2Rad;
}

TEST_F(GizmoShapesTest, DefaultCircleHasSixtyThreePointsAndClosesItsGuide) {
    engine::SceneObject* space = engine::SceneObject::Create("Space");
    space->transform().SetPosition({10, 0, 0});
    auto* circle = engine::SceneObject::Create("Circle")->AddComponent<DrawCircle>();
    std::vector<Vec3> points = circle->GetCircle();
    // Steps of 0.1 run from 0 to 6.2; the next one, 6.3, would pass the full turn of about 6.283.
    ASSERT_EQ(points.size(), 63u);
    EXPECT_NEAR(points[62].x, std::cos(6.2f), 1e-5f);
    EXPECT_NEAR(points[62].z, std::sin(6.2f), 1e-5f);
    EXPECT_EQ(points[0].y, 0);

    circle->m_Transform = &space->transform();
    GizmoPen pen;
    pen.color = engine::Color::Blue();
    circle->OnDrawGizmos(pen);
    ASSERT_EQ(pen.lines().size(), 63u);                          // 62 between points and the closing one
    EXPECT_EQ(pen.lines().back().from.x, 10 + points.back().x);  // drawn in the space's frame
    EXPECT_EQ(pen.lines().back().to.x, 11);
    EXPECT_EQ(pen.lines().front().color, (engine::Color{0, 1, 0, 1}));
    // Drawing changes the pen's colour and matrix, so both must be put back for whoever draws
    // next.
    EXPECT_EQ(pen.color, engine::Color::Blue());
    EXPECT_EQ(pen.matrix, engine::Mat4::Identity());
}

TEST_F(GizmoShapesTest, ZeroStepIsRaisedAndMissingSpaceIsRefused) {
    auto* circle = engine::SceneObject::Create("Circle")->AddComponent<DrawCircle>();
    circle->m_Theta = 0;
    GizmoPen pen;
    circle->OnDrawGizmos(pen);  // no space: nothing drawn
    EXPECT_TRUE(pen.lines().empty());
    circle->m_Transform = &circle->transform();
    circle->OnDrawGizmos(pen);
    EXPECT_FLOAT_EQ(circle->m_Theta, 0.0001f);
    // 2 pi / 0.0001 is about 62831.9, so points 0 to 62831 fit.
    EXPECT_EQ(circle->GetCircle().size(), 62832u);

    auto* unplaced = engine::SceneObject::Create("Unplaced")->AddComponent<DrawCircle>();
    unplaced->m_Theta = 0;  // would never reach the full turn
    EXPECT_FALSE(unplaced->GetCircle().empty());
    try {
        // The first circle was given its transform above, so the unplaced one is what makes this
        // step throw.
        engine.Step(0.1f);
        FAIL() << "a circle without its transform starts";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Transform is NULL.");
    }
}

TEST_F(GizmoShapesTest, MarkersAreClonedAtTheCirclePoints) {
    engine::SceneObject* marker = engine::SceneObject::Create("Marker");
    engine::SceneObject* ring = engine::SceneObject::Create("Ring");
    auto* circle = ring->AddComponent<DrawCircle>();
    circle->cub = &marker->transform();
    circle->m_Theta = 1.6f;  // 0, 1.6, 3.2, 4.8
    circle->GetDrawCircle();
    // 6.4 would pass the full turn, so four clones hang under the ring.
    ASSERT_EQ(ring->transform().childCount(), 4);
    EXPECT_NEAR(ring->transform().GetChild(1)->localPosition().x, std::cos(1.6f), 1e-5f);
    EXPECT_NEAR(ring->transform().GetChild(3)->localPosition().z, std::sin(4.8f), 1e-5f);
    // The same point every call, with y always 0.
    engine::Vec2 first = circle->GetRandomPoint({1, 2});
    EXPECT_EQ(circle->GetRandomPoint({1, 2}), first);
    EXPECT_EQ(first.y, 0);
}

TEST_F(GizmoShapesTest, EllipseArcSpansFromAboutOneToAboutOneHundredSixtyOneDegrees) {
    engine::SceneObject* object = engine::SceneObject::Create("Arc");
    object->transform().SetPosition({0, 2, 0});
    auto* ellipse = object->AddComponent<DrawEllipse>();
    object->AddComponent<DrawWay>();
    std::vector<Vec3> points = ellipse->GetLocalPoints();
    ASSERT_EQ(points.size(), 150u);
    EXPECT_NEAR(DegreesOf(points.front(), 5, 3), 1.141f, 1e-3f);
    EXPECT_NEAR(DegreesOf(points.back(), 5, 3), 161.141f, 1e-3f);
    EXPECT_EQ(ellipse->GetPoints().front().y, 2);

    GizmoPen pen;
    ellipse->OnDrawGizmos(pen);
    EXPECT_EQ(ellipse->mlist.size(), 150u);
    // 150 points could give 149 segments, but the last one drawn ends at index 148 and leaves
    // index 149 unconnected.
    ASSERT_EQ(pen.lines().size(), 148u);  // the last point stays open
    EXPECT_EQ(pen.lines().back().to, ellipse->mlist[148]);
    EXPECT_EQ(pen.lines().front().color, engine::Color::Red());
    EXPECT_EQ(pen.color, engine::Color::White());
}

}  // namespace
