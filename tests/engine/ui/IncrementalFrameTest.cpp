// Frames drawn again only where their draw calls changed must match, pixel for pixel, the same scene
// drawn from scratch.
#include <gtest/gtest.h>

#include <string>

#include "UiTestScene.h"
#include "engine/Log.h"
#include "engine/ui/UiCanvasRenderer.h"
#include "engine/ui/UiLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/FrameRenderer.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/ParticleEffect.h"

using namespace engine;

namespace {

// Alternates opaque and translucent texels, so redrawn areas contain both. Drawing a translucent
// texel twice without restoring what lies below would change the result.
std::shared_ptr<Texture> Checker() {
    Image image(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.At(x, y) = (x + y) % 2 ? Pixel{200, 40, 40, 255} : Pixel{0, 0, 90, 160};
    return std::make_shared<Texture>(std::move(image));
}

// Keeps one FrameRenderer alive across frames, so that it can reuse its last picture, and offers
// checks that compare this picture with a complete redraw and look at how much was drawn again.
class IncrementalFrameTest : public testing::Test, public UiTestScene {
  protected:
    IncrementalFrameTest() {
        Log::SetPrinting(false);
        // Adds the canvases to what the renderer draws; without it the UI would be missing from
        // its picture but present in the redraw.
        UiCanvasRenderer::AttachTo(frames);
        camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->transform().SetPosition({0, 0, -10});
        camera->orthographic = true;
        camera->orthographicSize = 5;
        camera->backgroundColor = {0.3f, 0.5f, 0.2f, 1};
    }
    // Restored in the destructor, so printing comes back even when a failed ASSERT ends a test
    // early.
    ~IncrementalFrameTest() override { Log::SetPrinting(true); }

    // Each quad gets its own material, but all share the checker texture, so one write to it
    // affects every quad at once.
    MeshRenderer* Quad(const std::string& name, Vec3 position, float size, float turn = 0) {
        auto* renderer = SceneObject::Create(name)->AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Quad(size, size);
        renderer->sharedMaterial = std::make_shared<Material>("Unlit/Transparent");
        renderer->sharedMaterial->SetMainTexture(checker);
        renderer->transform().SetPosition(position);
        renderer->transform().SetLocalRotation(Quat::AngleAxis(turn, {0, 0, 1}));
        return renderer;
    }

    // Steps a frame and compares it with the scene drawn whole into a picture of its own.
    void ExpectFrameMatchesFullRedraw(const std::string& step) {
        SCOPED_TRACE(step);
        // The frame is stepped before the full redraw, which then only reads the scene. Both
        // pictures thus show the same moment, moving particles included.
        Frame();
        RenderTarget full(Screen::width(), Screen::height());
        // Cameras first, canvases after them, so that the UI lies on top.
        for (Camera* each : Camera::allCameras()) each->RenderInto(full);
        UiCanvasRenderer::DrawCanvases(full.Pixels());
        const Image& drawn = frames.Picture();
        // Sizes are checked first and end the helper on a mismatch, since the loops below read
        // both pictures with the same coordinates.
        ASSERT_EQ(drawn.Width(), full.Width());
        ASSERT_EQ(drawn.Height(), full.Height());
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < drawn.Height(); ++y) {
            for (int x = 0; x < drawn.Width(); ++x) {
                if (drawn.At(x, y) == full.Pixels().At(x, y)) continue;
                // Counts the differences and remembers the first, giving one message instead of
                // one per pixel.
                if (differing++ == 0) firstX = x, firstY = y;
            }
        }
        EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
    }
    // The last frame was drawn again only in part.
    void ExpectPartlyRedrawn(const std::string& step) {
        // Has to follow the frame it is about, as Changes() describes the latest one only.
        SCOPED_TRACE(step);
        const FrameChanges& changes = frames.Changes();
        ASSERT_FALSE(changes.whole);
        uint64_t changed = 0;
        // Widened to 64 bits before multiplying. Overlapping areas count twice, so the sum can
        // exceed the true area but never fall short of it.
        for (const RectI& area : changes.areas) changed += static_cast<uint64_t>(area.w) * area.h;
        EXPECT_GT(changed, 0u);
        EXPECT_LT(changed, static_cast<uint64_t>(Screen::width()) * Screen::height() / 2);
    }

    FrameRenderer frames;
    Camera* camera = nullptr;
    std::shared_ptr<Texture> checker = Checker();
};

}  // namespace

TEST_F(IncrementalFrameTest, ChangedPartsRedrawnMatchTheWholeSceneDrawnAfresh) {
    Quad("Floor", {0, 0, 1}, 6);
    MeshRenderer* piece = Quad("Piece", {-1, 1, 0}, 1);
    MeshRenderer* turned = Quad("Turned", {1.5f, -2, 0}, 1.5f, 30);  // drawn as triangles
    auto* sparks = SceneObject::Create("Sparks")->AddComponent<ParticleEffect>();
    sparks->transform().SetPosition({0, -3, 0});
    // No steady emission, so the burst further down accounts for every particle and can be counted
    // exactly.
    sparks->rateOverTime = 0;
    sparks->startSpeed = {1, 3};
    sparks->startSize = {0.2f, 0.5f};
    sparks->startRotation = {0, 360};
    sparks->angularVelocity = {-180, 180};
    sparks->shape = EmitterShape::Sphere;
    sparks->sharedMaterial->SetMainTexture(checker);
    UiImage* badge = Panel("Badge", {150, 380}, {120, 60})->GetComponent<UiImage>();
    badge->color = {1, 1, 1, 0.6f};
    auto* label = Panel("Score", {-150, 380}, {200, 60})->AddComponent<UiLabel>();
    label->text = "12";
    label->fontSize = 40;

    ExpectFrameMatchesFullRedraw("first frame");
    // A second frame of an unchanged scene must leave no area to draw again.
    Frame();
    EXPECT_FALSE(frames.Changes().whole);
    EXPECT_TRUE(frames.Changes().areas.empty()) << "nothing changed";

    for (int i = 0; i < 3; ++i) {
        // Moves by fractions of a unit, first to (-0.87, 1.07). The redraw has to cover the place
        // the piece left as well as the one it reached.
        piece->transform().SetPosition({-1 + 0.13f * (i + 1), 1 + 0.07f * (i + 1), 0});
        ExpectFrameMatchesFullRedraw("moving piece " + std::to_string(i));
        ExpectPartlyRedrawn("moving piece ");
    }
    // Stopped and played again, so that the burst set for time 0 is reached.
    sparks->Stop(true);
    sparks->bursts = {{0, 24}};
    sparks->Play();
    for (int i = 0; i < 4; ++i) ExpectFrameMatchesFullRedraw("particle burst " + std::to_string(i));
    // Shows that the comparisons above had particles to draw and were not passed by an empty
    // effect.
    EXPECT_EQ(sparks->particleCount(), 24);
    ExpectPartlyRedrawn("particle burst ");
    // Nothing is drawn for the badge any more, yet the area it occupied has to be repaired.
    badge->SetEnabled(false);
    ExpectFrameMatchesFullRedraw("image hidden");
    ExpectPartlyRedrawn("image hidden");
    badge->SetEnabled(true);
    label->text = "13";
    ExpectFrameMatchesFullRedraw("image shown, text changed");
    ExpectPartlyRedrawn("image shown, text changed");
    // turned must not be used after this call.
    Object::DestroyNow(turned->sceneObject());
    ExpectFrameMatchesFullRedraw("object destroyed");
    ExpectPartlyRedrawn("object destroyed");
    // From here on only the picture is compared: moving the camera or repainting the shared
    // texture can change much of the screen, so no limit is set on the redrawn area.
    camera->transform().SetPosition({0.3f, -0.2f, -10});
    ExpectFrameMatchesFullRedraw("camera moved");
    // The texture object stays the same and only its contents change, so comparing draw calls by
    // texture identity would miss it.
    checker->Pixels().At(0, 0) = {255, 255, 255, 255};
    ExpectFrameMatchesFullRedraw("texture repainted");
}

TEST_F(IncrementalFrameTest, PixelsWrittenBesideTheRendererAreDrawnOverByAWholeFrame) {
    Quad("Floor", {0, 0, 1}, 6);
    Frame();
    // The scene itself does not change, so its draw calls match those of the last frame. Only
    // noticing the write, and drawing everything again, can remove this pixel.
    frames.ScreenImage().Pixels().At(3, 3) = {1, 2, 3, 255};
    ExpectFrameMatchesFullRedraw("after a write into the screen image");
    EXPECT_TRUE(frames.Changes().whole);
}
