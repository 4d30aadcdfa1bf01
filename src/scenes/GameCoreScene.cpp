/*
 * Builds the play screen's scene in code: object templates first, then the two cameras, the board
 * display, the canvas of controls and last the object with the game components. Element, Picture,
 * Caption and Button stack on one another, each adding a little to an anchored rectangle, and the
 * Add functions lay out one group of controls apiece. The two cameras divide the world by layer,
 * so the board and the confetti are never drawn by the same one. Positions are in canvas units,
 * measured from an anchor point with y growing upwards.
 */
#include "scenes/GameCoreScene.h"

#include <memory>
#include <string>

#include "board/BoardPrefabs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleEffect.h"
#include "play/LevelSelect.h"
#include "play/MiniGame.h"
#include "play/MoveCounter.h"
#include "play/MoveHistory.h"
#include "play/PlayKeyboard.h"
#include "play/PopupMenu.h"
#include "play/TipsItemContainer.h"
#include "scenes/CenteredRow.h"
#include "scenes/PlayTemplates.h"
#include "ui/ImageAdapter.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::UiRect;
using engine::Vec2;

constexpr int kUiLayer = 5;  // UI effects, drawn by the UI camera only
// The board scales itself to the screen's shorter side; this view leaves it a margin of about a cell.
constexpr float kBoardViewHalfHeight = 11;
// Seen only where the board's frame leaves an opening: the surface under and around the tiles.
const Color kBoardSurface(0.3f, 0.21f, 0.46f, 1);
const Color kPlum(0.17f, 0.11f, 0.29f, 1);

// Where an element is anchored in its parent; its pivot stays at its centre.
struct Anchor {
    Vec2 point;
};
// Anchor points are fractions of the parent's size, from {0, 0} at the bottom left to {1, 1} at
// the top right. An offset of {0, -70} from kTop is thus 70 units below the middle of the top
// edge.
constexpr Anchor kTop{{0.5f, 1}};
constexpr Anchor kTopLeft{{0, 1}};
constexpr Anchor kTopRight{{1, 1}};
constexpr Anchor kCentre{{0.5f, 0.5f}};
constexpr Anchor kBottom{{0.5f, 0}};

constexpr const char* kGameAtlas = "UI/UIAtlas/Game";

std::shared_ptr<engine::Sprite> GameSprite(const char* name) {
    // The result is null when the atlas cannot be loaded, which is why Picture checks for a sprite
    // before it reads the border.
    auto atlas = engine::Resources::Load<engine::SpriteAtlas>(kGameAtlas);
    return atlas ? atlas->GetSprite(name) : nullptr;
}

UiRect& AddRect(SceneObject& object, Anchor anchor, Vec2 position, Vec2 size) {
    auto* rect = object.AddComponent<UiRect>();
    // Both anchors are the same point, so the size delta is the element's own size and does not
    // follow the parent's.
    rect->SetAnchors(anchor.point, anchor.point);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return *rect;
}

void Stretch(UiRect& rect) {
    // With the anchors on opposite corners the size delta is a difference from the parent's size,
    // so zero means an exact fit.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

SceneObject& Element(const char* name, SceneObject& parent, Anchor anchor, Vec2 position, Vec2 size) {
    SceneObject* object = SceneObject::Create(name, &parent.transform());
    AddRect(*object, anchor, position, size);
    return *object;
}

// An element showing an atlas sprite; a size of zero takes the sprite's own.
engine::UiImage& Picture(const char* name, SceneObject& parent, Anchor anchor, Vec2 position,
                         const char* sprite, Vec2 size = {}) {
    SceneObject& object = Element(name, parent, anchor, position, size);
    auto* image = object.AddComponent<engine::UiImage>();
    image->SetSprite(GameSprite(sprite));
    // This has to follow SetSprite, since the native size comes from the sprite. Sprites with a
    // border are sliced, so a strip stretched to {660, 124} keeps its corners in shape.
    if (size.x == 0 && size.y == 0) image->SetNativeSize();
    if (image->sprite() && image->sprite()->Border().Any()) image->type = engine::UiImageType::Sliced;
    return *image;
}

// A caption picture, with its Chinese drawing (the sprite's name + "cn") swapped in under Chinese.
engine::UiImage& Caption(const char* name, SceneObject& parent, Anchor anchor, Vec2 position,
                         const char* sprite) {
    engine::UiImage& image = Picture(name, parent, anchor, position, sprite);
    image.raycastTarget = false;
    auto* chinese = image.sceneObject()->AddComponent<ImageAdapter>();
    chinese->atlasCnPath = kGameAtlas;
    chinese->spriteCnName = std::string(sprite) + ImageAdapter::kChineseSuffix;
    return image;
}

SceneObject& Button(const char* name, SceneObject& parent, Anchor anchor, Vec2 position, const char* sprite,
                    float size) {
    engine::UiImage& image = Picture(name, parent, anchor, position, sprite, {size, size});
    // The button's rectangle is a square, so art that is not square is fitted inside it instead of
    // being stretched.
    image.preserveAspect = true;
    image.sceneObject()->AddComponent<engine::UiButton>();
    return *image.sceneObject();
}

// --- cameras ---

void AddBoardCamera() {
    SceneObject* object = SceneObject::Create("Main Camera");
    object->transform().SetPosition({0, 50, 0});
    object->transform().SetEulerAngles({90, 0, 0});  // looking down at the board, rows growing up the screen
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kBoardViewHalfHeight;
    camera->backgroundColor = kBoardSurface;
    // All layers but the UI effects' one: 1 << 5 is 32, and its complement leaves out just that
    // bit. The UI camera's mask is the exact opposite.
    camera->cullingMask = ~(1u << kUiLayer);
    camera->isMainCamera = true;
}

// Sees the UI's world-space effects (confetti) in screen pixels, over the board.
void AddUiCamera() {
    SceneObject* object = SceneObject::Create("UICamera");
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Centring the view on half the screen puts world {0, 0} at the bottom-left corner, with one
    // unit to a pixel: on a 1080 x 1920 screen the camera sits at {540, 960} with a half height of
    // 960. From z -1000 a far plane of 2000 reaches z 1000, so effects near z 0 are well inside.
    // The size is read once, when the scene is built.
    object->transform().SetPosition({width / 2, height / 2, -1000});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = height / 2;
    camera->farClipPlane = 2000;
    // Clearing here would wipe out the board that the main camera has drawn.
    camera->clearFlags = engine::CameraClearFlags::Nothing;
    camera->cullingMask = 1u << kUiLayer;
    camera->depth = 1;
}

// --- the controls ---

void AddSwipeSurface(SceneObject& ui) {
    SceneObject* surface = SceneObject::Create("TempEvent", &ui.transform());
    Stretch(*surface->AddComponent<UiRect>());
    auto* catcher = surface->AddComponent<engine::UiImage>();  // invisible, but it takes presses
    catcher->color = Color(1, 1, 1, 0);
}

void AddLevelNumber(SceneObject& ui) {
    Caption("LevelCaption", ui, kTop, {0, -70}, "T_level");
    SceneObject& number = Element("LevelNumber", ui, kTop, {0, -150}, {300, 100});
    // All four digits are created at the same spot, and the row spreads out those that are shown.
    // The negative spacing makes neighbours overlap by 24 units.
    number.AddComponent<CenteredRow>()->spacing = -24;
    for (const char* digit : {"LevelText_01", "LevelText_02", "LevelText_03", "LevelText_04"})
        Picture(digit, number, kCentre, {0, 0}, "T_4_0").raycastTarget = false;
    SceneObject& counter = Element("MoveCounter", ui, kTop, {0, -224}, {420, 40});
    auto* label = counter.AddComponent<engine::UiLabel>();
    label->fontSize = 26;
    label->wrap = false;
    label->color = Color(1, 0.95f, 0.84f, 0.9f);
    label->raycastTarget = false;
}

void AddHintAndResetButtons(SceneObject& ui) {
    // The scene's faces are those of later levels; early levels set their own.
    Button("TipsBtn", ui, kTopRight, {-80, -70}, "btn_tips_2", 108);
    // Reset sits 115 below the hint button, and both are 108 high, which leaves a gap of 7. Undo,
    // 84 wide and 100 further left, clears Reset's edge by 4, so there is little room to enlarge
    // any of them.
    Button("ResetBtn", ui, kTopRight, {-80, -185}, "btn_reset", 108);
    // Beside the reset button, shown once a move can be taken back.
    Button("UndoBtn", ui, kTopRight, {-180, -185}, "btn_undo", 84).SetActive(false);
}

void AddHintStrip(SceneObject& ui) {
    Caption("TipsText", ui, kBottom, {0, 330}, "T_tips");
    engine::UiImage& backing = Picture("TipsItemContainer", ui, kBottom, {0, 220}, "panel_strip", {660, 124});
    SceneObject& strip = *backing.sceneObject();
    SceneObject* viewport = SceneObject::Create("Viewport", &strip.transform());
    auto* viewRect = viewport->AddComponent<UiRect>();
    Stretch(*viewRect);
    // The viewport is stretched over the strip, so -24 makes it 24 narrower than the strip, 12 on
    // each side.
    viewRect->SetSizeDelta({-24, 0});
    viewRect->clipChildren = true;
    SceneObject& content = Element("Content", *viewport, kCentre, {0, 0}, {0, 110});
    // With the pivot on its left edge, the content grows to the right when its width is raised
    // from zero, and its start stays in place.
    content.GetComponent<UiRect>()->SetPivot({0, 0.5f});
    auto* scroll = strip.AddComponent<engine::UiScrollView>();
    scroll->viewport = viewRect;
    scroll->content = content.GetComponent<UiRect>();
    scroll->vertical = false;
    // Added after the viewport, the content and the scroll view, so the complete strip is there
    // for it to work with.
    strip.AddComponent<TipsItemContainer>();
}

void AddGuidance(SceneObject& ui) {
    engine::UiImage& slide = Caption("SlideTipsText", ui, kBottom, {0, 230}, "T_2");
    slide.transform().SetLocalScale({0.8f, 0.8f, 1});  // the captions are drawn wider than the screen
    Picture("Finger", ui, kCentre, {-175, -40}, "finger").raycastTarget = false;
}

engine::ParticleEffect& AddConfetti(const char* name, SceneObject& ui, Vec2 corner, float tilt) {
    SceneObject* object = SceneObject::Create(name, &ui.transform());
    // Without this layer the confetti would be drawn by the board camera, looking straight down,
    // instead of by the UI camera.
    object->SetLayer(kUiLayer);
    object->transform().SetLocalPosition({corner.x, corner.y, 0});
    object->transform().SetLocalEulerAngles({0, 0, tilt});
    auto* confetti = object->AddComponent<engine::ParticleEffect>();
    confetti->playOnAwake = false;
    confetti->sharedMaterial = std::make_shared<engine::Material>("Unlit/Transparent");
    if (auto picture = engine::Resources::Load<engine::Texture>("Textures/Particles/Confetti"))
        confetti->sharedMaterial->SetMainTexture(picture);
    confetti->duration = 1.5f;
    confetti->rateOverTime = 0;
    // The rate is zero, so all the pieces come from these two bursts: 60 at once and 40 a quarter
    // second later, 100 in total and under the limit of 150. The last can live until 0.25 + 2.4 =
    // 2.65 seconds after the start.
    confetti->bursts = {{0, 60}, {0.25f, 40}};
    confetti->maxParticles = 150;
    confetti->startLifetime = {1.6f, 2.4f};
    confetti->startSpeed = {900, 1400};
    confetti->startSize = {14, 24};
    confetti->startRotation = {0, 360};
    confetti->angularVelocity = {-360, 360};
    confetti->startColors = {Color(1, 0.36f, 0.46f, 1), Color(1, 0.82f, 0.25f, 1), Color(0.3f, 0.78f, 1, 1),
                             Color(0.45f, 0.86f, 0.45f, 1), Color(0.7f, 0.5f, 1, 1)};
    confetti->shape = engine::EmitterShape::Cone;
    confetti->coneAngle = 20;
    confetti->gravity = {0, -900, 0};
    confetti->drag = 0.6f;
    // The object is inactive and does not play on awake, so it has to be both activated and
    // played.
    object->SetActive(false);
    return *confetti;
}

void AddCompletion(SceneObject& ui) {
    Picture("Complete", ui, kCentre, {0, 0}, "banner_complete").raycastTarget = false;
    // Half of the 720 x 1280 reference is 360 x 640, so the effects start in the two bottom
    // corners, with mirrored tilts.
    AddConfetti("confettiLeft", ui, {-360, -640}, -28);
    AddConfetti("confettiRight", ui, {360, -640}, 28);
}

void AddNoAdsNotice(SceneObject& ui) {
    engine::UiImage& notice = Picture("NoAds", ui, kCentre, {0, 0}, "notice_noads");
    notice.raycastTarget = false;
    auto* group = notice.sceneObject()->AddComponent<engine::UiGroup>();
    // The notice stays active but invisible; raising the group's alpha shows it, and it does not
    // block presses even then.
    group->alpha = 0;
    group->blocksRaycasts = false;
}

// The main button in the top-left corner; sharing fans out to the right, the two switches down.
void AddSettingsMenu(SceneObject& ui) {
    SceneObject& menu = Element("PopupMenu", ui, kTopLeft, {80, -70}, {108, 108});
    SceneObject& row = Element("H", menu, kCentre, {0, 0}, {0, 0});
    SceneObject& column = Element("V", menu, kCentre, {0, 0}, {0, 0});
    Button("ShareBtn", row, kCentre, {0, 0}, "btn_share", 96);
    Button("VoiceBtn", column, kCentre, {0, 0}, "btn_sound", 96);
    Button("VibrateBtn", column, kCentre, {0, 0}, "btn_shake", 96);
    // All the buttons start on the same spot. This one is created last and is larger, 108 against
    // 96, so it covers the others while the menu is closed.
    Button("MianBtn", menu, kCentre, {0, 0}, "btn_menu", 108);
    auto* popup = menu.AddComponent<PopupMenu>();
    popup->buttonPosition = {-118, -118};
}

// The button left of the level number, and the screen it opens over everything but the fade mask.
void AddLevelSelect(SceneObject& ui) {
    SceneObject& button = Button("LevelsBtn", ui, kTopLeft, {180, -185}, "btn_levels", 84);
    SceneObject& screen = Element("LevelSelect", ui, kCentre, {0, 0}, {0, 0});
    Stretch(*screen.GetComponent<UiRect>());
    engine::Ref<LevelSelect> select(screen.AddComponent<LevelSelect>());
    // The listener holds a reference that it tests on each press, so a press does nothing if the
    // screen is no longer there.
    button.GetComponent<engine::UiButton>()->onClick.AddListener([select] {
        if (select) select->Open();
    });
}

void AddCameraMask(SceneObject& ui) {
    SceneObject* mask = SceneObject::Create("CameraMask", &ui.transform());
    Stretch(*mask->AddComponent<UiRect>());
    auto* image = mask->AddComponent<engine::UiImage>();
    image->SetSprite(GameSprite("mask"));
    // The mask starts out fully transparent in its final colour, so a fade only has to change the
    // alpha. It ignores presses and does not block the controls behind it.
    image->color = Color(kPlum.r, kPlum.g, kPlum.b, 0);
    image->raycastTarget = false;
}

void AddUiRoot() {
    SceneObject* ui = SceneObject::Create("UIRoot");
    auto* canvas = ui->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {720, 1280};
    canvas->matchWidthOrHeight = 0.5f;
    // Draw order is sibling order: the swipe surface at the back, the fade mask in front.
    AddSwipeSurface(*ui);
    AddLevelNumber(*ui);
    AddGuidance(*ui);
    AddHintStrip(*ui);
    AddHintAndResetButtons(*ui);
    AddCompletion(*ui);
    AddNoAdsNotice(*ui);
    AddSettingsMenu(*ui);
    AddLevelSelect(*ui);
    AddCameraMask(*ui);
}

}  // namespace

void BuildGameCoreScene(engine::Scene& scene) {
    // Templates are prepared before anything else, so that balls cloned from them later already
    // have their faces and animators.
    RegisterPlayTemplates();
    AddBoardCamera();
    AddUiCamera();
    CreateLevelInfo();
    AddUiRoot();
    SceneObject* game = SceneObject::Create("MiniGame");
    // The game components share one object and are added last, when the board and the controls
    // exist.
    game->AddComponent<MiniGame>();
    game->AddComponent<PlayKeyboard>();
    game->AddComponent<MoveHistory>();
    game->AddComponent<MoveCounter>();
}

void RegisterGameCoreScene() {
    engine::SceneManager::Register(kGameCoreScene, BuildGameCoreScene);
}
