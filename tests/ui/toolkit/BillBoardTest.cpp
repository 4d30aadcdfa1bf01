/*
 * These tests check that BillBoard copies the main camera's viewing direction onto its object, or
 * the opposite direction when LookIn is set. Facing is read as the object's rotated z axis, and
 * the update is triggered both directly and by an engine step.
 */
#include "ui/toolkit/BillBoard.h"

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/world/Camera.h"

using engine::Vec3;

namespace {

class BillBoardTest : public enginetest::EngineTest {
  protected:
    static Vec3 Facing(const engine::SceneObject& object) {
        return object.transform().rotation().Rotate({0, 0, 1});
    }
    static void ExpectNear(Vec3 actual, Vec3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4);
        EXPECT_NEAR(actual.y, expected.y, 1e-4);
        EXPECT_NEAR(actual.z, expected.z, 1e-4);
    }

    engine::SceneObject* sign = engine::SceneObject::Create("Sign");
    BillBoard* billboard = sign->AddComponent<BillBoard>();
};

}  // namespace

TEST_F(BillBoardTest, FacesTheWayTheCameraLooksOrTowardsIt) {
    engine::SceneObject* eye = engine::SceneObject::Create("Eye");
    // Pitch and yaw are both set, so a billboard that turned about one axis alone would not match.
    eye->transform().SetEulerAngles({30, 45, 0});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->isMainCamera = true;

    billboard->UpdateImmediate();
    ExpectNear(Facing(*sign), camera->forward());
    billboard->LookIn = true;
    engine.Step(0.1f);
    ExpectNear(Facing(*sign), -camera->forward());
}

TEST_F(BillBoardTest, WithoutACameraNothingTurns) {
    // A rotation other than the default is used, so a reset to the default would be noticed as
    // well.
    sign->transform().SetEulerAngles({0, 90, 0});
    const engine::Quat before = sign->transform().rotation();
    billboard->UpdateImmediate();
    EXPECT_EQ(sign->transform().rotation(), before);
}
