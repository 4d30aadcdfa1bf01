/*
 * Builds the title scene in code and registers its builder under the first scene's name.
 * BuildTitle creates one object for the application root and a canvas for the title screen, then
 * fills the canvas through the small Add helpers. Those rest on the shared appui builders, which
 * create a child rectangle and leave the caller to add an image or label to it. Widgets that
 * TitleScreen needs later are handed to it as pointers.
 */
#include "scenes/AppScenes.h"

#include "app/ApplicationScene.h"
#include "app/TitleScreen.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "scenes/LoadingScenes.h"

namespace appui {

using engine::SceneObject;
using engine::UiRect;

SceneObject* CreateCanvas(const std::string& name, int sortOrder) {
    SceneObject* root = SceneObject::Create(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {720, 1280};
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortOrder = sortOrder;
    // Comes after the resolution, match and sort order are set, so that the layout is worked out
    // from these values.
    canvas->ApplyLayout();
    return root;
}

UiRect* AddRect(SceneObject& parent, const std::string& name, float width, float height, float x, float y) {
    auto* rect = SceneObject::Create(name, &parent.transform())->AddComponent<UiRect>();
    rect->SetSize({width, height});
    rect->SetAnchoredPosition({x, y});
    return rect;
}

// With the anchors on the parent's corners, a zero size delta means exactly the parent's size, so
// the size given at creation no longer counts.
void Stretch(UiRect& rect) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

// A missing atlas and a missing sprite end in the same warning and a null result, so callers must
// accept null.
std::shared_ptr<engine::Sprite> GameSprite(const std::string& name) {
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>("UI/UIAtlas/Game");
    auto sprite = atlas ? atlas->GetSprite(name) : nullptr;
    if (!sprite) engine::Log::Warning("no sprite " + name + " in the UI atlas Game");
    return sprite;
}

}  // namespace appui

namespace {

using engine::Color;
using engine::SceneObject;

constexpr Color kPlum(0.24f, 0.13f, 0.39f);

engine::UiImage* AddImage(SceneObject& parent, const std::string& name, const std::string& sprite,
                          float width, float height, float x = 0, float y = 0) {
    engine::UiRect* rect = appui::AddRect(parent, name, width, height, x, y);
    auto* image = rect->sceneObject()->AddComponent<engine::UiImage>();
    image->SetSprite(appui::GameSprite(sprite));
    // Decoration must not catch taps meant for controls.
    image->raycastTarget = false;
    return image;
}

engine::UiLabel* AddLabel(SceneObject& parent, const std::string& name, const std::string& text, float size,
                          float y, Color color) {
    // The box is 680 wide, 20 units short of the reference width on each side. Its height follows
    // the font: size 30 gives 48.
    engine::UiRect* rect = appui::AddRect(parent, name, 680, size * 1.6f, 0, y);
    auto* label = rect->sceneObject()->AddComponent<engine::UiLabel>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// A ball of the board art standing on the title, for some life on the screen.
void AddBall(SceneObject& parent, const std::string& name, const char* texture, float x) {
    engine::UiRect* rect = appui::AddRect(parent, name, 170, 170, x, -130);
    auto* image = rect->sceneObject()->AddComponent<engine::UiImage>();
    // Without the texture the image object still exists, only with no picture set.
    if (auto picture = engine::Resources::Load<engine::Texture>(texture)) image->SetTexture(picture);
    image->raycastTarget = false;
}

// The fill is a child of the track, so hiding or showing the track covers both. At 440 x 20 inside
// 460 x 40 it leaves a rim of 10 units all round.
void BuildProgressBar(SceneObject& parent, TitleScreen& title) {
    engine::UiImage* track = AddImage(parent, "ProgressBar", "panel", 460, 40, 0, -430);
    track->type = engine::UiImageType::Sliced;
    track->color = Color(0.16f, 0.1f, 0.29f, 0.45f);
    engine::UiImage* fill = AddImage(*track->sceneObject(), "Fill", "mask", 440, 20);
    fill->type = engine::UiImageType::Filled;
    fill->fillAmount = 0;
    fill->color = Color(1.0f, 0.82f, 0.25f);
    title.mProgressBar = track->sceneObject();
    title.mProgressFill = fill;
    // The bar starts hidden and empty; the title keeps both pointers to reach it.
    track->sceneObject()->SetActive(false);
}

void BuildTitle(engine::Scene&) {
    SceneObject* host = SceneObject::Create("Application");
    host->AddComponent<ApplicationScene>();

    SceneObject* canvas = appui::CreateCanvas("TitleCanvas");
    // Added before its widgets exist: the status label and progress bar are assigned further down,
    // so code that runs while the component is being added cannot rely on them.
    auto* title = canvas->AddComponent<TitleScreen>();
    engine::UiImage* background = AddImage(*canvas, "Background", "bg", 720, 1280);
    appui::Stretch(background->rectTransform());
    AddImage(*canvas, "Logo", "logo", 520, 180, 0, 250);
    AddLabel(*canvas, "Tagline", "Swipe. Slide. Solve.", 36, 120, kPlum);
    // At 170 wide and 95 off centre, the balls span -180 to -10 and 10 to 180, leaving a gap of
    // 20.
    AddBall(*canvas, "RedBall", "Textures/Ball_Red", -95);
    AddBall(*canvas, "BlueBall", "Textures/Ball_Blue", 95);
    title->mStatus = AddLabel(*canvas, "Status", TitleScreen::StatusText({}, -1), 30, -370, kPlum);
    BuildProgressBar(*canvas, *title);
}

}  // namespace

// Has to run before kFirstSceneName is opened, since this call ties the name to its builder.
void RegisterAppScenes() {
    engine::SceneManager::Register(kFirstSceneName, BuildTitle);
    RegisterLoadingScenes();
}
