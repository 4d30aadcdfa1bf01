/*
 * Covers the brush set-up, painting on a textured quad, the trail that follows a moving object,
 * and the refresh of marked objects. Painting is checked by reading single pixels of the 64 x 64
 * layer after a stamp, a pointer event or a refill. Much of the work happens in the engine's frame
 * update, so tests set their values first, then run frames, then look. The fixtures run one frame
 * in their constructors, so components have already started when a test begins.
 */
#include "dressup/Painter.h"

#include <filesystem>

#include "DressupFixture.h"
#include "dressup/DirtyObject.h"
#include "dressup/MouseTrack.h"
#include "engine/Resources.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/world/MeshCollider.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/Physics.h"

namespace dressuptest {
namespace {

using engine::Color;
using engine::Pixel;
using engine::Vec3;

using BrushTest = DressupTest;

TEST_F(BrushTest, WithoutCursorTheDefaultPictureIsUsedAndEverySettingApplied) {
    Brush brush;
    // Colour and size are set before DefaultInit because that call copies them into the material.
    brush.brushColor = Color(1, 0, 0, 1);
    brush.size = 0.2f;
    brush.DefaultInit();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "请设置画笔贴图"));
    auto fallback = engine::Resources::Load<engine::Texture>("Textures/brushtexture");
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(brush.cursor, fallback);
    ASSERT_NE(brush.brushMatarial, nullptr);
    EXPECT_EQ(brush.brushMatarial->name, "brushMat");
    EXPECT_EQ(brush.brushMatarial->shaderName(), "Shader/Brush");
    // The brush works on a material of its own. Settings written into the shared resource would
    // reach whoever else loads it.
    EXPECT_NE(brush.brushMatarial, engine::Resources::Load<engine::Material>("Materails/BrushMaterial"));
    EXPECT_EQ(brush.brushMatarial->GetTexture("_BrushTex"), fallback);
    EXPECT_EQ(brush.brushMatarial->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(brush.brushMatarial->GetFloat("_Size"), 0.2f);
}

TEST_F(BrushTest, WithoutTheBrushShaderTheLoadedMaterialStaysUntouched) {
    // Registering nothing under the shader's path makes loading it fail, which forces the
    // fallback.
    engine::Resources::RegisterAsset<engine::Shader>("Shader/Brush", nullptr);
    Brush brush;
    brush.cursor = engine::Resources::Load<engine::Texture>("Canvas/Brush");
    brush.size = 0.3f;
    brush.DefaultInit();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "画笔shader丢失: path ‘Resources/Shader/Brush’ 创建失败"));
    EXPECT_FALSE(log.Contains("请设置画笔贴图"));
    // Here the brush holds the shared resource itself, so the settings must not be written to it.
    // The two checks below look for exactly that, with -1 as the value returned when no size is
    // set.
    ASSERT_EQ(brush.brushMatarial, engine::Resources::Load<engine::Material>("Materails/BrushMaterial"));
    EXPECT_FALSE(brush.brushMatarial->HasTexture("_BrushTex"));
    EXPECT_FLOAT_EQ(brush.brushMatarial->GetFloat("_Size", -1), -1);
}

// A 1 x 1 quad on the painting layer whose second texture coordinates are the first ones mirrored.
class PainterTest : public DressupTest {
  protected:
    PainterTest() {
        target = engine::SceneObject::Create("Hair");
        target->SetLayer(Painter::kPlayerLayer);
        auto* renderer = target->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::Mesh::Quad(1, 1);
        // The mirrored set makes the choice of coordinates visible: a hit at u = 0.25 in the first
        // set has u = 0.75 in the second, so the stamps land in different halves of the layer.
        for (engine::Vec2 uv : renderer->mesh->uv) renderer->mesh->uv2.push_back({1 - uv.x, uv.y});
        renderer->sharedMaterial = std::make_shared<engine::Material>("TqShader/Canvas");
        target->AddComponent<engine::MeshCollider>();

        engine::SceneObject* holder = engine::SceneObject::Create("Painter");
        painter = holder->AddComponent<Painter>();
        painter->drawTexture_Size = {64, 64};
        painter->targetDraw = &target->transform();
        // Opaque white all over, so a stamp leaves the brush colour unmixed and pixels can be
        // compared exactly.
        painter->brush.cursor =
            std::make_shared<engine::Texture>(engine::Image(8, 8, Pixel{255, 255, 255, 255}));
        painter->brush.brushColor = Color(1, 0, 0, 1);
        painter->brush.size = 0.25f;
        painter->InitColorMat = std::make_shared<engine::Material>("TqShader/CoverDest");
        painter->HairInitColor = Color(0, 0, 1, 1);
        // The painter sets itself up in this frame, so the fields above have to be filled before
        // it runs.
        Frames(1);
    }

    // The quad is centred on the origin and one unit wide, so u is x + 0.5: x = -0.25 gives u =
    // 0.25.
    engine::RaycastHit HitAt(float x, float y) {
        engine::RaycastHit hit;
        EXPECT_TRUE(engine::Physics::Raycast(RayTo({x, y, 0}), hit));
        return hit;
    }

    engine::SceneObject* target = nullptr;
    Painter* painter = nullptr;
};

TEST_F(PainterTest, SetUpFillsTheLayerAndShowsItOnTheTarget) {
    ASSERT_NE(painter->drawTexture, nullptr);
    EXPECT_EQ(painter->drawTexture->Width(), 64);
    EXPECT_EQ(painter->drawTexture->Name(), "drawTexture");
    // No camera was assigned, so the painter has to find the main one by itself.
    EXPECT_EQ(painter->rayCamera.get(), camera);
    EXPECT_EQ(painter->targetDrawMaterial->GetTexture("_DrawTex"), painter->drawTexture);
    EXPECT_EQ(painter->brush.brushMatarial->GetTexture("_MainTex"), painter->drawTexture);
    EXPECT_EQ(PixelAt(*painter->drawTexture, 5, 60), (Pixel{0, 0, 255, 255}));  // the base colour
}

TEST_F(PainterTest, StampsLandAtTheChosenTextureCoordinates) {
    // The left quarter of the quad: u = 0.25 in the first set, 0.75 in the second.
    engine::RaycastHit hit = HitAt(-0.25f, 0);
    // With false the call must leave the layer alone. Column 48 is u = 0.75 of the second set,
    // 0.75 * 64, and row 32 is the middle.
    painter->DrawPixel(false, hit);
    EXPECT_EQ(PixelAt(*painter->drawTexture, 48, 32), (Pixel{0, 0, 255, 255}));
    painter->DrawPixel(true, hit);
    EXPECT_EQ(PixelAt(*painter->drawTexture, 48, 32), (Pixel{255, 0, 0, 255}));
    // Column 16 is where the first set would have put the stamp, so this shows that the second set
    // is the default.
    EXPECT_EQ(PixelAt(*painter->drawTexture, 16, 32), (Pixel{0, 0, 255, 255}));

    painter->brush.brushUV = BrushUvType::UV1;
    // A new colour tells this stamp from the earlier red one.
    painter->SetBrushColor(Color(0, 1, 0, 1));
    painter->DrawPixel(true, hit);
    EXPECT_EQ(PixelAt(*painter->drawTexture, 16, 32), (Pixel{0, 255, 0, 255}));
    // Outside the stamp's square nothing changed.
    EXPECT_EQ(PixelAt(*painter->drawTexture, 16, 5), (Pixel{0, 0, 255, 255}));
}

TEST_F(PainterTest, PaintsByItselfWhileThePrimaryPointerIsHeld) {
    const Pixel base{0, 0, 255, 255}, paint{255, 0, 0, 255};
    // World x = -0.25 is u = 0.75 of the second coordinates (pixel column 48), x = 0.25 column 16.
    auto pointer = [&](engine::PointerPhase phase, float worldX, int pointerId = engine::kMousePointerId) {
        // Goes from world to screen, the reverse of what the painter does with the pointer, so
        // tests can name positions on the quad. The frame at the end is needed for the queued
        // event to be handled.
        engine::Vec3 screen = camera->WorldToScreenPoint({worldX, 0, 0});
        engine::PointerInput input;
        input.phase = phase;
        input.pointerId = pointerId;
        input.position = {screen.x, screen.y};
        engine::UiEventSystem::Current().QueuePointer(input);
        Frames(1);
    };
    pointer(engine::PointerPhase::Down, -0.25f);
    EXPECT_EQ(PixelAt(*painter->drawTexture, 48, 32), base) << "only when switched on";
    // Releases the pointer, so that the move below counts as hovering and not as a drag.
    pointer(engine::PointerPhase::Up, -0.25f);

    painter->isDrawByPainterSelf = true;
    pointer(engine::PointerPhase::Move, -0.25f);
    EXPECT_EQ(PixelAt(*painter->drawTexture, 48, 32), base) << "a hovering mouse does not paint";
    pointer(engine::PointerPhase::Down, -0.25f);
    EXPECT_EQ(PixelAt(*painter->drawTexture, 48, 32), paint);
    // Changed in the middle of the stroke, so the green pixel can only come from the move that
    // follows.
    painter->SetBrushColor(Color(0, 1, 0, 1));
    pointer(engine::PointerPhase::Move, 0.25f);
    EXPECT_EQ(PixelAt(*painter->drawTexture, 16, 32), (Pixel{0, 255, 0, 255}));
    pointer(engine::PointerPhase::Up, 0.25f);

    // Wipes the layer back to the base colour. If the painter still took the pointer as held, the
    // next frame would stamp column 16 again.
    painter->SetHairColor(Color(0, 0, 1, 1), true);
    Frames(1);
    EXPECT_EQ(PixelAt(*painter->drawTexture, 16, 32), base) << "released: no more stamps";
    pointer(engine::PointerPhase::Down, 0.25f, 0);  // a finger paints as well
    EXPECT_EQ(PixelAt(*painter->drawTexture, 16, 32), (Pixel{0, 255, 0, 255}));
}

TEST_F(PainterTest, HairColourRefillsTheLayerAndStylesAndSavesFollow) {
    painter->DrawPixel(true, HitAt(0, 0));
    painter->SetHairColor(Color(1, 1, 0, 1), true);
    // The red stamp from above lay on this pixel, so a refill covers paint as well as the base.
    EXPECT_EQ(PixelAt(*painter->drawTexture, 32, 32), (Pixel{255, 255, 0, 255}));
    painter->SetHairColor(Color(0, 1, 1, 1), false);  // through InitColorMat
    EXPECT_EQ(PixelAt(*painter->drawTexture, 32, 32), (Pixel{0, 255, 255, 255}));
    EXPECT_EQ(painter->InitColorMat->GetColor("_Color"), Color(0, 1, 1, 1));

    painter->ChangeStyle("Brush");
    EXPECT_EQ(painter->targetDrawMaterial->shaderName(), "Shader/Brush");
    painter->ChangeStyle("NoSuchStyle");
    // A style that is not found keeps the material as it was.
    EXPECT_EQ(painter->targetDrawMaterial->shaderName(), "Shader/Brush");

    // The name is given without an extension. The file lands in the persistent data folder, which
    // the fixture points at its temporary folder.
    ASSERT_TRUE(painter->SaveDrawTexture("hair_paint"));
    EXPECT_TRUE(std::filesystem::exists(data_.Path() / "hair_paint.png"));
}

// Both cameras see the same, so the trail's points are the target's own positions.
class MouseTrackTest : public DressupTest {
  protected:
    // The start-up frame must not leave a point at x = 0: the test below expects the first slot to
    // hold 1.
    MouseTrackTest() {
        engine::SceneObject* ui = engine::SceneObject::Create("UICamera");
        ui->transform().SetPosition({0, 0, -10});
        ui->AddComponent<engine::Camera>();
        followed = engine::SceneObject::Create("Finger");
        engine::SceneObject* holder = engine::SceneObject::Create("Trail");
        line = holder->AddComponent<TrackLine>();
        track = holder->AddComponent<MouseTrack>();
        track->lineRenderer = line;
        track->Target = &followed->transform();
        Frames(1);
    }
    void MoveTo(float x) {
        followed->transform().SetPosition({x, 0, 0});
        Frames(1);
    }
    float XAt(int slot) const { return line->positions().at(slot).x; }

    engine::SceneObject* followed = nullptr;
    TrackLine* line = nullptr;
    MouseTrack* track = nullptr;
};

TEST_F(MouseTrackTest, FirstPointsFillTheRestAndLaterOnesShiftTheOldestOut) {
    for (int i = 1; i <= 3; ++i) MoveTo(static_cast<float>(i));
    ASSERT_EQ(line->positionCount(), 10);
    // After three moves the slots read 1, 2, 3 and then 3 up to the end. Unused slots repeat the
    // newest point, so the line does not run back to the origin.
    for (int slot = 0; slot < 10; ++slot) EXPECT_NEAR(XAt(slot), std::min(slot + 1, 3), 1e-3f) << slot;
    for (int i = 4; i <= 12; ++i) MoveTo(static_cast<float>(i));
    // Twelve points have passed through ten slots, so 1 and 2 have dropped out: slot 0 holds 3 and
    // slot 9 holds 12.
    for (int slot = 0; slot < 10; ++slot) EXPECT_NEAR(XAt(slot), slot + 3, 1e-3f) << slot;
    // A move shorter than the minimum distance adds nothing.
    MoveTo(12.005f);
    // The step of 0.005 is larger than the tolerance, so a recorded point would show here, and a
    // shifted line would show in slot 8.
    EXPECT_NEAR(XAt(9), 12, 1e-3f);
    EXPECT_NEAR(XAt(8), 11, 1e-3f);

    // With the button up the trail is cleared to zeros, and the move of a whole unit adds no
    // point.
    track->mouseDown = false;
    MoveTo(13);
    for (Vec3 p : line->positions()) EXPECT_EQ(p, Vec3{});
}

// Counts how often the base class asks for a refresh.
class CountingRefresh : public DirtyObject {
  public:
    void OnDoRefresh() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(DressupTest, DirtyObjectRefreshesOnceAfterBeingMarked) {
    auto* refreshing = engine::SceneObject::Create("Panel")->AddComponent<CountingRefresh>();
    Frames(1);
    EXPECT_EQ(refreshing->refreshes, 1);  // new objects start marked
    Frames(2);
    EXPECT_EQ(refreshing->refreshes, 1);
    // Three marks before the next frame must lead to a single refresh, so the count goes from 1 to
    // 2.
    refreshing->Dirty();
    refreshing->Dirty();
    refreshing->Dirty();
    EXPECT_TRUE(refreshing->IsDirty());
    // The second frame shows that the refresh cleared the mark; otherwise the count would reach 3.
    Frames(2);
    EXPECT_EQ(refreshing->refreshes, 2);
    EXPECT_FALSE(refreshing->IsDirty());
}

}  // namespace
}  // namespace dressuptest
