#include "dressup/PrincessRole.h"

#include <filesystem>

#include "DressupFixture.h"
#include "dressup/DressupTemplate.h"
#include "dressup/WCanvas.h"
#include "engine/Resources.h"
#include "engine/world/ParticleEffect.h"
#include "engine/world/Renderer.h"
#include "services/GameProgressData.h"
#include "ui/WJUtils.h"

namespace dressuptest {
namespace {

using engine::Color;
using engine::Pixel;
using engine::SceneObject;
using Role = PrincessRole;

class PrincessRoleTest : public DressupTest {
  protected:
    Role* MakeRole() { return Role::Create<Role>("Princess", nullptr, ""); }
    GameProgressData& store() { return GameProgressData::Instance(); }

    // Gives an empty name when the slot has no object or its first one is gone; a slot that is not
    // in the map throws.
    static std::string FirstName(const Role& role, Role::E_DressUpType slot) {
        const auto& objects = role.mDressUpDic.at(slot);
        return objects.empty() || !objects.front() ? "" : objects.front()->name();
    }
    // Needs a worn item, as front() on an empty list is undefined. The parent's name tells which
    // anchor the item hangs on.
    static std::string ParentName(const Role& role, Role::E_DressUpType slot) {
        return role.mDressUpDic.at(slot).front()->transform().parent()->name();
    }
    static std::shared_ptr<engine::Texture> Tex(const std::string& path) {
        return engine::Resources::Load<engine::Texture>(path);
    }
    // Also called on the shadow after its object has been switched off, so the search has to reach
    // inactive objects.
    static engine::Material& MaterialOf(SceneObject& object) {
        return object.GetComponentInChildren<engine::Renderer>(true)->material();
    }
    static WCanvas* Canvas(Role& role, Role::E_DressUpType slot, int part) {
        return role.mMakeUpElements.at(slot).at(part).target->GetComponent<WCanvas>();
    }
    // Where a makeup part is on screen.
    engine::Vec2 ScreenOf(Role& role, Role::E_DressUpType slot, int part) {
        engine::Vec3 p =
            camera->WorldToScreenPoint(role.mMakeUpElements.at(slot).at(part).target->transform().position());
        return {p.x, p.y};
    }
};

TEST_F(PrincessRoleTest, FreshStoreWearsTheDefaultRows) {
    Role* role = MakeRole();
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->sceneObject()->name(), "Princess");
    EXPECT_EQ(role->BonesRoot->name(), "Bip001");
    // Five bones, the hair anchor and the 2 x 110 crown and veil containers and points on the head.
    EXPECT_EQ(role->mBonesArray.size(), 226u);
    EXPECT_EQ(role->mSkins.at(0)->mainTexture(), Tex("Entities/DressUp/Texture/CH_Princess_body_01_d"));
    EXPECT_EQ(role->mSkins.at(1)->mainTexture(), Tex("Entities/DressUp/Texture/CH_Princess_face_01A_d"));
    EXPECT_NE(FirstName(*role, Role::Hair).find("CH_Princess_Hair_01"), std::string::npos);
    EXPECT_EQ(ParentName(*role, Role::Hair), "hair");
    EXPECT_NE(FirstName(*role, Role::Dress).find("CH_Princess_clothes_01A"), std::string::npos);
    EXPECT_TRUE(role->HasDressed(Role::Shoes));
    EXPECT_EQ(Canvas(*role, Role::Brow, 1)->CanvasMaterial()->GetTexture("_TargetTex"),
              Tex("Entities/DressUp/Texture/Eyebrow_01_d"));

    const std::map<Role::E_DressUpType, std::string> worn = {
        {Role::Skin, "Skin_01"},           {Role::Hair, "Hair_01"},       {Role::Dress, "PrincessDress_01"},
        {Role::Shoes, "PrincessShoes_01"}, {Role::Eyelash, "Eyelash_01"}, {Role::Brow, "Brow_01"}};
    for (int i = 0; i < Role::Count1; ++i) {
        auto slot = static_cast<Role::E_DressUpType>(i);
        std::string name = Role::ConversionDressUpToString(slot);
        EXPECT_EQ(role->QueryDress(slot), worn.count(slot) ? worn.at(slot) : "") << name;
        if (slot == Role::DiyHair || slot == Role::DiyDress) continue;  // skipped while off
        EXPECT_TRUE(engine::Prefs::HasKey(store().ConnectDressKey("Princess", name))) << name;
        EXPECT_EQ(store().QueryDress("Princess", name), "") << name;
        if (!worn.count(slot) && slot != Role::Eyes) {
            EXPECT_FALSE(role->HasDressed(slot)) << name;
        }
    }
    // The floor shadow: lowered a little, doubled, invisible.
    ASSERT_TRUE(role->mShadow);
    EXPECT_FLOAT_EQ(role->mShadow->transform().localPosition().y, -0.006f);
    EXPECT_EQ(role->mShadow->transform().localScale(), (engine::Vec3{2, 2, 2}));
    EXPECT_EQ(MaterialOf(*role->mShadow).color(), Color(1, 1, 1, 0));
}

TEST_F(PrincessRoleTest, RestoresTheStoredLookAndHangsHeadItemsOnTheHairstylesPoints) {
    store().SetDress("Princess", "Hair", "Hair_02");
    store().SetDress("Princess", "Crown", "Crown_03");
    store().SetDress("Princess", "Bridalveil", "Bridalveil_12");
    store().SetDress("Princess", "Necklace", "Necklace_02");
    Role* role = MakeRole();
    EXPECT_EQ(role->QueryDress("Crown"), "Crown_03");
    // Anchor names join the hairstyle number and the item number: Hair_02 with Crown_03 gives
    // 02_03. Bridalveil_12 uses point 02, and the necklace hangs directly on the role.
    EXPECT_EQ(ParentName(*role, Role::Crown), "Head_Crown_02_03");
    EXPECT_EQ(ParentName(*role, Role::Bridalveil), "head_Mantilla_02_02");
    EXPECT_EQ(ParentName(*role, Role::Necklace), "Princess");
    EXPECT_TRUE(log.Contains("Bridalveil suffix:_02"));

    struct Case {
        const char* hair;
        const char* crownParent;
    };
    // Styles 10 and the second cut of style 1 ("Hair_01B") have points of their own.
    for (Case c : {Case{"Hair_10", "Head_Crown_10_03"}, Case{"Hair_11", "Head_Crown_01_03"}}) {
        // Hair goes first, since the crown's anchor depends on the hairstyle worn. Hair_10 keeps
        // its number in the anchor name, while Hair_11 leads to an anchor of style 01.
        role->PutonDress(Role::Hair, c.hair, false);
        role->PutonDress(Role::Crown, "Crown_03", false);
        EXPECT_EQ(ParentName(*role, Role::Crown), c.crownParent) << c.hair;
    }
    // Without hair a crown has nowhere to go, yet it is still the stored choice.
    role->RemoveDress(Role::Hair);
    role->PutonDress(Role::Crown, "Crown_05", false);
    EXPECT_FALSE(role->HasDressed(Role::Crown));
    EXPECT_EQ(store().QueryDress("Princess", "Crown"), "Crown_05");

    Role::ClearDressSave("Princess");
    // Clearing removes the key altogether, whereas a new role leaves empty entries.
    EXPECT_FALSE(engine::Prefs::HasKey(store().ConnectDressKey("Princess", "Crown")));
}

TEST_F(PrincessRoleTest, CrownAndVeilFollowANewHairstyleWhenAsked) {
    Role* role = MakeRole();
    role->NeedReDress = true;
    role->PutonDress(Role::Crown, "Crown_01", false);
    EXPECT_EQ(ParentName(*role, Role::Crown), "Head_Crown_01_01");
    role->PutonDress(Role::Hair, "Hair_04", false);
    // With NeedReDress set the crown is hung again without another PutonDress call. Frames pass
    // first, as the move need not be done when the hair call returns.
    Frames(3);
    EXPECT_EQ(ParentName(*role, Role::Crown), "Head_Crown_04_01");
}

TEST_F(PrincessRoleTest, CustomHairReplacesThePlainHairAndGivesItBack) {
    Role* role = MakeRole();
    role->PutonDress(Role::Hair, "Hair_05", false);
    role->PutonDress(Role::DiyHair, "DiyHair_02", false);
    // Custom hair is worn in the Hair slot itself. A single entry means it replaced the plain hair
    // and was not added to it.
    EXPECT_EQ(role->mDressUpDic[Role::Hair].size(), 1u);
    EXPECT_NE(FirstName(*role, Role::Hair).find("CH_Princess_DiyHair_02"), std::string::npos);
    EXPECT_EQ(role->QueryDress(Role::DiyHair), "DiyHair_02");
    EXPECT_EQ(engine::Prefs::GetInt("DiyHairIsDiyType"), 1);

    // An empty name ends the custom hair. Hair_05 returns although nobody names it again, so the
    // plain choice must outlive the custom one.
    role->PutonDress(Role::DiyHair, "", false);
    EXPECT_NE(FirstName(*role, Role::Hair).find("CH_Princess_Hair_05"), std::string::npos);
    EXPECT_EQ(role->QueryDress(Role::DiyHair), "");
    EXPECT_EQ(engine::Prefs::GetInt("DiyHairIsDiyType"), 0);

    // A design the player saved: base hairstyle and paint by design number.
    store().SaveDiyInfo("DiyHair3", "Hair_04");
    engine::Texture paint(8, 8);
    paint.Pixels().Fill({0, 200, 0, 255});
    store().SaveTextureWithName(&paint, "DiyHairDrawTexture3");
    // DiyHair3, without an underscore, means saved design 3, whereas DiyHair_02 above is a
    // ready-made style. The number ties the saved hairstyle to DiyHairDrawTexture3, whose paint
    // ends up in _DrawTex.
    role->PutonDress(Role::DiyHair, "DiyHair3", false);
    ASSERT_NE(FirstName(*role, Role::Hair).find("CH_Princess_Hair_04"), std::string::npos);
    auto drawn = MaterialOf(*role->mDressUpDic[Role::Hair].front()).GetTexture("_DrawTex");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Pixels().At(3, 3), (Pixel{0, 200, 0, 255}));
}

TEST_F(PrincessRoleTest, CustomDressLoadsItsPartsAndRemovingItKeepsTheOrnament) {
    Role* role = MakeRole();
    role->PutonDress(Role::DiyDress, "DiyDress_02", false);
    // One custom dress fills four slots. The parts are worn, yet none of them is reported as a
    // choice of its own slot.
    for (auto slot : {Role::DiyDressS, Role::DiyDressX, Role::Glove, Role::Belt}) {
        EXPECT_TRUE(role->HasDressed(slot)) << Role::ConversionDressUpToString(slot);
        EXPECT_EQ(role->QueryDress(slot), "") << Role::ConversionDressUpToString(slot);
    }
    EXPECT_FALSE(role->HasDressed(Role::Dress));
    EXPECT_EQ(engine::Prefs::GetInt("DiyDressIsDiyType"), 1);
    ASSERT_TRUE(role->mAccessoryObj);
    SceneObject* ornament = role->mAccessoryObj.get();
    EXPECT_EQ(ornament->name(), "SC_P004_PR_Ornament_05A(Clone)");
    EXPECT_EQ(MaterialOf(*ornament).mainTexture(), Tex("Entities/DressUp/Texture/SC_P004_PR_Ornament_04A_d"));

    role->RemoveDress(Role::DiyDress);
    for (auto slot : {Role::DiyDressS, Role::DiyDressX, Role::Glove, Role::Belt})
        EXPECT_FALSE(role->HasDressed(slot));
    // Gives a queued destruction time to happen, so the pointer check shows that the ornament was
    // kept and its texture replaced.
    Frames(1);
    ASSERT_EQ(role->mAccessoryObj.get(), ornament);
    EXPECT_EQ(MaterialOf(*ornament).mainTexture(), Tex("Entities/Characters/Texture/Clean"));

    // Parts put on one by one make the recipe, in slot order.
    role->PutonDress(Role::Belt, "Belt_16", false);
    role->PutonDress(Role::DiyDressS, "DiyDressS_05", false);
    role->PutonDress(Role::Glove, "Glove_01", false);
    // Each part is written as slot|item with a comma behind it, the last one too. The belt was put
    // on first yet comes last, since slot order decides.
    EXPECT_EQ(role->QueryCurrentDiyDress(), "DiyDressS|DiyDressS_05,Glove|Glove_01,Belt|Belt_16,");
    // A saved recipe by design number.
    store().SaveDiyInfo("DiyDress4", role->QueryCurrentDiyDress());
    role->PutonDress(Role::DiyDress, "DiyDress4", false);
    EXPECT_TRUE(role->HasDressed(Role::Belt));
    EXPECT_FALSE(role->HasDressed(Role::DiyDressX));
}

TEST_F(PrincessRoleTest, MakeupPaintsThePartsCountsProgressAndSurvivesARestart) {
    Role* role = MakeRole();
    role->PutonDress(Role::Blusher, "Blusher_02", false);
    float rate = 0.5f;
    // Aiming at the blusher part under the Eyes slot paints nothing: the position alone is not
    // enough.
    EXPECT_FALSE(role->PaintBrush(ScreenOf(*role, Role::Blusher, 0), {1, 1}, "Eyes", "Eyes_01", rate));
    EXPECT_FLOAT_EQ(Canvas(*role, Role::Blusher, 0)->GetDrawRate(), 0);

    // One tile of the left part: the average over both parts is 1/50.
    ASSERT_TRUE(role->PaintBrush(ScreenOf(*role, Role::Blusher, 0), {1, 1}, "Blusher", "Blusher_02", rate));
    // rate goes in as the goal and stays unchanged until that is reached. One tile is 1/25 of the
    // left part; averaged with 0 on the other part this makes 0.02, below 0.5.
    EXPECT_FLOAT_EQ(rate, 0.5f);
    EXPECT_FLOAT_EQ(Canvas(*role, Role::Blusher, 1)->GetDrawRate(), 0);
    rate = 0.02f;
    role->PaintBrush(ScreenOf(*role, Role::Blusher, 0), {1, 1}, "Blusher", "Blusher_02", rate);
    // Now the goal of 0.02 is met, which is reported by setting rate to -1.
    EXPECT_FLOAT_EQ(rate, -1);

    role->SavePaint("Blusher");
    EXPECT_TRUE(log.Contains("Blusher_l"));
    const MakeUpElement& left = role->mMakeUpElements[Role::Blusher][0];
    ASSERT_TRUE(left.isSaved);
    EXPECT_EQ(left.saveTexture->Pixels().At(32, 32), (Pixel{255, 0, 0, 255}));
    // Writes the paint that SavePaint put into saveTexture to a file named after role and part.
    role->SaveMakeUp();
    EXPECT_TRUE(std::filesystem::exists(data_.Path() / "PrincessBlusher_l.png"));

    // Destroys at once, so the second role has to take its makeup from what was saved. The
    // reference left points into the destroyed role and must not be used from here on.
    engine::Object::DestroyNow(role->sceneObject());
    Role* again = MakeRole();
    auto main = Canvas(*again, Role::Blusher, 0)->CanvasMaterial()->mainTexture();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Pixels().At(32, 32), (Pixel{255, 0, 0, 255}));
}

TEST_F(PrincessRoleTest, TintsEffectsSkinVariantAndLayers) {
    Role* role = MakeRole();
    role->SetDressHue(Role::Hair, -5, true);
    EXPECT_EQ(role->GetDressHue(Role::Hair), -5);
    engine::Material& hair = MaterialOf(*role->mDressUpDic[Role::Hair].front());
    EXPECT_FLOAT_EQ(hair.GetFloat("_HueFactor"), -0.1f);
    // The last argument decides whether the hue is stored: 120 shows on the material, but the
    // stored value stays -5.
    role->SetDressHue(Role::Hair, 120, false);
    EXPECT_FLOAT_EQ(hair.GetFloat("_HueFactor"), 1);
    EXPECT_EQ(hair.color(), WJUtils::Hue2RGB(120, 1));
    EXPECT_EQ(role->GetDressHue(Role::Hair), -5);

    role->PutonDress(Role::Earring, "Earring_01", true);
    // One effect for each ear, asked for by the true passed to PutonDress.
    EXPECT_EQ(log.Count("Particles:Particles/P001_PrincessDress/Effct_erhuan"), 2u);
    for (const char* anchor : {"Location_Earrings_01", "Location_Earrings_02"})
        EXPECT_NE(WJUtils::FindGameObjectByNameInAllChildren(role->sceneObject(), anchor)
                      ->GetComponentInChildren<engine::ParticleEffect>(),
                  nullptr)
            << anchor;
    log.Clear();
    role->SetDressHue(Role::Earring, "Earring_01", 30, true, true);
    EXPECT_EQ(role->GetDressHue("Earring_01"), 30);
    EXPECT_FALSE(log.Contains("Particles:"));  // effects without the log line
    EXPECT_EQ(role->mEffectPoints.at("Location_Earrings_01")->transform().childCount(), 2);

    role->ChangeSkin();
    EXPECT_EQ(role->mSkins[1]->mainTexture(), Tex("Entities/DressUp/Texture/CH_Princess_face_02A_d"));

    role->ChangeLayer(role->transform(), "NoSuchLayer");
    EXPECT_TRUE(log.Contains("Layer中不存在,请手动添加LayerName"));
    EXPECT_EQ(role->sceneObject()->layer(), 0);
    // An item put on after this lands on layer 5.
    role->IsUIRole = true;
    role->PutonDress(Role::Necklace, "Necklace_07", false);
    EXPECT_EQ(role->mDressUpDic[Role::Necklace].front()->layer(), 5);
}

TEST_F(PrincessRoleTest, ShadowFadesAndSpringBonesAreRemoved) {
    Role* role = MakeRole();
    role->ShowShadow();
    Frames(5);
    // The shadow starts at alpha 0 and stands at 0.2 after five frames. Hiding it also switches
    // the object off once it has faded.
    EXPECT_NEAR(MaterialOf(*role->mShadow).color().a, 0.2f, 1e-4f);
    role->HideShadow(0.2f);
    Frames(4);
    EXPECT_NEAR(MaterialOf(*role->mShadow).color().a, 0, 1e-4f);
    EXPECT_FALSE(role->mShadow->activeSelf());

    engine::Resources::RegisterTemplate("Springy", [](SceneObject& root) {
        SceneObject::Create("Skirt", &root.transform())->AddComponent<SpringSkeleton>();
    });
    role->LoadDress(Role::Belt, "Belt_01", "Springy", "");
    ASSERT_EQ(role->GetSpringSkeletons(Role::Belt).size(), 1u);
    role->SetSpringSkeletonEnable(Role::Belt, true);
    Frames(1);
    // The components are gone a frame later even though true was passed.
    EXPECT_TRUE(role->GetSpringSkeletons(Role::Belt).empty());
}

TEST_F(PrincessRoleTest, SlotNamesAndReplacement) {
    // The bound is inclusive, so Count2 itself has to survive the trip to a name and back.
    for (int i = 0; i <= Role::Count2; ++i) {
        auto slot = static_cast<Role::E_DressUpType>(i);
        EXPECT_EQ(Role::ConversionDressUpToEnum(Role::ConversionDressUpToString(slot)), slot);
    }
    EXPECT_EQ(Role::ConversionDressUpToString(Role::DiyDressX), "DiyDressX");
    // Names are matched with their exact case, and an unknown one gives nullopt, not a default
    // slot.
    EXPECT_EQ(Role::ConversionDressUpToEnum("diyDressX"), std::nullopt);

    SceneObject* stage = SceneObject::Create("Stage");
    Role* first = Role::Create<Role>("Princess", stage, "");
    first->transform().SetLocalPosition({1, 2, 3});
    first->PutonDress("Nope", "Crown_01", false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No dress slot Nope"));
    Role* second = Role::Replace<Role>("Princess", *first->sceneObject(), "");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform().parent(), &stage->transform());
    EXPECT_EQ(second->transform().localPosition(), (engine::Vec3{1, 2, 3}));
    // The replaced object may still hang under the stage until a frame has run; after that one
    // child remains, and first must no longer be used.
    Frames(1);
    EXPECT_EQ(stage->transform().childCount(), 1);
}

}  // namespace
}  // namespace dressuptest
