/*
 * Generates simple textures, materials and object templates in code and registers them under the
 * resource paths the dress-up code loads. Register handles the fixed assets and the character
 * first, then RegisterTableResources walks the dress table and the default table and registers
 * something for the texture, prefab and particle paths they name. Textures are created at once,
 * while templates are handed over as functions that fill a root object. Paths are the only link to
 * the loading code, so a changed path must be changed on both sides.
 */
#include "dressup/DressupArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dressup/DefaultDressupTemplate.h"
#include "dressup/DressupTemplate.h"
#include "dressup/DressupText.h"
#include "dressup/WCanvas.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/world/Material.h"
#include "engine/world/MeshCollider.h"
#include "engine/world/MeshRenderer.h"
#include "engine/world/ParticleEffect.h"

using engine::Color;
using engine::Pixel;
using engine::SceneObject;
using engine::Texture;
using engine::Vec3;

namespace {

// A stable colour per resource path, so every item looks different and the same on every run.
Pixel ColorOf(const std::string& path) {
    // Each channel uses its own byte of the hash: 0 gives 0.3 and 255 gives 0.3 + 255 / 365, about
    // 0.999. Colours therefore stay clear of black and never exceed 1.
    size_t h = std::hash<std::string>{}(path);
    return engine::ToPixel(Color(0.3f + (h & 0xFF) / 365.0f, 0.3f + ((h >> 8) & 0xFF) / 365.0f,
                                 0.3f + ((h >> 16) & 0xFF) / 365.0f, 1));
}

std::shared_ptr<Texture> Solid(int size, Pixel fill, const std::string& name) {
    auto texture = std::make_shared<Texture>(engine::Image(size, size, fill), name);
    return texture;
}

// A white disc with a soft edge: the default brush stamp.
std::shared_ptr<Texture> Disc(int size, const std::string& name) {
    engine::Image image(size, size);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Alpha is the distance from the pixel centre to the rim, clamped to 0..1, which makes
            // the edge about one pixel soft. For size 16, r is 8: pixel (8, 8) gets 1, pixel (0,
            // 8) lies 7.52 from the centre and gets about 0.48, and the corner gets 0.
            float alpha = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            image.At(x, y) = engine::ToPixel(Color(1, 1, 1, alpha));
        }
    }
    return std::make_shared<Texture>(std::move(image), name);
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts = dressup_text::Split(text, ',');
    // Dropping empty parts means an empty table cell or a trailing comma yields no path, so
    // nothing is registered under an empty name.
    std::erase(parts, "");
    return parts;
}

SceneObject* Child(SceneObject& parent, const std::string& name, Vec3 position = {}) {
    SceneObject* child = SceneObject::Create(name, &parent.transform());
    child->transform().SetLocalPosition(position);
    return child;
}

engine::MeshRenderer* AddQuad(SceneObject& object, const std::string& shader, std::shared_ptr<Texture> main,
                              float size = 1) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Quad(size, size);
    // Each quad gets a new material, so changing the texture or a property on one object leaves
    // the others alone. A null main texture is accepted by callers here as "no picture yet".
    renderer->sharedMaterial = std::make_shared<engine::Material>(shader);
    renderer->sharedMaterial->SetMainTexture(std::move(main));
    return renderer;
}

void RegisterItemTemplate(const std::string& path) {
    // The path is captured by value because the sets holding these strings are destroyed when
    // RegisterTableResources returns, while the function may run later.
    engine::Resources::RegisterTemplate(path, [path](SceneObject& root) {
        AddQuad(root, "Unlit/Texture", Solid(8, ColorOf(path), path), 0.5f);
    });
}

void RegisterEffectTemplate(const std::string& path) {
    engine::Resources::RegisterTemplate(path, [](SceneObject& root) {
        auto* effect = root.AddComponent<engine::ParticleEffect>();
        effect->duration = 0.5f;
        effect->startLifetime = 0.5f;
        effect->bursts = {{0, 12}};
        effect->rateOverTime = 0;
    });
}

// The paintable makeup parts, left before right, laid out in a row facing the camera.
const char* const kMakeUpParts[] = {"Blusher_l",   "Blusher_r",   "Eyebrow_l", "Eyebrow_r",
                                    "Eyelash_l",   "Eyelash_r",   "Eyeline_l", "Eyeline_r",
                                    "Eyeshadow_l", "Eyeshadow_r", "Facepaint", "Lipstick"};
const char* const kEffectAnchors[] = {
    "Location_Shoes",       "Location_Hair",  "Location_Crown", "Location_Necklace", "Location_Earrings_01",
    "Location_Earrings_02", "Location_Eye_l", "Location_Eye_r", "Location_Face",     "Particles_skin"};

// Creates ten holders under the head with ten points in each, 110 objects per base name. GroupKey
// is applied twice, first to the base and then to the holder's name, so names follow the format
// DressupTemplate itself produces.
void BuildHeadAttachPoints(SceneObject& head, const std::string& base) {
    for (int style = 1; style <= 10; ++style) {
        std::string container = DressupTemplate::GroupKey(base, style);
        SceneObject* holder = Child(head, container);
        for (int point = 1; point <= 10; ++point) Child(*holder, DressupTemplate::GroupKey(container, point));
    }
}

// Builds the character's hierarchy under root. Spine and head are nested and each is raised by 1,
// so the head bone ends at height 2, level with the face quad and the row of makeup parts, which
// hang directly from root.
void BuildCharacter(SceneObject& root) {
    SceneObject* bones = Child(root, "Bip001");
    SceneObject* spine = Child(*bones, "Bip001 Spine", {0, 1, 0});
    SceneObject* head = Child(*spine, "Bip001 Head", {0, 1, 0});
    Child(*bones, "Bip001 L Foot", {-0.2f, 0, 0});
    Child(*bones, "Bip001 R Foot", {0.2f, 0, 0});

    // Body, face and eye start without a main texture.
    AddQuad(*Child(root, "CH_Princess_body"), "Unlit/Texture", nullptr, 2);
    AddQuad(*Child(root, "CH_Princess_face", {0, 2, 0}), "Unlit/Texture", nullptr);
    AddQuad(*Child(root, "Eye", {0, 2.2f, -0.01f}), "Unlit/Texture", nullptr, 0.2f);

    // One row of parts in front of the face, 0.5 units apart, so each can be painted on its own.
    float x = -2.75f;
    for (const char* part : kMakeUpParts) {
        SceneObject* object = Child(root, part, {x, 2, -0.5f});
        // The base texture is created inside the loop, so no two parts share one.
        AddQuad(*object, "TqShader/Canvas", Solid(64, Pixel{}, std::string(part) + "_base"), 0.5f);
        object->AddComponent<engine::MeshCollider>();
        // Added last, so the renderer and the collider already exist on the object when the canvas
        // arrives.
        object->AddComponent<WCanvas>();
        // Twelve parts starting at -2.75 end at -2.75 + 11 * 0.5 = 2.75, which centres the row.
        // The quads are 0.5 wide as well, so neighbours touch without overlapping; a change in
        // size or count needs a new start or step.
        x += 0.5f;
    }

    // The hair node and the anchors below are empty objects that serve only as named positions.
    Child(*head, "hair");
    BuildHeadAttachPoints(*head, "Head_Crown");
    BuildHeadAttachPoints(*head, "head_Mantilla");
    for (const char* anchor : kEffectAnchors) Child(root, anchor);
}

void RegisterTableResources() {
    // Several rows can name the same path; sets reduce that to one registration each. Everything
    // is collected before anything is registered.
    std::set<std::string> textures, templates, effects;
    auto sortResource = [&](const std::string& resName) {
        for (const std::string& path : Split(resName)) {
            // The folder within the path decides the kind of resource, so one comma-separated list
            // may mix textures and prefabs. A path with neither folder is ignored.
            if (path.find("/Texture/") != std::string::npos) textures.insert(path);
            if (path.find("/Prefab/") != std::string::npos) templates.insert(path);
        }
    };
    for (const DressupTemplate& row : DressupTemplate::Dic().rows()) {
        if (row.Type == "DiyDress") continue;  // a recipe, not a resource
        sortResource(row.ResName);
        for (const std::string& effect : Split(row.EffectName)) effects.insert(effect);
        // These rows need one more template, whose path is this fixed prefix followed by HeadIndex
        // and is added alongside whatever ResName lists.
        if (row.Type == "DiyDressX")
            templates.insert("Entities/DressUp/Prefab/SC_P004_PR_Ornament" + row.HeadIndex);
    }
    // Default items are loaded by ResName without going through the dress table, so their paths
    // have to be collected separately.
    for (const DefaultDressupTemplate& row : DefaultDressupTemplate::Dic().rows()) sortResource(row.ResName);
    for (const std::string& path : textures)
        engine::Resources::RegisterAsset<Texture>(path, Solid(16, ColorOf(path), path));
    for (const std::string& path : templates) RegisterItemTemplate(path);
    // Effect names that do not begin with "Particles/" get no template here.
    for (const std::string& path : effects)
        if (path.starts_with("Particles/")) RegisterEffectTemplate(path);
}

}  // namespace

void DressupArt::Register() {
    using engine::Resources;
    Resources::RegisterAsset<Texture>("Canvas/none_texture", Solid(4, Pixel{}, "none_texture"));
    Resources::RegisterAsset<Texture>("Canvas/Brush", Disc(16, "Brush"));
    // Brush::DefaultInit falls back to this path when no cursor is set.
    Resources::RegisterAsset<Texture>("Textures/brushtexture", Disc(16, "brushtexture"));
    Resources::RegisterAsset<Texture>("Entities/Characters/Texture/Clean", Solid(64, Pixel{}, "Clean"));
    Resources::RegisterAsset<Texture>("Entities/Characters/Texture/BigClean",
                                      Solid(256, Pixel{}, "BigClean"));
    auto brushMaterial = std::make_shared<engine::Material>("Shader/Brush");
    brushMaterial->name = "BrushMaterial";
    // The path must match the one in Brush::DefaultInit letter for letter, including its spelling.
    Resources::RegisterAsset<engine::Material>("Materails/BrushMaterial", brushMaterial);

    Resources::RegisterTemplate("Entities/Items/Prefab/RoleShadow", [](SceneObject& root) {
        auto* renderer = root.AddComponent<engine::MeshRenderer>();
        renderer->mesh = engine::Mesh::Plane(1, 1);
        renderer->sharedMaterial = std::make_shared<engine::Material>("Unlit/Transparent");
    });
    // kCharacterPath comes from the header; BuildCharacter captures nothing, so it is passed as a
    // plain function.
    Resources::RegisterTemplate(kCharacterPath, BuildCharacter);
    RegisterTableResources();
}
