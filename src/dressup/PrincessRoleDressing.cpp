// Putting items on and taking them off, slot by slot.
#include "dressup/DefaultDressupTemplate.h"
#include "dressup/DressupTemplate.h"
#include "dressup/DressupText.h"
#include "dressup/PrincessRole.h"
#include "dressup/WCanvas.h"
#include "engine/Log.h"
#include "engine/render/Texture.h"
#include "engine/world/Renderer.h"
#include "engine/world/SkinnedMeshRenderer.h"
#include "services/GameProgressData.h"
#include "ui/WJUtils.h"

using engine::SceneObject;

namespace {

using dressup_text::Split;

// The empty test comes first because size() - 1 would wrap around on an empty string. The
// custom-item loaders use the result as the number of a saved design, so a key ending in 3 selects
// design "3".
std::string LastCharacter(const std::string& text) {
    return text.empty() ? "" : text.substr(text.size() - 1);
}

}  // namespace

// An empty key means falling back: a custom slot returns to the ordinary hair or dress in the
// store, other slots take the role's default item. mCurrentDresses receives the key that was
// resolved, and stays empty for a custom slot that fell back.
void PrincessRole::PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
    RemoveDress(dressType);
    GameProgressData& store = GameProgressData::Instance();
    std::string current;
    if (!dressKey.empty()) {
        // This has to run before loading. Custom hair is placed in the Hair slot, which the
        // DiyHair conflict rule empties, so the reverse order would destroy the hair just put on.
        RemoveConflictDress(dressType);
        LoadNewDress(dressType, dressKey, isParticles);
        current = dressKey;
    } else if (dressType == DiyHair) {
        // The nested call does the whole job for Hair, including its own record and store entry.
        // If the stored key is empty too, it ends at the default hair.
        PutonDress(Hair, store.QueryDress(mRoleKey, "Hair"), false);
    } else if (dressType == DiyDress) {
        PutonDress(Dress, store.QueryDress(mRoleKey, "Dress"), false);
    } else {
        current = LoadDefaultDress(dressType);
    }
    mCurrentDresses[dressType] = current;
    // The requested key is stored, not the resolved one, so a default item is saved as "". Because
    // this comes after loading, LoadMakeUp still sees the slot's previous key when it queries the
    // store.
    store.SetDress(mRoleKey, ConversionDressUpToString(dressType), dressKey);
}

// An unknown slot name is logged and changes nothing.
void PrincessRole::PutonDress(const std::string& dressTypeStr, const std::string& dressKey,
                              bool isParticles) {
    if (std::optional<E_DressUpType> slot = ConversionDressUpToEnum(dressTypeStr)) {
        PutonDress(*slot, dressKey, isParticles);
    } else {
        engine::Log::Error("No dress slot " + dressTypeStr);
    }
}

void PrincessRole::TakeoffDress(E_DressUpType dressType, bool putOnDefault) {
    if (putOnDefault) {
        PutonDress(dressType, "", false);
    } else {
        // Only the slot's visuals are affected here; mCurrentDresses and the store keep their key.
        RemoveDress(dressType);
    }
}

void PrincessRole::TakeoffDress(const std::string& dressTypeStr) {
    PutonDress(dressTypeStr, "", false);
}

// Ordinary and custom versions of hair and of dress exclude each other: wearing one removes the
// other and records in the store which kind is active. The removed slot's stored key is left
// alone, and that is what lets PutonDress go back to it later.
void PrincessRole::RemoveConflictDress(E_DressUpType type) {
    GameProgressData& store = GameProgressData::Instance();
    switch (type) {
        case Hair:
            store.SetDiyType("DiyHair", false);
            RemoveDress(DiyHair);
            break;
        case DiyHair:
            store.SetDiyType("DiyHair", true);
            RemoveDress(Hair);
            break;
        case Dress:
            store.SetDiyType("DiyDress", false);
            RemoveDress(DiyDress);
            break;
        case DiyDress:
            store.SetDiyType("DiyDress", true);
            RemoveDress(Dress);
            break;
        default:
            break;
    }
}

// Goes straight to LoadDress with the default row's values, so no particles are played. Returns ""
// when the role has no default for the slot.
std::string PrincessRole::LoadDefaultDress(E_DressUpType dressType) {
    const DefaultDressupTemplate* row =
        DefaultDressupTemplate::Tem(mRoleKey, ConversionDressUpToString(dressType));
    if (row == nullptr) return "";
    LoadDress(dressType, row->DressKey, row->ResName, row->LocationAdjust);
    return row->DressKey;
}

void PrincessRole::LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
    // A table row takes precedence over the "Diy" prefix. A saved design has no row and passes an
    // empty resource name, since its loader fetches the content from the store by key. Any other
    // key without a row loads nothing.
    if (const DressupTemplate* row = DressupTemplate::Tem(dressKey)) {
        LoadDress(dressType, dressKey, row->ResName, row->LocationAdjust);
        if (isParticles) ShowParticles(dressType, dressKey, row);
    } else if ((dressType == DiyDress || dressType == DiyHair) && dressKey.starts_with("Diy")) {
        LoadDress(dressType, dressKey, "", "");  // a design the player saved
    }
}

// The slots that only break show their item as a texture on existing materials, so there is no
// object to destroy and the next load overwrites the picture.
void PrincessRole::RemoveDress(E_DressUpType dressType) {
    switch (dressType) {
        case Skin:
        case Eyes:
        case Eyelash:
        case Facepaint:
        case Eyeshadow:
        case Brow:
        case Eyeline:
        case Lipstick:
        case Blusher:
        case Count1:
        case Count2:
            break;
        case DiyDress:
            // LoadDiyDress files each part under the part's own slot, so taking the custom dress
            // off means clearing those slots one by one.
            for (E_DressUpType part : {DiyDressS, DiyDressX, Belt, Glove}) RemoveDress(part);
            RemoveDress(Accessory);
            break;
        case Accessory:
            // The ornament object stays in place; only its texture is swapped.
            LoadAccessoryTexture("Entities/Characters/Texture/Clean");
            break;
        default:
            DestroySlotObjects(dressType);
    }
}

void PrincessRole::DestroySlotObjects(E_DressUpType slot) {
    for (engine::Ref<SceneObject>& object : mDressUpDic[slot])
        if (object) engine::Object::Destroy(object.get());
    // Clearing keeps the list from holding references to destroyed objects, and LoadDiyHair and
    // HairstyleSuffix read its first entry as the worn hair.
    mDressUpDic[slot].clear();
}

void PrincessRole::LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                             const std::string& locationAdjust) {
    switch (dressType) {
        case Skin:
            LoadSkin(resName);
            break;
        case Hair:
            LoadHair(resName);
            break;
        case DiyHair:
            LoadDiyHair(dressKey);
            break;
        case Crown:
        case Bridalveil:
            LoadHeadItem(dressType, dressKey, resName);
            break;
        case DiyDress:
            LoadDiyDress(dressKey, resName);
            break;
        case DiyDressX:
            LoadSkinnedItem(dressType, resName);
            // This part brings an ornament along, whose model is chosen by the same table row.
            LoadOrnament(dressKey);
            break;
        case Eyes:
            if (!mMakeUpDic[Eyes].empty() && mMakeUpDic[Eyes][0])
                mMakeUpDic[Eyes][0]->SetMainTexture(engine::Resources::Load<engine::Texture>(resName));
            break;
        case Accessory:
            LoadAccessoryTexture(resName);
            break;
        case Count1:
        case Count2:
            break;
        default:
            if (IsMakeUpSlot(dressType)) {
                LoadMakeUp(dressType, resName);
            } else {
                LoadSkinnedItem(dressType, resName);
            }
    }
}

void PrincessRole::LoadSkin(const std::string& resName) {
    // Names are matched to mSkins by position: "a,b" puts a on the body and b on the face. Surplus
    // names are ignored, and with fewer names the remaining materials keep their texture.
    std::vector<std::string> textures = Split(resName, ',');
    for (size_t i = 0; i < textures.size() && i < mSkins.size(); ++i)
        if (mSkins[i]) mSkins[i]->SetMainTexture(engine::Resources::Load<engine::Texture>(textures[i]));
}

// Clones the item under the parent and records it in the slot, which is how DestroySlotObjects
// finds it later. A failed clone returns null and records nothing.
SceneObject* PrincessRole::PlaceItem(E_DressUpType slot, const std::string& resName, SceneObject& parent) {
    SceneObject* item = WJUtils::InstantiatePrefab(resName, &parent);
    if (item == nullptr) return nullptr;
    if (IsUIRole) ChangeLayer(item->transform(), TargetLayer);
    mDressUpDic[slot].emplace_back(item);
    return item;
}

void PrincessRole::LoadHair(const std::string& resName) {
    engine::Log::Info("Hair:" + resName);
    SceneObject* anchor = Descendant("hair");
    if (anchor == nullptr || PlaceItem(Hair, resName, *anchor) == nullptr) return;
    // Crown and veil hang on points chosen by hairstyle, so they are put on again shortly
    // afterwards. The method is given by name as a string, which must be kept in step if
    // ChangePosition is renamed.
    if (NeedReDress) InvokeLater("ChangePosition", 0.02f);
}

void PrincessRole::LoadDiyHair(const std::string& dressKey) {
    // A key with an underscore is loaded as a plain hairstyle. Otherwise the last character picks
    // the saved design: for 2, "DiyHair2" gives the base hairstyle's key and "DiyHairDrawTexture2"
    // the picture laid over it.
    if (dressKey.find('_') != std::string::npos) {
        LoadNewDress(Hair, dressKey, false);
        return;
    }
    const std::string design = LastCharacter(dressKey);
    GameProgressData& store = GameProgressData::Instance();
    LoadNewDress(Hair, store.GetDiyInfo("DiyHair" + design), false);
    if (!HasDressed(Hair) || !mDressUpDic[Hair].front()) return;
    if (auto* renderer = mDressUpDic[Hair].front()->GetComponentInChildren<engine::Renderer>(true))
        renderer->material().SetTexture("_DrawTex", store.GetTextureWithName("DiyHairDrawTexture" + design));
}

// The suffix of the worn hairstyle's number: "_01" ... "_10", "" for a name without one.
std::string PrincessRole::HairstyleSuffix() const {
    // The slot is checked first because at() throws for a missing entry and front() needs an
    // element.
    if (!HasDressed(Hair) || !mDressUpDic.at(Hair).front()) return "";
    const std::string& name = mDressUpDic.at(Hair).front()->name();
    for (int i = 1; i <= 10; ++i) {
        if (name.find("Hair_0" + std::to_string(i)) != std::string::npos) return "_0" + std::to_string(i);
        // Ten has no leading zero, so the test above misses it. For "Hair_10" the first pass looks
        // for "Hair_01", fails, and returns "_10" here.
        if (name.find("Hair_10") != std::string::npos) return "_10";
    }
    return "";
}

void PrincessRole::LoadHeadItem(E_DressUpType slot, const std::string& dressKey, const std::string& resName) {
    engine::Log::Info(ConversionDressUpToString(slot) + ":" + resName);
    if (!HasDressed(Hair)) return;
    const std::string suffix = HairstyleSuffix();
    const std::string base = slot == Crown ? "Head_Crown" : "head_Mantilla";
    if (slot == Bridalveil) engine::Log::Info("Bridalveil suffix:" + suffix);
    const DressupTemplate* row = DressupTemplate::Tem(dressKey);
    // The names are built in two steps. A crown on hairstyle "_03" with a HeadIndex of "_2" looks
    // for "Head_Crown_03" and, inside it, "Head_Crown_03_2".
    SceneObject* container = suffix.empty() ? nullptr : Descendant(base + suffix);
    SceneObject* point = container != nullptr && row != nullptr
                             ? WJUtils::FindGameObjectByName(container, base + suffix + row->HeadIndex)
                             : nullptr;
    if (point == nullptr) {
        engine::Log::Warning("No attach point for " + dressKey + " on hairstyle" + suffix);
        return;
    }
    PlaceItem(slot, resName, *point);
}

void PrincessRole::LoadDiyDress(const std::string& dressKey, const std::string& resName) {
    // The recipe is a list such as "DiyDressS|key1,Belt|key2". A key without an underscore reads
    // it from the store by design number; otherwise the table's resource name is itself the
    // recipe.
    const std::string recipe =
        dressKey.find('_') == std::string::npos
            ? GameProgressData::Instance().GetDiyInfo("DiyDress" + LastCharacter(dressKey))
            : resName;
    for (const std::string& item : Split(recipe, ',')) {
        if (item.empty()) continue;
        std::vector<std::string> part = Split(item, '|');
        std::optional<E_DressUpType> slot =
            part.size() == 2 ? ConversionDressUpToEnum(part[0]) : std::nullopt;
        if (slot) {
            LoadNewDress(*slot, part[1], false);
        } else {
            // A malformed entry is logged and skipped, and the other parts still load.
            engine::Log::Error("Bad custom-dress part " + item);
        }
    }
}

// A clone's skinned mesh is bound to the role's skeleton and takes the clone's place; a clone without
// one stays in the role's space as it was cloned.
SceneObject* PrincessRole::BindToSkeleton(SceneObject* item) {
    if (item == nullptr || item->GetComponentInChildren<engine::SkinnedMeshRenderer>() == nullptr)
        return item;
    engine::SkinnedMeshRenderer* skin = WJUtils::Skin2Skeleton(item, mBonesArray);
    return skin ? skin->sceneObject() : item;
}

void PrincessRole::LoadSkinnedItem(E_DressUpType slot, const std::string& resName) {
    engine::Log::Info(ConversionDressUpToString(slot) + ":" + resName);
    SceneObject* item = PlaceItem(slot, resName, *sceneObject());
    // PlaceItem recorded the clone, so its entry is replaced by the bound object; removing the
    // slot must destroy what is actually worn.
    if (item != nullptr) mDressUpDic[slot].back() = BindToSkeleton(item);
}

void PrincessRole::LoadOrnament(const std::string& dressKey) {
    const DressupTemplate* row = DressupTemplate::Tem(dressKey);
    if (row == nullptr) return;
    const std::string path = "Entities/DressUp/Prefab/SC_P004_PR_Ornament" + row->HeadIndex;
    engine::Log::Info("Ornament:" + path);
    SceneObject* ornament = WJUtils::InstantiatePrefab(path, sceneObject());
    if (ornament == nullptr) return;
    // The old ornament goes only once the new one exists, so a failed load leaves it on. It is
    // tracked in mAccessoryObj and not in a slot list, so DestroySlotObjects never reaches it.
    if (mAccessoryObj) engine::Object::Destroy(mAccessoryObj.get());
    ornament = BindToSkeleton(ornament);
    if (IsUIRole) ChangeLayer(ornament->transform(), TargetLayer);
    mAccessoryObj = ornament;
}

void PrincessRole::LoadAccessoryTexture(const std::string& resName) {
    // The texture needs an ornament to land on, so a recipe has to list its DiyDressX part before
    // its Accessory part.
    if (!mAccessoryObj) return;
    if (auto* renderer = mAccessoryObj->GetComponentInChildren<engine::Renderer>(true))
        renderer->material().SetMainTexture(engine::Resources::Load<engine::Texture>(resName));
}

void PrincessRole::LoadMakeUp(E_DressUpType slot, const std::string& resName) {
    if (resName.empty()) return;
    GameProgressData& store = GameProgressData::Instance();
    const bool stored = !store.QueryDress(mRoleKey, ConversionDressUpToString(slot)).empty();
    for (const MakeUpElement& element : mMakeUpElements[slot]) {
        WCanvas* canvas = CanvasOf(element);
        if (canvas == nullptr) continue;
        // Paint kept in memory wins over the stored picture, which is used only if the store has a
        // key for this slot. With neither, the canvas keeps its main texture.
        if (element.isSaved) {
            canvas->SetMainTexture(element.saveTexture);
        } else if (stored) {
            if (auto painted = store.GetTextureWithName(mRoleKey + element.target->name()))
                canvas->SetMainTexture(painted);
        }
        canvas->SetTargetTexture(resName);
        // Clearing also resets the painted fraction, so progress for the new item starts from
        // nothing.
        canvas->Clear();
    }
}

WCanvas* PrincessRole::CanvasOf(const MakeUpElement& element) const {
    return element.target ? element.target->GetComponent<WCanvas>() : nullptr;
}

// PutonDress removes each item and places it again, which finds the attach point for the hair worn
// now. An empty stored key leads to the role's default item.
void PrincessRole::ChangePosition() {
    GameProgressData& store = GameProgressData::Instance();
    PutonDress(Bridalveil, store.QueryDress(mRoleKey, "Bridalveil"), false);
    PutonDress(Crown, store.QueryDress(mRoleKey, "Crown"), false);
}
