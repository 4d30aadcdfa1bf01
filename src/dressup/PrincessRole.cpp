/*
 * Sets up a dressable character and answers what it wears. On waking, Initilize() resets the slot
 * maps, collects bones and skin materials, adds the shadow, builds the makeup parts and then puts
 * on the stored items. mCurrentDresses holds the key worn in each slot and mDressUpDic the objects
 * showing it; the queries read these maps, while ClearDressSave() works on the progress store
 * alone.
 */
#include "dressup/PrincessRole.h"

#include <array>

#include "dressup/WCanvas.h"
#include "engine/Log.h"
#include "engine/world/Renderer.h"
#include "services/GameProgressData.h"
#include "sound/Common.h"
#include "ui/WJUtils.h"

using engine::SceneObject;

namespace {

// Indexed by enum value, so the order must match E_DressUpType, markers included: Count1 sits at
// 18 and Count2 at 24. An entry left out at the end would become a null pointer without a compile
// error.
constexpr std::array<const char*, PrincessRole::Count2 + 1> kSlotNames = {
    "Skin",  "Hair",     "DiyHair",   "Crown",   "Bridalveil", "Necklace",  "Earring",
    "Dress", "DiyDress", "Shoes",     "Eyes",    "Eyelash",    "Facepaint", "Eyeshadow",
    "Brow",  "Eyeline",  "Lipstick",  "Blusher", "Count1",     "DiyDressS", "DiyDressX",
    "Glove", "Belt",     "Accessory", "Count2"};

struct MakeUpParts {
    PrincessRole::E_DressUpType slot;
    std::vector<const char*> parts;  // left before right
};

// Eyes has no entry because InitMakeUp() stores its material in mMakeUpDic instead of making
// paintable parts.
const MakeUpParts kMakeUpParts[] = {
    {PrincessRole::Blusher, {"Blusher_l", "Blusher_r"}},
    {PrincessRole::Brow, {"Eyebrow_l", "Eyebrow_r"}},
    {PrincessRole::Eyelash, {"Eyelash_l", "Eyelash_r"}},
    {PrincessRole::Eyeline, {"Eyeline_l", "Eyeline_r"}},
    {PrincessRole::Eyeshadow, {"Eyeshadow_l", "Eyeshadow_r"}},
    {PrincessRole::Facepaint, {"Facepaint"}},
    {PrincessRole::Lipstick, {"Lipstick"}},
};

// `root` and every transform below it, depth first.
void CollectTransforms(engine::Transform& root, std::vector<engine::Ref<engine::Transform>>& into) {
    // A parent is added before its children, so the root comes first. The list is appended to, not
    // cleared.
    into.emplace_back(&root);
    for (int i = 0; i < root.childCount(); ++i) CollectTransforms(*root.GetChild(i), into);
}

}  // namespace

PrincessRole::PrincessRole() {
    RegisterMethods();
}

// Methods by name belong to each copy, so a clone registers its own.
PrincessRole::PrincessRole(const PrincessRole& other) : Cloneable(other) {
    RegisterMethods();
}

void PrincessRole::RegisterMethods() {
    if (!HasMethod("ChangePosition")) RegisterMethod("ChangePosition", &PrincessRole::ChangePosition);
}

std::optional<PrincessRole::E_DressUpType> PrincessRole::ConversionDressUpToEnum(
    std::string_view dressTypeStr) {
    // The match is exact, including case. The marker names "Count1" and "Count2" convert as well;
    // other unknown names give no value.
    for (int i = 0; i <= Count2; ++i)
        if (dressTypeStr == kSlotNames[i]) return static_cast<E_DressUpType>(i);
    return std::nullopt;
}

std::string PrincessRole::ConversionDressUpToString(E_DressUpType i) {
    return kSlotNames.at(i);
}

void PrincessRole::SuperAwake() {
    Initilize();
}

void PrincessRole::SuperDestroy() {
    StopLastVoiceSound();
}

void PrincessRole::StopLastVoiceSound() {
    // -1 means no voice is remembered. Resetting to it below makes a second call do nothing.
    if (mLastVoiceSoundID == -1) return;
    Common::StopSoundEffect(mLastVoiceSoundID);
    mLastVoiceSoundID = -1;
}

SceneObject* PrincessRole::Descendant(std::string_view name) const {
    return WJUtils::FindGameObjectByNameInAllChildren(sceneObject(), name);
}

// Null when the object or its renderer is not found, so the material lists filled from here can
// hold null entries.
std::shared_ptr<engine::Material> PrincessRole::FirstMaterialOf(std::string_view name) const {
    SceneObject* object = Descendant(name);
    auto* renderer = object != nullptr ? object->GetComponent<engine::Renderer>() : nullptr;
    if (renderer == nullptr) return nullptr;
    renderer->material();  // this object's own copy
    return renderer->sharedMaterial;
}

void PrincessRole::Initilize() {
    // Gives each slot an entry up front, with an empty key meaning nothing is worn.
    for (int i = 0; i < Count2; ++i) {
        mDressUpDic[static_cast<E_DressUpType>(i)].clear();
        mCurrentDresses[static_cast<E_DressUpType>(i)] = "";
    }
    if (engine::Transform* bones = transform().Find("Bip001")) {
        BonesRoot = bones;
        CollectTransforms(*bones, mBonesArray);
    }
    mSkins = {FirstMaterialOf("CH_Princess_body"), FirstMaterialOf("CH_Princess_face")};

    mShadow = engine::Resources::Instantiate("Entities/Items/Prefab/RoleShadow", &transform());
    if (mShadow) {
        engine::Transform& shadow = mShadow->transform();
        shadow.SetLocalPosition(shadow.localPosition() - engine::Vec3{0, 0.006f, 0});
        shadow.SetLocalScale({2, 2, 2});
        if (auto material = ShadowMaterial()) material->SetColor(engine::Color(1, 1, 1, 0));
    }
    // Makeup goes first because InitDresses() also restores the makeup slots, whose parts must be
    // listed by then.
    InitMakeUp();
    InitDresses();
}

void PrincessRole::InitMakeUp() {
    mMakeUpDic[Eyes] = {FirstMaterialOf("Eye")};
    for (const MakeUpParts& slot : kMakeUpParts) {
        for (const char* part : slot.parts) {
            SceneObject* object = Descendant(part);
            if (object == nullptr) {
                engine::Log::Error(std::string("No makeup part ") + part);
                continue;
            }
            // Both lists grow together and a part that is not found skips both, so the same index
            // means the same part in each.
            mMakeUpElements[slot.slot].emplace_back(object);
            mTipsMaterialDic[slot.slot].push_back(FirstMaterialOf(part));
        }
    }
}

void PrincessRole::InitDresses() {
    GameProgressData& store = GameProgressData::Instance();
    const bool diyDress = store.IsDiyType("DiyDress");
    const bool diyHair = store.IsDiyType("DiyHair");
    for (int i = Skin; i < Count1; ++i) {
        auto slot = static_cast<E_DressUpType>(i);
        // Ready-made and custom versions exclude each other. With custom hair stored, Hair is
        // skipped and DiyHair restored; otherwise the reverse. The next line does the same for
        // dresses.
        if ((slot == Hair && diyHair) || (slot == DiyHair && !diyHair)) continue;
        if ((slot == Dress && diyDress) || (slot == DiyDress && !diyDress)) continue;
        PutonDress(slot, store.QueryDress(mRoleKey, kSlotNames[i]), false);
    }
}

std::string PrincessRole::QueryDress(E_DressUpType dressType) const {
    auto it = mCurrentDresses.find(dressType);
    return it != mCurrentDresses.end() ? it->second : "";
}

std::string PrincessRole::QueryDress(const std::string& dressTypeStr) const {
    std::optional<E_DressUpType> slot = ConversionDressUpToEnum(dressTypeStr);
    return slot ? QueryDress(*slot) : "";
}

bool PrincessRole::HasDressed(E_DressUpType dressType) const {
    // Looks at the objects, not the key, so a slot with a remembered key but no object counts as
    // not dressed.
    auto it = mDressUpDic.find(dressType);
    return it != mDressUpDic.end() && !it->second.empty();
}

std::string PrincessRole::QueryCurrentDiyDress() const {
    std::string recipe;
    for (E_DressUpType slot : {DiyDressS, DiyDressX, Glove, Belt, Accessory}) {
        std::string key = QueryDress(slot);
        // Wearing only a skirt part and a belt could give "DiyDressS|DiyDressS_05,Belt|Belt_16,";
        // the last comma stays, and with no parts worn the text is empty.
        if (!key.empty()) recipe += ConversionDressUpToString(slot) + "|" + key + ",";
    }
    return recipe;
}

void PrincessRole::ClearDressSave(const std::string& roleKey) {
    // Runs to Count2, so the custom-dress parts are cleared too. What a living role wears at the
    // moment does not change.
    for (int i = 0; i < Count2; ++i) GameProgressData::Instance().ClearDress(roleKey, kSlotNames[i]);
}
