// Tints, change effects, skin variant, shadow, layers, spring bones and makeup painting.
#include <bit>
#include <functional>

#include "dressup/DefaultDressupTemplate.h"
#include "dressup/DressupTemplate.h"
#include "dressup/DressupText.h"
#include "dressup/PrincessRole.h"
#include "dressup/WCanvas.h"
#include "engine/Log.h"
#include "engine/render/Texture.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer.h"
#include "services/GameProgressData.h"
#include "sound/Common.h"
#include "tween/Tweens.h"
#include "ui/WJUtils.h"

using engine::Color;
using engine::SceneObject;

namespace {

std::vector<std::string> SplitCommas(const std::string& text) {
    return dressup_text::Split(text, ',');
}

// The search resumes after the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, since it would match without end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void SetLayerBelow(engine::Transform& trans, int layer) {
    trans.sceneObject().SetLayer(layer);
    for (int i = 0; i < trans.childCount(); ++i) SetLayerBelow(*trans.GetChild(i), layer);
}

}  // namespace

// --- tints ---

void PrincessRole::SetDressHue(E_DressUpType DressUpType, int hue, bool updateValue) {
    if (updateValue)
        GameProgressData::Instance().SaveHue(mRoleKey + ConversionDressUpToString(DressUpType), hue);
    ApplyHue(DressUpType, hue);
}

// Stores the hue under the item's key, such as "1001Hair_03", where the overload above uses the
// slot name, "1001Hair". The two are separate values, each with its own GetDressHue. The effect
// needs something worn in the slot.
void PrincessRole::SetDressHue(E_DressUpType DressUpType, const std::string& DressKey, int hue,
                               bool updateValue, bool needParticle) {
    if (updateValue) GameProgressData::Instance().SaveHue(mRoleKey + DressKey, hue);
    ApplyHue(DressUpType, hue);
    if (!needParticle || !HasDressed(DressUpType)) return;
    if (const DressupTemplate* row = DressupTemplate::Tem(DressKey)) PlayChangeEffects(*row, false);
}

int PrincessRole::GetDressHue(E_DressUpType DressUpType) const {
    return GameProgressData::Instance().GetHue(mRoleKey + ConversionDressUpToString(DressUpType));
}

int PrincessRole::GetDressHue(const std::string& DressKey) const {
    return GameProgressData::Instance().GetHue(mRoleKey + DressKey);
}

// Tints one renderer per object in the slot. A hue of 0 or more sets the colour; a negative one
// only changes _HueFactor and leaves the colour as it was.
void PrincessRole::ApplyHue(E_DressUpType slot, int hue) {
    for (const engine::Ref<SceneObject>& object : mDressUpDic[slot]) {
        auto* renderer = object ? object->GetComponentInChildren<engine::Renderer>(true) : nullptr;
        if (renderer == nullptr) continue;
        engine::Material& material = renderer->material();
        if (hue < 0) {
            material.SetFloat("_HueFactor", -0.1f);
        } else {
            material.SetFloat("_HueFactor", 1);
            material.SetColor(WJUtils::Hue2RGB(hue, 1));
        }
    }
}

// --- change effects ---

void PrincessRole::ShowParticles(E_DressUpType dressType, const std::string& dressKey,
                                 const DressupTemplate* dt) {
    if (dt == nullptr) dt = DressupTemplate::Tem(dressKey);
    if (dt != nullptr) PlayChangeEffects(*dt, true);
}

void PrincessRole::ShowParticles(const std::string& dressType, const std::string& dressKey,
                                 const DressupTemplate* dt) {
    ShowParticles(Skin, dressKey, dt);  // the slot plays no part in the effects
}

// Effects and anchors are two comma lists paired by position, and the shorter one decides: "a,b"
// with a single point plays only "a".
void PrincessRole::PlayChangeEffects(const DressupTemplate& row, bool logEach) {
    if (row.EffectName.empty() || row.EffectPoint.empty()) return;
    const std::vector<std::string> names = SplitCommas(row.EffectName);
    const std::vector<std::string> points = SplitCommas(row.EffectPoint);
    for (size_t i = 0; i < names.size() && i < points.size(); ++i) {
        engine::Ref<SceneObject>& anchor = mEffectPoints[points[i]];
        // The anchor is looked up on first use, and again if the cached reference has gone empty.
        if (!anchor) anchor = Descendant(points[i]);
        if (logEach) engine::Log::Info("Particles:" + names[i]);
        Common::ShowParticles(names[i], anchor.get(), true, false);
    }
}

// --- skin, shadow, layers ---

void PrincessRole::ChangeSkin() {
    // The default row is used only when no key is stored; a stored key without a dress row does
    // not fall back to it.
    const std::string key = GameProgressData::Instance().QueryDress(mRoleKey, "Skin");
    std::string resName;
    if (!key.empty()) {
        if (const DressupTemplate* row = DressupTemplate::Tem(key)) resName = row->ResName;
    } else if (const DefaultDressupTemplate* row = DefaultDressupTemplate::Tem(mRoleKey, "Skin")) {
        resName = row->ResName;
    }
    std::vector<std::string> textures = SplitCommas(resName);
    std::string face = textures.size() > 1 ? textures[1] : "";
    // Every "01" in the path changes, folders included: "Face01/skin_01" becomes "Face02/skin_02".
    // Only the second texture in the list is used, and it goes on the second skin mesh.
    ReplaceAll(face, "01", "02");
    if (mSkins.size() > 1 && mSkins[1])
        mSkins[1]->SetMainTexture(engine::Resources::Load<engine::Texture>(face));
}

std::shared_ptr<engine::Material> PrincessRole::ShadowMaterial() const {
    auto* renderer = mShadow ? mShadow->GetComponentInChildren<engine::Renderer>(true) : nullptr;
    if (renderer == nullptr) return nullptr;
    // The result is dropped: the call is made for its effect on the renderer, so sharedMaterial
    // has to be read after it.
    renderer->material();
    return renderer->sharedMaterial;
}

void PrincessRole::HideShadow(float duration) {
    FadeShadow(0, duration, true);
}

void PrincessRole::ShowShadow() {
    // Activated before the fade, since HideShadow leaves the object inactive at its end.
    if (mShadow) mShadow->SetActive(true);
    FadeShadow(0.2f, 0.3f, false);
}

// Fades the shadow's colour to white with the given alpha. Without a material it returns at once,
// so the shadow is not deactivated either.
void PrincessRole::FadeShadow(float alpha, float duration, bool deactivateAtEnd) {
    std::shared_ptr<engine::Material> material = ShadowMaterial();
    if (!material) return;
    // Otherwise two tweens would write the same colour, and an earlier hide could still deactivate
    // the shadow that ShowShadow has just shown.
    tween::Tweens::Kill(material.get());
    // The callbacks capture the shadow and a weak reference to the material instead of this, so a
    // tween can outlive the role without touching it or keeping the material alive.
    engine::Ref<SceneObject> shadow = mShadow;
    std::weak_ptr<engine::Material> weak = material;
    auto handle = tween::Tweens::To([weak] { return weak.lock() ? weak.lock()->color() : Color::White(); },
                                    [weak](Color c) {
                                        if (auto m = weak.lock()) m->SetColor(c);
                                    },
                                    Color(1, 1, 1, alpha), duration)
                      .SetTarget(material.get())
                      .SetGuard([shadow] { return static_cast<bool>(shadow); });
    if (deactivateAtEnd)
        handle.OnComplete([shadow] {
            if (shadow) shadow->SetActive(false);
        });
}

void PrincessRole::ChangeLayer(engine::Transform& trans, const std::string& targetLayer) {
    const uint32_t mask = WJUtils::CalcLayer({targetLayer});
    if (mask == 0) {
        engine::Log::Warning("Layer中不存在,请手动添加LayerName");
        return;
    }
    // CalcLayer gives a bit mask while SetLayer takes an index, so mask 256 becomes layer 8. For a
    // mask of 0 countr_zero would give 32, hence the early return above.
    SetLayerBelow(trans, std::countr_zero(mask));
}

// --- spring bones ---

std::vector<SpringSkeleton*> PrincessRole::GetSpringSkeletons(E_DressUpType dressType) const {
    std::vector<SpringSkeleton*> found;
    auto it = mDressUpDic.find(dressType);
    if (it == mDressUpDic.end()) return found;
    for (const engine::Ref<SceneObject>& object : it->second) {
        if (!object) continue;
        // The object's own component is preferred to one on a child, so each object adds at most
        // one.
        SpringSkeleton* spring = object->GetComponent<SpringSkeleton>();
        if (spring == nullptr) spring = object->GetComponentInChildren<SpringSkeleton>(true);
        if (spring != nullptr) found.push_back(spring);
    }
    return found;
}

void PrincessRole::SetSpringSkeletonEnable(E_DressUpType dressType, bool enable) {
    for (SpringSkeleton* spring : GetSpringSkeletons(dressType)) engine::Object::Destroy(spring);
}

// --- makeup ---

bool PrincessRole::PaintBrush(engine::Vec2 collisionPos, engine::Vec2 scale, const std::string& dressTypeStr,
                              const std::string& dressKey, float& rate) {
    // rate comes in as the share to reach and is set to -1 once the canvases' average reaches it:
    // 0.9 and 0.7 average 0.8, which meets a limit of 0.75. The return value tells only whether
    // this stroke drew on a canvas.
    std::optional<E_DressUpType> slot = ConversionDressUpToEnum(dressTypeStr);
    engine::Camera* camera = engine::Camera::main();
    if (!slot || !IsMakeUpSlot(*slot) || camera == nullptr) return false;
    const engine::Vec3 world =
        camera->ScreenToWorldPoint({collisionPos.x, collisionPos.y, camera->nearClipPlane});
    bool drawn = false;
    float drawnFractions = 0;
    int parts = 0;
    for (const MakeUpElement& element : mMakeUpElements[*slot]) {
        WCanvas* canvas = CanvasOf(element);
        if (canvas == nullptr) continue;
        // The |= paints every canvas of the slot, even after one has drawn; a short-circuiting ||
        // would stop at the first.
        drawn |= canvas->DrawPoint(world, Color::Red(), scale);
        drawnFractions += canvas->GetDrawRate();
        ++parts;
    }
    if (parts > 0 && drawnFractions / static_cast<float>(parts) >= rate) rate = -1;
    return drawn;
}

// Keeps the painting in memory. Setting isSaved makes LoadMakeUp use it and lets SaveMakeUp write
// it, so this has to run before SaveMakeUp. Each element with a canvas needs its saveTexture set
// beforehand.
void PrincessRole::SavePaint(const std::string& dressTypeStr) {
    std::optional<E_DressUpType> slot = ConversionDressUpToEnum(dressTypeStr);
    if (!slot) return;
    for (MakeUpElement& element : mMakeUpElements[*slot]) {
        WCanvas* canvas = CanvasOf(element);
        if (canvas == nullptr) continue;
        engine::Log::Info(canvas->sceneObject()->name());
        canvas->SaveResultToTexture(*element.saveTexture);
        element.isSaved = true;
    }
}

void PrincessRole::SaveMakeUp() {
    // Writes the paintings marked by SavePaint under the name LoadMakeUp reads them back by, the
    // role key plus the target's name. The mark stays, so a later call writes them again.
    for (auto& [slot, elements] : mMakeUpElements)
        for (const MakeUpElement& element : elements)
            if (element.isSaved && element.target)
                GameProgressData::Instance().SaveTextureWithName(element.saveTexture.get(),
                                                                 mRoleKey + element.target->name());
}
