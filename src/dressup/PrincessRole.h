#pragma once
// A dressable character: for each of 24 slots the objects showing what it wears. Puts items on and
// takes them off by dress-table key, falls back to the role's default items, remembers what is worn
// in the progress store, assembles custom hair and dresses, paints makeup on per-part canvases, tints
// items by hue, plays change effects and fades its floor shadow.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dressup/MakeUpElement.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/world/Material.h"
#include "ui/SpringSkeleton.h"

class DressupTemplate;
class WCanvas;

class PrincessRole : public engine::Cloneable<PrincessRole> {
  public:
    // The member name is the slot's key in the store and the tables.
    enum E_DressUpType {
        Skin = 0,
        Hair,
        DiyHair,
        Crown,
        Bridalveil,
        Necklace,
        Earring,
        Dress,
        DiyDress,
        Shoes,
        Eyes,
        Eyelash,
        Facepaint,
        Eyeshadow,
        Brow,
        Eyeline,
        Lipstick,
        Blusher,
        Count1,  // separates the slots restored at start from the custom-dress parts
        DiyDressS,
        DiyDressX,
        Glove,
        Belt,
        Accessory,
        Count2,  // the number of slots
    };

    static constexpr const char* kDefaultPrefabPath = "Entities/Characters/Prefab/";

    bool IsUIRole = false;  // every loaded object goes to TargetLayer
    std::string TargetLayer = "UI";
    engine::Ref<engine::Transform> BonesRoot;
    bool NeedReDress = false;  // crown and veil follow a new hairstyle
    std::string mRoleKey = "Princess";
    engine::Ref<engine::SceneObject> mShadow;
    std::vector<engine::Ref<engine::Transform>> mBonesArray;
    int mLastVoiceSoundID = -1;
    std::map<std::string, engine::Ref<engine::SceneObject>> mEffectPoints;
    std::map<E_DressUpType, std::string> mCurrentDresses;
    std::map<E_DressUpType, std::vector<engine::Ref<engine::SceneObject>>> mDressUpDic;
    std::map<E_DressUpType, std::vector<std::shared_ptr<engine::Material>>> mMakeUpDic;
    std::map<E_DressUpType, std::vector<MakeUpElement>> mMakeUpElements;
    std::map<E_DressUpType, std::vector<std::shared_ptr<engine::Material>>> mTipsMaterialDic;
    std::vector<std::shared_ptr<engine::Material>> mSkins;  // body, face
    engine::Ref<engine::SceneObject> mAccessoryObj;

    PrincessRole();
    PrincessRole(const PrincessRole& other);

    const std::string& RoleKey() const { return mRoleKey; }

    // The template at path + key (empty path: the characters folder) under `parent`, named key.
    template <class T>
    static T* Create(const std::string& key, engine::SceneObject* parent, const std::string& path);
    // The same in the place of replaceTarget, which is destroyed.
    template <class T>
    static T* Replace(const std::string& key, engine::SceneObject& replaceTarget, const std::string& path);

    void Awake() override { SuperAwake(); }
    void Start() override { SuperStart(); }
    void OnDestroy() override { SuperDestroy(); }
    virtual void SuperAwake();
    virtual void SuperStart() {}
    virtual void SuperDestroy();
    virtual void InitMakeUp();

    // --- dressing ---
    virtual void PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles);
    virtual void PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles);
    virtual void TakeoffDress(E_DressUpType dressType, bool putOnDefault);
    virtual void TakeoffDress(const std::string& dressTypeStr);
    void RemoveDress(E_DressUpType dressType);
    void LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles);
    void LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                   const std::string& locationAdjust);
    std::string LoadDefaultDress(E_DressUpType dressType);
    void RemoveConflictDress(E_DressUpType type);
    // Puts veil and crown on again so that they move to the current hairstyle's attach points.
    void ChangePosition();

    // --- queries ---
    std::string QueryDress(E_DressUpType dressType) const;
    std::string QueryDress(const std::string& dressTypeStr) const;
    bool HasDressed(E_DressUpType dressType) const;
    // "slot|key," for each worn custom-dress part, in slot order.
    std::string QueryCurrentDiyDress() const;
    // Deletes the stored key of every slot of that role (not flushed).
    static void ClearDressSave(const std::string& roleKey);

    // --- tints (a hue below 0 means none) ---
    void SetDressHue(E_DressUpType DressUpType, int hue, bool updateValue);
    void SetDressHue(E_DressUpType DressUpType, const std::string& DressKey, int hue, bool updateValue,
                     bool needParticle);
    int GetDressHue(E_DressUpType DressUpType) const;
    int GetDressHue(const std::string& DressKey) const;

    // --- makeup ---
    // Paints in red at a screen position on every part of a makeup slot; rate becomes -1 once the
    // parts' average painted fraction reaches it. True when any part was painted on.
    bool PaintBrush(engine::Vec2 collisionPos, engine::Vec2 scale, const std::string& dressTypeStr,
                    const std::string& dressKey, float& rate);
    // Keeps each part's paint in memory; SaveMakeUp writes the kept paint as PNG files.
    void SavePaint(const std::string& dressTypeStr);
    void SaveMakeUp();

    // --- effects and looks ---
    void ShowParticles(E_DressUpType dressType, const std::string& dressKey, const DressupTemplate* dt);
    void ShowParticles(const std::string& dressType, const std::string& dressKey, const DressupTemplate* dt);
    // The face texture of the worn skin's second variant.
    void ChangeSkin();
    void HideShadow(float duration);
    void ShowShadow();
    static void ChangeLayer(engine::Transform& trans, const std::string& targetLayer);
    void StopLastVoiceSound();
    // Removes the first spring-bone component of each item of the slot, whatever `enable` says.
    void SetSpringSkeletonEnable(E_DressUpType dressType, bool enable);
    std::vector<SpringSkeleton*> GetSpringSkeletons(E_DressUpType dressType) const;

    // --- slot names ---
    static std::optional<E_DressUpType> ConversionDressUpToEnum(std::string_view dressTypeStr);
    static std::string ConversionDressUpToString(E_DressUpType i);
    static bool IsMakeUpSlot(E_DressUpType type) { return type >= Eyelash && type <= Blusher; }

  private:
    void Initilize();
    void InitDresses();
    void RegisterMethods();
    engine::SceneObject* Descendant(std::string_view name) const;
    std::shared_ptr<engine::Material> FirstMaterialOf(std::string_view name) const;

    // Loading per kind of slot.
    void LoadSkin(const std::string& resName);
    void LoadHair(const std::string& resName);
    void LoadDiyHair(const std::string& dressKey);
    void LoadHeadItem(E_DressUpType slot, const std::string& dressKey, const std::string& resName);
    void LoadDiyDress(const std::string& dressKey, const std::string& resName);
    // The clone bound to the role's skeleton: its skinned mesh when it has one, else the clone itself.
    engine::SceneObject* BindToSkeleton(engine::SceneObject* item);
    void LoadSkinnedItem(E_DressUpType slot, const std::string& resName);
    void LoadOrnament(const std::string& dressKey);
    void LoadMakeUp(E_DressUpType slot, const std::string& resName);
    void LoadAccessoryTexture(const std::string& resName);
    engine::SceneObject* PlaceItem(E_DressUpType slot, const std::string& resName,
                                   engine::SceneObject& parent);
    void DestroySlotObjects(E_DressUpType slot);
    std::string HairstyleSuffix() const;

    void PlayChangeEffects(const DressupTemplate& row, bool logEach);
    void ApplyHue(E_DressUpType slot, int hue);
    void FadeShadow(float alpha, float duration, bool deactivateAtEnd);
    std::shared_ptr<engine::Material> ShadowMaterial() const;
    WCanvas* CanvasOf(const MakeUpElement& element) const;
};

template <class T>
T* PrincessRole::Create(const std::string& key, engine::SceneObject* parent, const std::string& path) {
    const std::string folder = path.empty() ? kDefaultPrefabPath : path;
    engine::SceneObject* object =
        engine::Resources::Instantiate(folder + key, parent != nullptr ? &parent->transform() : nullptr);
    if (object == nullptr) return nullptr;
    object->SetName(key);
    T* component = object->GetComponent<T>();
    return component != nullptr ? component : object->AddComponent<T>();
}

template <class T>
T* PrincessRole::Replace(const std::string& key, engine::SceneObject& replaceTarget,
                         const std::string& path) {
    engine::Transform* parent = replaceTarget.transform().parent();
    T* created = Create<T>(key, parent != nullptr ? &parent->sceneObject() : nullptr, path);
    if (created == nullptr) return nullptr;
    engine::Transform& placed = created->transform();
    placed.SetLocalPosition(replaceTarget.transform().localPosition());
    placed.SetLocalScale(replaceTarget.transform().localScale());
    placed.SetLocalRotation(replaceTarget.transform().localRotation());
    engine::Object::Destroy(&replaceTarget);
    return created;
}
