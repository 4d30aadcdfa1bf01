#include "board/BoardPrefabs.h"

#include <memory>
#include <string>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Mesh.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/TrailRenderer.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

constexpr const char* kLevelInfo = "LevelInfo";

// Heights above the board plane, so that pieces draw over tiles and balls over walls.
constexpr float kWallHeight = 0.02f;
constexpr float kBallHeight = 0.04f;

// The board's frame: the backdrop's colour, and the size of each side in cells, away from the board
// (the board places a side's centre half of it out) and along it.
const Color kFrameColor(0.47f, 0.36f, 0.66f);
constexpr float kFrameDepth = 20;
constexpr float kFrameLength = 26;

// A textured plane facing up; a missing texture leaves the plain colour.
engine::MeshRenderer& AddPlane(SceneObject& object, float width, float depth, const char* texture,
                               Color color = Color::White()) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Plane(width, depth);
    renderer->sharedMaterial = std::make_shared<engine::Material>("Unlit/Transparent");
    renderer->sharedMaterial->SetColor(color);
    if (auto picture = engine::Resources::Load<engine::Texture>(texture))
        renderer->sharedMaterial->SetMainTexture(picture);
    return *renderer;
}

SceneObject& AddChild(SceneObject& parent, const char* name, Vec3 localPosition = {}) {
    SceneObject* child = SceneObject::Create(name, &parent.transform());
    child->transform().SetLocalPosition(localPosition);
    return *child;
}

void BuildLevelInfo(SceneObject& root) {
    root.SetName(kLevelInfo);
    AddChild(root, "BgItemsRoot");
    AddChild(root, "ItemsRoot");
    SceneObject& borders = AddChild(root, "BGRoot");
    // Frames whose inner edges meet the board; the board places them on every resize. Together they
    // cover the view around the board in the backdrop's colour and fade out over about a cell next to
    // it, where the board surface (the board camera's background) shows; at the corners two fades
    // overlap into a rounded one. Where a side crosses another it is opaque over opaque, so no edge
    // shows. They reach past any view of a board of up to 20 x 20 cells and no further: the renderer
    // keeps a copy of each stretched to its size on screen.
    AddPlane(AddChild(borders, "Up"), kFrameLength, kFrameDepth, "Textures/Border", kFrameColor);
    AddPlane(AddChild(borders, "Down"), kFrameLength, kFrameDepth, "Textures/Border", kFrameColor);
    AddPlane(AddChild(borders, "Right"), kFrameDepth, kFrameLength, "Textures/Border_Side", kFrameColor);
    AddPlane(AddChild(borders, "Left"), kFrameDepth, kFrameLength, "Textures/Border_Side", kFrameColor);
}

// The board scales tiles by 0.095, so a 10-unit plane leaves a thin seam between cells.
void BuildTile(SceneObject& root) {
    AddPlane(root, 10, 10, "Textures/Tile");
    auto* collider = root.AddComponent<engine::BoxCollider>();
    collider->size = {10, 0.2f, 10};
}

void BuildWall(SceneObject& root, const char* texture) {
    root.transform().SetLocalPosition({0, kWallHeight, 0});
    AddPlane(root, 1, 1, texture);
}

void BuildBall(SceneObject& root, const char* texture, Color trailColor) {
    root.transform().SetLocalPosition({0, kBallHeight, 0});
    AddPlane(root, 0.9f, 0.9f, texture);
    auto* trail = AddChild(root, "Trail").AddComponent<engine::TrailRenderer>();
    trail->time = 0.25f;
    trail->startWidth = 0.5f;
    trail->colorGradient =
        engine::Gradient::Between(trailColor, Color(trailColor.r, trailColor.g, trailColor.b, 0));
    AddChild(root, "ParticlePos", {0, 0.3f, 0});
    AddChild(root, "ParticlePos1");
    AddChild(root, "ParticlePos2");
}

engine::ParticleEffect& AddSparks(SceneObject& root, Color color) {
    auto* effect = root.AddComponent<engine::ParticleEffect>();
    effect->sharedMaterial = std::make_shared<engine::Material>("Particles/Additive");
    if (auto picture = engine::Resources::Load<engine::Texture>("Textures/Particles/Spark"))
        effect->sharedMaterial->SetMainTexture(picture);
    effect->startColor = color;
    effect->colorOverLifetime = engine::Gradient::Between(Color::White(), Color(1, 1, 1, 0));
    effect->startSize = {0.15f, 0.3f};
    return *effect;
}

// Sparks streaming off a ball while it slides.
void BuildSlideTrail(SceneObject& root, Color color) {
    engine::ParticleEffect& effect = AddSparks(root, color);
    effect.duration = 0.3f;
    effect.rateOverTime = 40;
    effect.startLifetime = {0.2f, 0.35f};
    effect.startSpeed = {0.2f, 0.6f};
    effect.shape = engine::EmitterShape::Sphere;
    effect.shapeRadius = 0.2f;
}

// A short puff where a ball comes to rest.
void BuildLandingPuff(SceneObject& root, Color color) {
    engine::ParticleEffect& effect = AddSparks(root, color);
    effect.duration = 0.4f;
    effect.rateOverTime = 0;
    effect.bursts = {{0, 10}};
    effect.startLifetime = {0.25f, 0.4f};
    effect.startSpeed = {0.8f, 1.5f};
    effect.shape = engine::EmitterShape::Circle;
    effect.shapeRadius = 0.3f;
    effect.drag = 2;
}

}  // namespace

void RegisterBoardPrefabs() {
    using engine::Resources;
    const Color red(1, 0.35f, 0.3f);
    const Color blue(0.3f, 0.55f, 1);
    Resources::RegisterTemplate(kLevelInfo, BuildLevelInfo);
    Resources::RegisterTemplate("Prefabs/Bg_01", BuildTile);
    Resources::RegisterTemplate("Prefabs/Wall", [](SceneObject& root) { BuildWall(root, "Textures/Wall"); });
    Resources::RegisterTemplate("Prefabs/MoveableWall",
                                [](SceneObject& root) { BuildWall(root, "Textures/MoveableWall"); });
    Resources::RegisterTemplate("Prefabs/RedBall_01",
                                [red](SceneObject& root) { BuildBall(root, "Textures/Ball_Red", red); });
    Resources::RegisterTemplate("Prefabs/BlueBall_01",
                                [blue](SceneObject& root) { BuildBall(root, "Textures/Ball_Blue", blue); });
    Resources::RegisterTemplate("Particles/Prefabs/P_TuoWei_01_Red",
                                [red](SceneObject& root) { BuildSlideTrail(root, red); });
    Resources::RegisterTemplate("Particles/Prefabs/P_TuoWei_01_Blue",
                                [blue](SceneObject& root) { BuildSlideTrail(root, blue); });
    Resources::RegisterTemplate("Particles/Prefabs/P_TuoWei_02_Red",
                                [red](SceneObject& root) { BuildLandingPuff(root, red); });
    Resources::RegisterTemplate("Particles/Prefabs/P_TuoWei_02_Blue",
                                [blue](SceneObject& root) { BuildLandingPuff(root, blue); });
}

engine::SceneObject* CreateLevelInfo(engine::Transform* parent) {
    if (!engine::Resources::Template(kLevelInfo)) RegisterBoardPrefabs();
    SceneObject* display = engine::Resources::Instantiate(kLevelInfo, parent);
    if (display) display->SetName(kLevelInfo);
    return display;
}
