#include "dressup/WCanvas.h"

#include "DressupFixture.h"
#include "engine/Resources.h"
#include "engine/world/MeshCollider.h"
#include "engine/world/MeshRenderer.h"

namespace dressuptest {
namespace {

using engine::Color;
using engine::Pixel;
using engine::Vec2;
using engine::Vec3;

constexpr Color kRed{1, 0, 0, 1};
constexpr Vec2 kUnitScale{1, 1};

// A 1 x 1 paintable quad at `position`, facing the camera, over a white 64 x 64 picture.
class WCanvasTest : public DressupTest {
  protected:
    WCanvas* MakeCanvas(const std::string& name, Vec3 position = {}, bool convex = false) {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->transform().SetPosition(position);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::Mesh::Quad(1, 1);
        renderer->sharedMaterial = std::make_shared<engine::Material>("TqShader/Canvas");
        renderer->sharedMaterial->SetMainTexture(
            std::make_shared<engine::Texture>(engine::Image(64, 64, Pixel{255, 255, 255, 255})));
        object->AddComponent<engine::MeshCollider>()->convex = convex;
        auto* canvas = object->AddComponent<WCanvas>();
        Frames(1);
        return canvas;
    }

    // Texture coordinates (u, v) of the quad at the origin.
    bool PaintAt(WCanvas& canvas, float u, float v, Color color = kRed) {
        return canvas.DrawPoint(RayTo({u - 0.5f, v - 0.5f, 0}), color, kUnitScale);
    }
};

TEST_F(WCanvasTest, StrokeAcrossTheMiddleRaisesTheRateTileByTile) {
    WCanvas* canvas = MakeCanvas("Face");
    EXPECT_FLOAT_EQ(canvas->GetDrawRate(), 0);
    for (int column = 0; column < 5; ++column) {
        float u = 0.1f + 0.2f * column;
        EXPECT_TRUE(PaintAt(*canvas, u, 0.5f));
        EXPECT_TRUE(PaintAt(*canvas, u + 0.05f, 0.5f));  // same tile again: no progress
        EXPECT_FLOAT_EQ(canvas->GetDrawRate(), (column + 1) / 25.0f);
    }
    // The stamp landed at (u * width, (1 - v) * height) of the paint layer in the brush colour.
    const engine::RenderTarget& layer = *canvas->RenderTexture();
    EXPECT_EQ(PixelAt(layer, 26, 128), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(layer, 26, 30), Pixel{});
    EXPECT_EQ(canvas->CanvasMaterial()->GetTexture("_DrawTex"), canvas->RenderTexture());
}

TEST_F(WCanvasTest, FinishedOnlyWhenEveryTileIsTouchedAndTheLastColumnTakesTheEdge) {
    WCanvas* canvas = MakeCanvas("Face");
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 4; ++column) PaintAt(*canvas, 0.1f + 0.2f * column, 0.1f + 0.2f * row);
    EXPECT_FALSE(canvas->IsFinishDraw());
    EXPECT_TRUE(canvas->IsFinishDraw(0.8f));
    EXPECT_TRUE(log.Contains("Draw Rate:0.8"));
    // The quad's right edge, u = 1, belongs to the last column.
    for (int row = 0; row < 5; ++row) {
        ASSERT_TRUE(canvas->DrawPoint(engine::Ray{{0.5f, 0.1f + 0.2f * row - 0.5f, -10}, {0, 0, 1}}, kRed,
                                      kUnitScale));
    }
    EXPECT_TRUE(canvas->IsFinishDraw());
}

TEST_F(WCanvasTest, RaysThatMissThisMeshPaintNothing) {
    WCanvas* canvas = MakeCanvas("Face");
    WCanvas* other = MakeCanvas("Other", {3, 0, 0});
    WCanvas* hull = MakeCanvas("Hull", {-3, 0, 0}, true);
    EXPECT_FALSE(canvas->DrawPoint(RayTo({3, 0, 0}), kRed, kUnitScale));
    EXPECT_TRUE(other->DrawPoint(RayTo({3, 0, 0}), kRed, kUnitScale));
    EXPECT_FALSE(hull->DrawPoint(RayTo({-3, 0, 0}), kRed, kUnitScale));
    EXPECT_FLOAT_EQ(canvas->GetDrawRate(), 0);
    EXPECT_FLOAT_EQ(hull->GetDrawRate(), 0);
    EXPECT_EQ(PixelAt(*hull->RenderTexture(), 128, 128), Pixel{});
}

TEST_F(WCanvasTest, ClearDrawRenderKeepsTheRateAndClearResetsBoth) {
    WCanvas* canvas = MakeCanvas("Face");
    PaintAt(*canvas, 0.5f, 0.5f);
    canvas->ClearDrawRender();
    EXPECT_EQ(PixelAt(*canvas->RenderTexture(), 128, 128), Pixel{});
    EXPECT_FLOAT_EQ(canvas->GetDrawRate(), 1 / 25.0f);

    PaintAt(*canvas, 0.5f, 0.5f);
    canvas->Clear();
    EXPECT_EQ(PixelAt(*canvas->RenderTexture(), 128, 128), Pixel{});
    EXPECT_FLOAT_EQ(canvas->GetDrawRate(), 0);
    // Cleared to another colour, the layer covers everything with it.
    canvas->ClearDrawRender(Color(0, 0, 1, 1));
    EXPECT_EQ(PixelAt(*canvas->RenderTexture(), 3, 250), (Pixel{0, 0, 255, 255}));
}

TEST_F(WCanvasTest, TileGridFollowsTheSizes) {
    struct Case {
        int width, height, tile;
        float rate;
    };
    // 256 / 50 = 5 columns; 100 / 50 = 2 rows; a zero tile edge gives no grid (rate 0, never finished).
    const Case cases[] = {{256, 256, 50, 1 / 25.0f}, {256, 100, 50, 1 / 10.0f}, {256, 256, 0, 0}};
    for (const Case& c : cases) {
        engine::SceneObject* object = engine::SceneObject::Create("Sized");
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::Mesh::Quad(1, 1);
        renderer->sharedMaterial = std::make_shared<engine::Material>("TqShader/Canvas");
        object->AddComponent<engine::MeshCollider>();
        object->SetActive(false);  // sizes are read when the component wakes
        auto* canvas = object->AddComponent<WCanvas>();
        canvas->TextureWith = c.width, canvas->TextureHeigth = c.height, canvas->FillTileSpace = c.tile;
        object->SetActive(true);
        EXPECT_EQ(canvas->RenderTexture()->Height(), c.height);
        EXPECT_TRUE(PaintAt(*canvas, 0.5f, 0.5f));
        EXPECT_FLOAT_EQ(canvas->GetDrawRate(), c.rate) << c.width << "x" << c.height << "/" << c.tile;
        engine::Object::DestroyNow(object);
    }
}

TEST_F(WCanvasTest, SavedResultIsThePaintOverTheMainPicture) {
    WCanvas* canvas = MakeCanvas("Face");
    PaintAt(*canvas, 0.5f, 0.5f);
    engine::Texture saved(64, 64);
    ASSERT_TRUE(canvas->SaveResultToTexture(saved));
    EXPECT_EQ(PixelAt(saved, 32, 32), (Pixel{255, 0, 0, 255}));    // painted
    EXPECT_EQ(PixelAt(saved, 2, 2), (Pixel{255, 255, 255, 255}));  // the white picture
    // The reference picture is a guide on screen only; the baked result leaves it out.
    canvas->SetTargetTexture(std::make_shared<engine::Texture>(engine::Image(64, 64, Pixel{0, 0, 0, 255})));
    ASSERT_TRUE(canvas->SaveResultToTexture(saved));
    EXPECT_EQ(PixelAt(saved, 2, 2), (Pixel{255, 255, 255, 255}));

    // A ready material is used as it is: this one covers everything green.
    engine::Material cover("TqShader/CoverDest");
    cover.SetColor(Color(0, 1, 0, 1));
    ASSERT_TRUE(canvas->SaveResultToTexture(saved, cover));
    EXPECT_EQ(PixelAt(saved, 32, 32), (Pixel{0, 255, 0, 255}));

    // A material whose shader has no saving form bakes nothing.
    canvas->CanvasMaterial()->SetShader("Unlit/Color");
    EXPECT_FALSE(canvas->SaveResultToTexture(saved));
}

TEST_F(WCanvasTest, TexturesSetByPathAndBrushShaderReplaced) {
    WCanvas* canvas = MakeCanvas("Face");
    canvas->SetMainTexture("Entities/Characters/Texture/Clean");
    canvas->SetTargetTexture("Entities/DressUp/Texture/Blusher_01_d");
    EXPECT_EQ(canvas->CanvasMaterial()->mainTexture(),
              engine::Resources::Load<engine::Texture>("Entities/Characters/Texture/Clean"));
    EXPECT_EQ(canvas->CanvasMaterial()->GetTexture("_TargetTex"),
              engine::Resources::Load<engine::Texture>("Entities/DressUp/Texture/Blusher_01_d"));
    // An additive brush adds onto what is there instead of covering it.
    canvas->ClearDrawRender(Color(0, 0, 1, 1));
    canvas->SetPaintBrushShader("Particles/Additive");
    PaintAt(*canvas, 0.5f, 0.5f);
    EXPECT_EQ(PixelAt(*canvas->RenderTexture(), 128, 128), (Pixel{255, 0, 255, 255}));
}

}  // namespace
}  // namespace dressuptest
