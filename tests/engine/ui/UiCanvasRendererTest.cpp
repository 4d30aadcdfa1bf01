/*
 * Builds small canvases, draws them into a 540 by 960 image and checks the colour at chosen
 * points. Most checks go through a fixture helper that redraws everything for each point, so a
 * change to the scene shows in the next check without any further call. The tests cover stacking
 * order, group alpha, clipping, canvas order, scaling, text placement and drawing over a camera's
 * picture.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/UiCanvasRenderer.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiLabel.h"
#include "engine/world/Camera.h"
#include "engine/world/FrameRenderer.h"

using namespace engine;

namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class UiCanvasRendererTest : public testing::Test, public UiTestScene {
  protected:
    // Draws the canvases over black and returns the colour at a screen point (y up, from the centre).
    Color DrawnAt(Vec2 fromCenter) {
        Image image(540, 960, ToPixel(kBlack));
        UiCanvasRenderer::DrawCanvases(image);
        Vec2 p = Screen(fromCenter);
        // Screen y grows upwards and image rows grow downwards, so screen y 0 is row 959 and y 959
        // is row 0.
        return ToColor(image.At(static_cast<int>(p.x), 959 - static_cast<int>(p.y)));
    }
    static void ExpectNear(Color actual, Color expected) {
        // Allows about 5 steps out of 255 for rounding in blending and conversion. Alpha is not
        // compared.
        EXPECT_NEAR(actual.r, expected.r, 0.02f);
        EXPECT_NEAR(actual.g, expected.g, 0.02f);
        EXPECT_NEAR(actual.b, expected.b, 0.02f);
    }
    UiImage* ColouredPanel(const std::string& name, Vec2 center, Vec2 size, Color color,
                           SceneObject* parent = nullptr) {
        auto* image = Panel(name, center, size, parent)->GetComponent<UiImage>();
        image->color = color;
        return image;
    }
};

}  // namespace

TEST_F(UiCanvasRendererTest, ImagesDrawInHierarchyOrderWithSpritesAndGroupAlpha) {
    // Back covers x from -100 to 100 and Front from 0 to 100, so x = 50 lies in both and x = -50
    // in Back alone.
    ColouredPanel("Back", {0, 0}, {200, 200}, kRed);
    ColouredPanel("Front", {50, 0}, {100, 100}, kBlue);
    auto* sprite = ColouredPanel("Sprite", {-200, 300}, {50, 50}, Color(1, 1, 1, 1));
    Image pixels(2, 2, ToPixel(Color(0, 1, 0)));
    sprite->SetTexture(std::make_shared<Texture>(pixels));
    UiImage* faded = ColouredPanel("Faded", {0, -300}, {100, 100}, Color(1, 1, 1, 1));
    // White at half alpha over the black background gives the 0.5 grey expected below.
    faded->sceneObject()->AddComponent<UiGroup>()->alpha = 0.5f;

    ExpectNear(DrawnAt({-50, 0}), kRed);
    ExpectNear(DrawnAt({50, 0}), kBlue);  // the later sibling on top
    ExpectNear(DrawnAt({-200, 300}), Color(0, 1, 0));
    // The sprite is 50 high around y = 300 and ends at 325, so 330 must still be background.
    ExpectNear(DrawnAt({-200, 330}), kBlack);
    ExpectNear(DrawnAt({0, -300}), Color(0.5f, 0.5f, 0.5f));
    faded->sceneObject()->SetActive(false);
    ExpectNear(DrawnAt({0, -300}), kBlack);
}

TEST_F(UiCanvasRendererTest, ClippingRectsAndCanvasOrder) {
    UiImage* view = ColouredPanel("View", {0, 0}, {100, 100}, kBlack);
    view->rectTransform().clipChildren = true;
    // The child reaches 200 to each side but its parent just 50. The point at x = 80 lies inside
    // the child and would be red without the clipping.
    ColouredPanel("Wide", {0, 0}, {400, 50}, kRed, view->sceneObject());
    ExpectNear(DrawnAt({40, 0}), kRed);
    ExpectNear(DrawnAt({80, 0}), kBlack);  // outside the view

    // A second canvas with a higher order covers the first.
    SceneObject* popupRoot = SceneObject::Create("Popup");
    auto* popup = popupRoot->AddComponent<Canvas>();
    popup->scaleMode = CanvasScaleMode::ConstantPixelSize;
    popup->sortOrder = 1;
    ColouredPanel("Cover", {0, 0}, {540, 960}, kBlue, popupRoot);
    ExpectNear(DrawnAt({40, 0}), kBlue);
    // With order 1 the popup covers the first canvas, and with -1 it goes beneath, although it was
    // created later.
    popup->sortOrder = -1;
    ExpectNear(DrawnAt({40, 0}), kRed);
}

TEST_F(UiCanvasRendererTest, TheCanvasScalesFromItsReferenceResolution) {
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    // 540 / 1080 and 960 / 1920 are both 0.5, so the result does not depend on how width and
    // height are weighted.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // A 200-unit panel anchored to the top-right corner is 100 pixels on this 540 x 960 screen.
    UiImage* corner = ColouredPanel("Corner", {0, 0}, {200, 200}, kRed);
    // Anchors and pivot share the top-right corner with no offset, so the panel covers x from 170
    // to 270 and y from 380 to 480, measured from the centre.
    corner->rectTransform().SetAnchors({1, 1}, {1, 1});
    corner->rectTransform().SetPivot({1, 1});
    corner->rectTransform().SetAnchoredPosition({0, 0});
    ExpectNear(DrawnAt({265, 475}), kRed);
    ExpectNear(DrawnAt({165, 475}), kBlack);
    // A wider screen keeps the panel in its corner.
    engine::Screen::SetResolution(1080, 960);
    // The width now matches the reference at 1080, so matching by width would double the scale.
    // Matching by height keeps 960 / 1920 = 0.5 and the panel 100 pixels wide.
    canvas->matchWidthOrHeight = 1;
    // Nothing is drawn before the corners are read, so the layout is brought up to date by hand.
    canvas->ApplyLayout();
    auto corners = corner->rectTransform().GetWorldCorners();
    EXPECT_NEAR(corners[2].x, 1080, 1e-3);
    EXPECT_NEAR(corners[2].y, 960, 1e-3);
    // Corner 0 is on the left side: 1080 - 100 = 980.
    EXPECT_NEAR(corners[0].x, 980, 1e-3);
}

TEST_F(UiCanvasRendererTest, LabelsPutTextInsideTheirRectangle) {
    SceneObject* object = SceneObject::Create("Title", &root->transform());
    object->AddComponent<UiRect>()->SetSize({300, 80});
    auto* label = object->AddComponent<UiLabel>();
    label->text = "Level 12 关卡";
    label->fontSize = 40;
    label->color = kRed;
    Image image(540, 960, ToPixel(kBlack));
    UiCanvasRenderer::DrawCanvases(image);
    int inked = 0, outside = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            // Skips faint, antialiased edges and counts pixels that are at least half red.
            if (image.At(x, y).r < 128) continue;
            // A 300 by 80 box centred on 540 by 960 spans columns 120 to 419 and rows 440 to 519.
            bool inBox = x >= 120 && x < 420 && y >= 440 && y < 520;
            (inBox ? inked : outside) += 1;
        }
    }
    // Some ink has to be present, since an empty picture would also pass the check for stray
    // pixels.
    EXPECT_GT(inked, 300);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiCanvasRendererTest, TheCanvasDrawsOverTheWorld) {
    FrameRenderer frames;
    // The canvas drawing is hooked in before the frame runs, so the result is read from the frame
    // renderer's own screen image and not from a separate one.
    UiCanvasRenderer::AttachTo(frames);
    SceneObject* eye = SceneObject::Create("Camera");
    auto* camera = eye->AddComponent<Camera>();
    camera->backgroundColor = kBlue;
    ColouredPanel("Badge", {0, 0}, {100, 100}, kRed);
    Frame();
    const Image& screen = frames.ScreenImage().Pixels();
    ExpectNear(ToColor(screen.At(270, 480)), kRed);
    ExpectNear(ToColor(screen.At(10, 10)), kBlue);
}
