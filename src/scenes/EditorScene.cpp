/*
 * Builds the level editor's scene in code: two cameras, the board display, a canvas of controls
 * and finally the object that carries LevelsSpanw. The small builders at the top each create a
 * child object and return the piece a caller may still adjust; the functions below them compose
 * these into the two bars, the palette and the question box. Controls receive only names, looks
 * and starting states here, and no click handlers.
 */
#include "scenes/EditorScene.h"

#include <string>

#include "board/BoardPrefabs.h"
#include "board/editor/GameConfigPath.h"
#include "board/editor/LevelsSpanw.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTextField.h"
#include "engine/world/Camera.h"
#include "scenes/AppScenes.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::UiRect;
using engine::Vec2;

const Color kBackdrop(0.33f, 0.27f, 0.47f, 1);
const Color kBar(0.98f, 0.95f, 0.9f, 0.94f);
const Color kInk(0.17f, 0.11f, 0.29f, 1);
const Color kAccent(0.99f, 0.66f, 0.2f, 1);
const Color kField(1, 1, 1, 1);

// One palette entry: the button is named after the piece kind it picks.
struct PaletteEntry {
    const char* kind;
    const char* caption;
    const char* texture;
};
// Listed in the order the buttons appear from left to right. The caption is only what is shown:
// the kind Floor reads Erase and MutualWall reads Linked.
constexpr PaletteEntry kPalette[] = {
    {"Floor", "Erase", "Textures/Tile"},
    {"RedBall", "Red", "Textures/Ball_Red"},
    {"BlueBall", "Blue", "Textures/Ball_Blue"},
    {"Wall", "Wall", "Textures/Wall"},
    {"SingleWall", "Slider", "Textures/MoveableWall"},
    {"MutualWall", "Linked", "Textures/LinkedWallIcon"},
};

// --- building blocks ---

void AnchorTo(UiRect& rect, Vec2 anchor) {
    // The offset is read before the anchors move and written back after, so the same numbers count
    // from the new anchor. The top bar's {0, -112} first means 112 units below the screen's
    // centre, then 112 below its top edge.
    const Vec2 position = rect.anchoredPosition();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
}

engine::UiImage& Panel(SceneObject& parent, const std::string& name, Vec2 size, Vec2 position, Color color) {
    UiRect* rect = appui::AddRect(parent, name, size.x, size.y, position.x, position.y);
    auto* image = rect->sceneObject()->AddComponent<engine::UiImage>();
    image->SetSprite(appui::GameSprite("panel"));
    image->type = engine::UiImageType::Sliced;
    image->color = color;
    return *image;
}

engine::UiLabel& Label(SceneObject& parent, const std::string& name, const std::string& text, float fontSize,
                       Vec2 size, Vec2 position, Color color = kInk) {
    UiRect* rect = appui::AddRect(parent, name, size.x, size.y, position.x, position.y);
    auto* label = rect->sceneObject()->AddComponent<engine::UiLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    // A label lies on top of its button or field, so it must let presses through to the image
    // beneath.
    label->raycastTarget = false;
    return *label;
}

SceneObject& TextButton(SceneObject& parent, const char* name, const char* caption, Vec2 size, Vec2 position,
                        Color color) {
    // Face and button share one object, which is returned so that a caller can hide the whole
    // control, as is done with Back.
    engine::UiImage& face = Panel(parent, name, size, position, color);
    face.sceneObject()->AddComponent<engine::UiButton>();
    Label(*face.sceneObject(), "Caption", caption, 30, size, {0, 0}, Color::White());
    return *face.sceneObject();
}

// A caption above a one-line input box.
engine::UiTextField& Field(SceneObject& parent, const char* name, const char* caption, const char* text,
                           float width, Vec2 position) {
    // The box is 58 tall and the caption 30, so 44 between their centres (29 + 15) makes the two
    // just touch.
    Label(parent, std::string(name) + "Caption", caption, 22, {width, 30}, {position.x, position.y + 44});
    engine::UiImage& box = Panel(parent, name, {width, 58}, position, kField);
    auto* field = box.sceneObject()->AddComponent<engine::UiTextField>();
    field->characterLimit = 6;
    field->textComponent = &Label(*box.sceneObject(), "Text", "", 30, {width - 16, 50}, {0, 0});
    field->placeholder = &Label(*box.sceneObject(), "Placeholder", "?", 30, {width - 16, 50}, {0, 0},
                                Color(kInk.r, kInk.g, kInk.b, 0.35f));
    // Set last, once both labels are attached, so the field already has somewhere to show its
    // starting text.
    field->SetText(text);
    return *field;
}

// --- cameras ---

// The editor fits this view to each level it loads.
void AddBoardCamera() {
    SceneObject* object = SceneObject::Create("Main Camera");
    // The view is orthographic, so the height of 50 does not change how large the board looks; it
    // only keeps the camera above the pieces.
    object->transform().SetPosition({0, 50, 0});
    object->transform().SetEulerAngles({90, 0, 0});  // down at the board, rows growing up the screen
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->backgroundColor = kBackdrop;
    camera->isMainCamera = true;
}

// The editor's UI is drawn by the canvas; this camera only completes the scene the editor expects.
void AddUiCamera() {
    auto* camera = SceneObject::Create("UICamera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::Nothing;
    camera->cullingMask = 0;
    camera->depth = GameConfigPath::UICAMERADEPTH;
}

// --- the controls ---

// Both surfaces cover the screen behind the bars: presses on the board reach whichever is shown.
void AddSurfaces(SceneObject& ui) {
    // These images are fully transparent and exist for presses alone. They are added before the
    // bars, which therefore lie in front and take their own presses.
    for (const char* name : {"TempEvent", "EditorEvent"}) {
        UiRect* rect = appui::AddRect(ui, name, 0, 0);
        appui::Stretch(*rect);
        rect->sceneObject()->AddComponent<engine::UiImage>()->color = Color(1, 1, 1, 0);
    }
}

void AddTopBar(SceneObject& ui) {
    engine::UiImage& bar = Panel(ui, "TopBar", {700, 200}, {0, -112}, kBar);
    AnchorTo(bar.rectTransform(), {0.5f, 1});
    SceneObject& top = *bar.sceneObject();
    Label(top, "Title", "Level editor", 30, {660, 40}, {0, 70});
    // The row is laid out by hand within a half width of 350: the boxes span x -320 to -190, -160
    // to -50 and -30 to 80, and the button 135 to 325. Widening one means moving its neighbours.
    Field(top, "LevelList", "Level", "1", 130, {-255, -10});
    Field(top, "Line", "Rows", "5", 110, {-105, -10});
    Field(top, "Column", "Columns", "5", 110, {25, -10});
    TextButton(top, "AddLevel", "New level", {190, 70}, {230, -10}, kAccent);
    Label(top, "Message", "", 22, {660, 34}, {0, -76});
}

void AddPalette(SceneObject& bottom) {
    SceneObject& palette = *appui::AddRect(bottom, "ItemParent", 680, 130, 0, 58)->sceneObject();
    // Six buttons 104 wide at steps of 114 have centres from -285 to 285, so the outer edges reach
    // 337 of the 340 units on each side. A seventh entry would not fit at this step.
    float x = -285;
    for (const PaletteEntry& entry : kPalette) {
        engine::UiImage& face = Panel(palette, entry.kind, {104, 124}, {x, 0}, Color::White());
        face.sceneObject()->AddComponent<engine::UiButton>();
        UiRect* icon = appui::AddRect(*face.sceneObject(), "Icon", 70, 70, 0, 14);
        auto* picture = icon->sceneObject()->AddComponent<engine::UiImage>();
        if (auto texture = engine::Resources::Load<engine::Texture>(entry.texture))
            picture->SetTexture(texture);
        picture->raycastTarget = false;
        Label(*face.sceneObject(), "Caption", entry.caption, 22, {100, 30}, {0, -42});
        x += 114;
    }
}

void AddBottomBar(SceneObject& ui) {
    engine::UiImage& bar = Panel(ui, "BottomBar", {700, 300}, {0, 162}, kBar);
    AnchorTo(bar.rectTransform(), {0.5f, 0});
    SceneObject& bottom = *bar.sceneObject();
    AddPalette(bottom);
    // Test and Back occupy the same place and Back starts hidden, so whoever shows one has to hide
    // the other.
    TextButton(bottom, "TestBtn", "Test", {300, 86}, {-170, -80}, Color(0.3f, 0.62f, 0.36f));
    TextButton(bottom, "BackBtn", "Back", {300, 86}, {-170, -80}, Color(0.45f, 0.4f, 0.6f)).SetActive(false);
    TextButton(bottom, "SaveBtn", "Save", {300, 86}, {170, -80}, kAccent);
}

// Asked before Save replaces a level file; the dimmed cover keeps presses off the board meanwhile.
void AddOverwriteQuestion(SceneObject& ui) {
    UiRect* cover = appui::AddRect(ui, "OverwriteAsk", 0, 0);
    appui::Stretch(*cover);
    cover->sceneObject()->AddComponent<engine::UiImage>()->color = Color(0.1f, 0.06f, 0.18f, 0.6f);
    SceneObject& box = *Panel(*cover->sceneObject(), "OverwriteBox", {520, 260}, {0, 0}, kBar).sceneObject();
    Label(box, "OverwriteQuestion", "", 36, {480, 60}, {0, 60});
    Label(box, "OverwriteNote", "The level file will be replaced.", 22, {480, 34}, {0, 14});
    TextButton(box, "OverwriteYes", "Yes", {200, 80}, {-115, -70}, kAccent);
    TextButton(box, "OverwriteNo", "No", {200, 80}, {115, -70}, Color(0.45f, 0.4f, 0.6f));
    // Hiding the cover hides the box and its buttons with it. The question label was created
    // without text, so it has to be filled in before the cover is shown.
    cover->sceneObject()->SetActive(false);
}

void AddUiRoot() {
    SceneObject* ui = appui::CreateCanvas("UIRoot");
    AddSurfaces(*ui);
    AddTopBar(*ui);
    AddBottomBar(*ui);
    AddOverwriteQuestion(*ui);
}

}  // namespace

void BuildEditorScene(engine::Scene&) {
    AddBoardCamera();
    AddUiCamera();
    CreateLevelInfo();
    AddUiRoot();
    // The editor component comes last, when the cameras, the board and the named controls already
    // exist.
    SceneObject::Create("LevelEditor")->AddComponent<LevelsSpanw>();
}

void RegisterEditorScene() {
    engine::SceneManager::Register(kEditorScene, BuildEditorScene);
}
