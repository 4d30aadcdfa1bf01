/*
 * Prepares the object templates that the play screen clones. The board's two ball templates are
 * extended in place with hidden face pictures and an animator whose clips show those faces, while
 * hearts, ring and hint arrow are registered as builder functions that fill an empty root object.
 * The board's templates must exist before the balls can be decorated, and RegisterPlayTemplates
 * sees to that order.
 */
#include "scenes/PlayTemplates.h"

#include <memory>
#include <string>

#include "board/BoardPrefabs.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/world/AnimationClip.h"
#include "engine/world/Mesh.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/StateAnimator.h"

namespace {

using engine::AnimationClip;
using engine::Color;
using engine::SceneObject;
using engine::Vec3;

// These names are used twice, for the face objects under a ball and for the clip tracks that
// switch them on and off, so both uses must stay the same.
constexpr const char* kBlinkFace = "Face_Blink";
constexpr const char* kHappyFace = "Face_Happy";

// A square picture lying in the board's plane, facing the camera above it.
void AddFlatPicture(SceneObject& object, float size, const char* texture, const char* shader) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Plane(size, size);
    // Each picture gets a material of its own, so setting a texture or colour on one does not
    // change another.
    renderer->sharedMaterial = std::make_shared<engine::Material>(shader);
    if (auto picture = engine::Resources::Load<engine::Texture>(texture))
        renderer->sharedMaterial->SetMainTexture(picture);
}

// --- the balls' faces and idle animations ---

std::shared_ptr<AnimationClip> Blink() {
    auto clip = std::make_shared<AnimationClip>();
    clip->AddActiveTrack(kBlinkFace, {{0, false}, {0.08f, true}, {0.22f, false}});
    // The last key is at 0.22, so the longer length keeps the eyes open for another 0.18 seconds
    // before the clip ends.
    clip->SetLength(0.4f);
    return clip;
}

std::shared_ptr<AnimationClip> Squash() {
    auto clip = std::make_shared<AnimationClip>();
    // Only x and z change, because the camera looks along y. At 0.15 seconds the ball is 1.14 wide
    // and 0.88 high on the screen, then the stretch reverses; the area stays nearly constant (1.14
    // x 0.88 is about 1.003).
    clip->AddScaleTrack(
        "", {{0, Vec3::One()}, {0.15f, {1.14f, 1, 0.88f}}, {0.3f, {0.93f, 1, 1.08f}}, {0.45f, Vec3::One()}});
    return clip;
}

std::shared_ptr<AnimationClip> Wiggle() {
    auto clip = std::make_shared<AnimationClip>();
    // Turning about y, the camera's viewing axis, appears on the screen as rocking 15 degrees each
    // way. The eyes shut during the swing back to rest.
    clip->AddEulerTrack("", {{0, {0, 0, 0}}, {0.12f, {0, 15, 0}}, {0.3f, {0, -15, 0}}, {0.42f, {0, 0, 0}}});
    clip->AddActiveTrack(kBlinkFace, {{0, false}, {0.3f, true}, {0.42f, false}});
    return clip;
}

std::shared_ptr<AnimationClip> CloseEyes() {
    auto clip = std::make_shared<AnimationClip>();
    // Switches off a blink face that an interrupted clip may have left showing. The happy face has
    // no key that hides it again, in this clip or the others, so it outlasts the 0.3 second pop.
    clip->AddActiveTrack(kBlinkFace, {{0, false}});
    clip->AddActiveTrack(kHappyFace, {{0, true}});
    clip->AddScaleTrack("", {{0, Vec3::One()}, {0.12f, {1.2f, 1, 1.2f}}, {0.3f, Vec3::One()}});
    return clip;
}

// States "<prefix>_Idle01" to "03" and "<prefix>_CloseEye01", resting in an empty "Idle" state.
std::shared_ptr<engine::AnimatorController> BallController(const std::string& prefix) {
    engine::AnimatorLayer layer;
    layer.name = "Base";
    // The default state has no clip, so a ball stays still until one of the named states is
    // played, such as Redball_Idle01.
    layer.states = {{"Idle", nullptr},
                    {prefix + "_Idle01", Blink()},
                    {prefix + "_Idle02", Squash()},
                    {prefix + "_Idle03", Wiggle()},
                    {prefix + "_CloseEye01", CloseEyes()}};
    layer.defaultState = "Idle";
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->layers.push_back(std::move(layer));
    return controller;
}

void AddFace(SceneObject& ball, const char* name, const std::string& texture) {
    SceneObject* face = SceneObject::Create(name, &ball.transform());
    // Lifted slightly towards the camera so that the face does not fight with the ball's own
    // surface for the same depth.
    face->transform().SetLocalPosition({0, 0.002f, 0});
    AddFlatPicture(*face, 0.9f, texture.c_str(), "Unlit/Transparent");
    face->SetActive(false);
}

// The board's ball templates get their faces and animator here; a clone carries them along.
void DecorateBall(const char* templatePath, const std::string& texture, const std::string& statePrefix) {
    SceneObject* ball = engine::Resources::Template(templatePath);
    // The animator doubles as the mark of a finished ball: a second call finds it and returns, so
    // faces are not added twice. A missing template is skipped quietly.
    if (!ball || ball->GetComponent<engine::StateAnimator>()) return;
    AddFace(*ball, kBlinkFace, texture + "_Blink");
    AddFace(*ball, kHappyFace, texture + "_Happy");
    ball->AddComponent<engine::StateAnimator>()->controller = BallController(statePrefix);
}

// --- effects ---

engine::ParticleEffect& AddHearts(SceneObject& root) {
    auto* effect = root.AddComponent<engine::ParticleEffect>();
    effect->sharedMaterial = std::make_shared<engine::Material>("Unlit/Transparent");
    if (auto picture = engine::Resources::Load<engine::Texture>("Textures/Particles/Heart"))
        effect->sharedMaterial->SetMainTexture(picture);
    // Only the alpha changes, from opaque to clear, so the hearts fade out without changing their
    // tint.
    effect->colorOverLifetime = engine::Gradient::Between(Color::White(), Color(1, 1, 1, 0));
    effect->shape = engine::EmitterShape::Sphere;
    return *effect;
}

// A few hearts rising from a ball while the level waits for its first swipe.
void BuildFloatingHearts(SceneObject& root) {
    engine::ParticleEffect& hearts = AddHearts(root);
    hearts.loop = true;
    hearts.duration = 2;
    // At 1.5 hearts a second, each living 1.2 to 1.6 seconds, about two are in the air at a time.
    hearts.rateOverTime = 1.5f;
    hearts.startLifetime = {1.2f, 1.6f};
    hearts.startSpeed = {0.5f, 0.8f};
    hearts.startSize = {0.3f, 0.45f};
    hearts.shapeRadius = 0.2f;
    hearts.gravity = {0, 0, 0.4f};  // drifting up the screen
}

// The burst where the two balls meet.
void BuildHeartBurst(SceneObject& root) {
    engine::ParticleEffect& hearts = AddHearts(root);
    hearts.duration = 1.2f;
    hearts.rateOverTime = 0;
    hearts.bursts = {{0, 18}};
    hearts.startLifetime = {0.8f, 1.2f};
    hearts.startSpeed = {2.5f, 4.5f};
    hearts.startSize = {0.35f, 0.6f};
    hearts.shapeRadius = 0.3f;
    hearts.drag = 2.5f;
}

// A ring that the completion sequence grows over the meeting point.
void BuildCircle(SceneObject& root) {
    AddFlatPicture(root, 1, "Textures/Particles/Circle", "Particles/Additive");
    // The renderer was added by the call above, so the order matters. The picture is one unit
    // wide, which makes the ring's scale its width in board units.
    auto* renderer = root.GetComponent<engine::MeshRenderer>();
    renderer->sharedMaterial->SetColor(Color(1, 0.75f, 0.85f, 0.8f));
}

// One arrow of the hint strip: the atlas picture is set per step.
void BuildTipsItem(SceneObject& root) {
    auto* rect = root.AddComponent<engine::UiRect>();
    rect->SetSize({92, 92});
    auto* image = root.AddComponent<engine::UiImage>();
    image->raycastTarget = false;
    // This arrow only gives the template a starting picture; without the atlas the image is left
    // with no sprite.
    if (auto atlas = engine::Resources::Load<engine::SpriteAtlas>("UI/UIAtlas/Game"))
        image->SetSprite(atlas->GetSprite("btn_arrow_8"));
}

}  // namespace

void RegisterPlayTemplates() {
    using engine::Resources;
    // The presence of the LevelInfo template stands for the whole board set. Without this step
    // DecorateBall could find no balls and would leave them without faces.
    if (!Resources::Template("LevelInfo")) RegisterBoardPrefabs();
    DecorateBall("Prefabs/RedBall_01", "Textures/Ball_Red", "Redball");
    DecorateBall("Prefabs/BlueBall_01", "Textures/Ball_Blue", "Blueball");
    Resources::RegisterTemplate("Particles/Prefabs/P_Aixin_01", BuildFloatingHearts);
    Resources::RegisterTemplate("Particles/Prefabs/P_Aixin_02", BuildHeartBurst);
    Resources::RegisterTemplate("Prefabs/Circle", BuildCircle);
    Resources::RegisterTemplate("UI/UIPrefabs/TipsItem", BuildTipsItem);
}
