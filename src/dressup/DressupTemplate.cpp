/*
 * Builds the dress table in code from short group rules. Each entry of kGroups gives a range of
 * numbers and a function that turns one number into the texts of a row; MakeUp, Prop and Garment
 * supply that function for groups that differ only in their names. Dic() walks the groups in order
 * on its first call, appends one row per number to msData and returns the same table from then on.
 * GroupKey() forms the keys, so the ranges decide which item keys exist.
 */
#include "dressup/DressupTemplate.h"

#include <cstdio>

// Empty until the first Dic() call, so reading it directly before that finds no rows.
TableRows<DressupTemplate> DressupTemplate::msData;
bool DressupTemplate::msIsInit = false;

namespace {

const std::string kPrefab = "Entities/DressUp/Prefab/";
const std::string kTexture = "Entities/DressUp/Texture/";
const std::string kItems = "Entities/Items/Prefab/";
const std::string kClean = "Entities/Characters/Texture/Clean";
const std::string kDressEffect = "Particles/P001_PrincessDress/Effct_huanzhuang";
const std::string kHairEffect = "Particles/P001_PrincessDress/Effct_huanfaxing";
const std::string kMakeUpEffect = "Particles/P003_MakeUp/Effect_huazhuang";

// Pads to at least two digits: 3 gives "03" and 12 gives "12". The buffer has room for seven
// characters, and snprintf cuts a longer text instead of running past the end.
std::string Two(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Attach points are numbered per hairstyle, ten of them.
std::string HeadSlot(int n) {
    // Wraps round after ten: 10 gives "_10", 11 gives "_01" and 24 gives "_04".
    return "_" + Two((n - 1) % 10 + 1);
}

// Eight designs in three finishes: 01A ... 08A, 01B ... 08C.
std::string Design(int n) {
    // The number runs through eight designs before the letter moves on: 8 gives "08A", 9 gives
    // "01B" and 24 gives "08C". The cast is needed because char plus int is an int, which cannot
    // be joined to a string.
    return Two((n - 1) % 8 + 1) + static_cast<char>('A' + (n - 1) / 8);
}

// HairColor and PaintColor both index this with n - 1, so it needs an entry for each number up to
// the `last` of either group.
const char* const kColors[] = {"255_42_21_147",  "236_132_44_160", "250_214_64_150",  "112_196_72_150",
                               "64_170_230_150", "120_90_220_150", "240_110_190_150", "140_82_50_170"};

// Each recipe is a list of Slot|Key pairs, and the keys must be rows that kGroups produces, such
// as Belt_16 within Belt's 1 to 18.
const char* const kDiyDressRecipes[] = {
    "DiyDressS|DiyDressS_05,DiyDressX|DiyDressX_05,Glove|Glove_01,Belt|Belt_16,Accessory|Accessory_04",
    "DiyDressS|DiyDressS_08,DiyDressX|DiyDressX_08,Glove|Glove_05,Belt|Belt_03,Accessory|Accessory_07",
    "DiyDressS|DiyDressS_12,DiyDressX|DiyDressX_12,Glove|Glove_09,Belt|Belt_11,Accessory|Accessory_10",
};

// The looks below fill these members by position. All are strings, so a changed order would still
// compile but put texts into the wrong columns.
struct Look {
    std::string resName, effectPoint, effectName, headIndex, locationAdjust;
};
using LookOf = Look (*)(int n);

// Both `first` and `last` are included in the range. `look` is a plain function pointer, so a
// lambda used here must not capture anything.
struct Group {
    const char* type;
    int first, last;
    LookOf look;
};

// A makeup group: the first item is the eraser, the others a texture painted with the group's brush.
template <const char* kPart, const char* kBrush>
Look MakeUp(int n) {
    if (n == 1) return {kClean, "Location_Face", "", "", ""};
    // Texture numbers run one behind the item numbers, because the eraser takes number 1:
    // Lipstick_02 loads "Lipstick_01_d" and Lipstick_19 loads "Lipstick_18_d".
    return {kTexture + kPart + Two(n - 1) + "_d", "Location_Face", kMakeUpEffect, kBrush, ""};
}
// These names are arrays instead of literals in the table because a string literal cannot be a
// template argument.
constexpr char kBlusher[] = "Blusher_", kPowderBrush[] = "PR_PowderBrush_01_d";
constexpr char kBrow[] = "Eyebrow_", kBrowPencil[] = "PR_BrowPencil_01_d";
constexpr char kEyelash[] = "Eyelash_", kMascara[] = "PR_Mascara_01_d";
constexpr char kEyeline[] = "Eyeline_", kLinerBrush[] = "PR_LinerBrush_01_d";
constexpr char kEyeshadow[] = "Eyeshadow_", kShadowBrush[] = "PR_ShadowBrush_01_d";
constexpr char kFacepaint[] = "Facepaint_", kPaintBrush[] = "PR_PaintBrush_01_d";
constexpr char kLipstick[] = "Lipstick_", kLipBrush[] = "PR_LipBrush_01_d";

// Face paint erases with a different blank texture than the other makeup groups. Number 1 is
// handled here, so MakeUp's own eraser branch is not reached from this function.
Look FacepaintLook(int n) {
    if (n == 1) return {"Entities/Characters/Texture/BigClean", "Location_Face", "", "", ""};
    return MakeUp<kFacepaint, kPaintBrush>(n);
}

// A wedding-scene prop with its appearance effect.
template <const char* kName, const char* kArise>
Look Prop(int n) {
    // The item number picks the prop only; the appearance effect is the same for the whole group,
    // and no anchor is named for it.
    return {kItems + kName + Two(n), "", kItems + kArise, "", ""};
}
constexpr char kPillar[] = "P005_PR_Pillar_", kArisePillar[] = "arise_pillar_001_new";
constexpr char kCarpet[] = "P005_PR_Carpet_", kAriseCarpet[] = "arise_carpet_001_new";
constexpr char kChair[] = "P005_PR_Chair_", kAriseChair[] = "arise_chair_001_new";
constexpr char kRing[] = "P005_PR_WeddingRing_", kAriseRing[] = "arise_ring_001_new";
constexpr char kFlower[] = "P005_PR_Flower_", kAriseFlower[] = "arise_flower_001_new";
constexpr char kFrame[] = "P005_PR_PhotoFrame_", kAriseFrame[] = "arise_frame_001_new";
constexpr char kTrimming[] = "P005_PR_Trimming_", kAriseTrimming[] = "arise_trimming_001_new";

// A garment of the second role or the flower girl, changed with the dress effect.
template <const char* kName>
Look Garment(int n) {
    // PrinceTie_07, for example, loads "SC_P006_PR_BowTie_07A". The prince's hair comes through
    // here too, so it gets the dress effect at the shoes, not the hair effect.
    return {kPrefab + kName + Two(n) + "A", "Location_Shoes", kDressEffect, "", ""};
}
constexpr char kPrinceHair[] = "CH_Prince_Hair_", kJacket[] = "SC_P006_PR_Jacket_";
constexpr char kBowTie[] = "SC_P006_PR_BowTie_", kTrousers[] = "SC_P006_PR_Trousers_";
constexpr char kPrinceShoes[] = "SC_P006_PR_Shoes_", kGirlDress[] = "CH_FlowerGirl_clothes_";

// The order here is the order of the rows in msData. Before raising a `last`, check the looks that
// index an array with n: DiyDress, HairColor and PaintColor.
const Group kGroups[] = {
    {"Skin", 1, 3,
     [](int n) -> Look {
         // Body first, then face, the same order in which the role keeps its skin materials.
         return {kTexture + "CH_Princess_body_" + Two(n) + "_d," + kTexture + "CH_Princess_face_" + Two(n) +
                     "A_d",
                 "Location_Shoes", kDressEffect, "", ""};
     }},
    // Styles 11 to 13 are second cuts of styles 1 to 3 and share their attach points.
    {"Hair", 1, 13,
     [](int n) -> Look {
         // Style 10 gives "10", 11 gives "01B" and 13 gives "03B".
         std::string style = n <= 10 ? Two(n) : Two(n - 10) + "B";
         return {kPrefab + "CH_Princess_Hair_" + style, "Location_Hair", kHairEffect, "", ""};
     }},
    {"DiyHair", 2, 4,
     [](int n) -> Look {
         return {kPrefab + "CH_Princess_DiyHair_" + Two(n), "Location_Hair", kHairEffect, "", ""};
     }},
    {"Crown", 1, 24,
     [](int n) -> Look {
         // Design and attach point wrap at different lengths: Crown_12 is design "04B" at attach
         // point "_02".
         return {kPrefab + "P001_Crown_" + Design(n), "Location_Crown", kHairEffect, HeadSlot(n), ""};
     }},
    {"Bridalveil", 1, 24,
     [](int n) -> Look {
         return {kPrefab + "P001_Veil_" + Design(n), "Location_Crown", kHairEffect, HeadSlot(n), ""};
     }},
    {"Necklace", 1, 24,
     [](int n) -> Look {
         return {kPrefab + "SC_P001_PR_Necklace_" + Design(n), "Location_Necklace",
                 "Particles/P001_PrincessDress/Effct_xianglian", "", ""};
     }},
    {"Earring", 1, 24,
     [](int n) -> Look {
         const std::string effect = "Particles/P001_PrincessDress/Effct_erhuan";
         // The effect is named twice so that each of the two anchors has a partner at the same
         // position in the list.
         return {kPrefab + "SC_P001_PR_Earrings_" + Design(n), "Location_Earrings_01,Location_Earrings_02",
                 effect + "," + effect, "", ""};
     }},
    {"Dress", 1, 20,
     [](int n) -> Look {
         return {kPrefab + "CH_Princess_clothes_" + Two(n) + "A", "Location_Shoes", kDressEffect, "", ""};
     }},
    {"DiyDress", 2, 4,
     [](int n) -> Look {
         // Numbering starts at 2, so DiyDress_02 takes the first recipe.
         return {kDiyDressRecipes[n - 2], "Location_Shoes", kDressEffect, "", ""};
     }},
    {"Shoes", 1, 24,
     [](int n) -> Look {
         return {kPrefab + "CH_Princess_shoes_" + Design(n), "Location_Shoes",
                 "Particles/P001_PrincessDress/Effct_xiezi", "", ""};
     }},
    {"DiyDressS", 1, 15,
     [](int n) -> Look {
         // Resource numbers are ten ahead of the item: DiyDressS_05 loads
         // "CH_Princess_clothes_15A_S".
         return {kPrefab + "CH_Princess_clothes_" + Two(n + 10) + "A_S", "Location_Shoes", kDressEffect, "",
                 ""};
     }},
    {"DiyDressX", 1, 15,
     [](int n) -> Look {
         // Only the resource number is shifted by ten; the suffix keeps the item's own number, so
         // DiyDressX_05 loads "CH_Princess_clothes_15A_X" with the suffix "_05A".
         return {kPrefab + "CH_Princess_clothes_" + Two(n + 10) + "A_X", "Location_Shoes", kDressEffect,
                 "_" + Two(n) + "A", ""};
     }},
    {"Glove", 1, 12,
     [](int n) -> Look {
         return {kPrefab + "SC_P004_PR_Glove_" + Two(n) + "A", "Particles_skin",
                 "Particles/P004_DIY/Effect_DIY_4", "", ""};
     }},
    {"Belt", 1, 18,
     [](int n) -> Look {
         return {kPrefab + "SC_P004_PR_Belt_" + Two(n) + "A", "Particles_skin",
                 "Particles/P004_DIY/Effect_DIY_4", "", ""};
     }},
    {"Accessory", 1, 12,
     [](int n) -> Look {
         // An accessory is a texture, while gloves and belts are object templates.
         return {kTexture + "SC_P004_PR_Ornament_" + Two(n) + "A_d", "Particles_skin",
                 "Particles/P004_DIY/Effect_DIY_4", "", ""};
     }},
    {"Eyes", 1, 18,
     [](int n) -> Look {
         return {kTexture + "Eye_" + Two(n) + "_d", "Location_Eye_l,Location_Eye_r",
                 "Particles/P003_MakeUp/Effect_tongkongR,Particles/P003_MakeUp/Effect_tongkongL", "", ""};
     }},
    {"Eyelash", 1, 18, MakeUp<kEyelash, kMascara>},
    {"Facepaint", 1, 19, FacepaintLook},
    {"Eyeshadow", 1, 19, MakeUp<kEyeshadow, kShadowBrush>},
    {"Brow", 1, 18, MakeUp<kBrow, kBrowPencil>},
    {"Eyeline", 1, 18, MakeUp<kEyeline, kLinerBrush>},
    {"Lipstick", 1, 19, MakeUp<kLipstick, kLipBrush>},
    {"Blusher", 1, 19, MakeUp<kBlusher, kPowderBrush>},
    {"PrinceSkin", 1, 3,
     [](int n) -> Look {
         const std::string face = kTexture + "CH_Prince_face_" + Two(n) + "_d";
         // Three parts, with the same face texture named twice after the body; the princess's skin
         // has two.
         return {kTexture + "CH_Prince_body_" + Two(n) + "_d," + face + "," + face, "Location_Shoes",
                 kDressEffect, "", ""};
     }},
    {"PrinceHair", 1, 18, Garment<kPrinceHair>},
    {"PrinceClothes", 1, 15, Garment<kJacket>},
    {"PrinceTie", 1, 15, Garment<kBowTie>},
    {"PrincePants", 1, 15, Garment<kTrousers>},
    {"PrinceShoes", 1, 15, Garment<kPrinceShoes>},
    {"GirlDress", 1, 4, Garment<kGirlDress>},
    {"Archway", 1, 6,
     [](int n) -> Look {
         // The door and the pavilion share the item's number and arrive as one two-part list.
         return {kItems + "P005_PR_Door_" + Two(n) + "," + kItems + "P005_PR_Pavilion_" + Two(n), "",
                 kItems + "arise_door_001_new", "", ""};
     }},
    {"Pillar", 1, 6, Prop<kPillar, kArisePillar>},
    {"Carpet", 1, 6, Prop<kCarpet, kAriseCarpet>},
    {"Chair", 1, 6, Prop<kChair, kAriseChair>},
    {"WeddingRing", 1, 6, Prop<kRing, kAriseRing>},
    {"Flower", 1, 8, Prop<kFlower, kAriseFlower>},
    {"PhotoFrame", 1, 6, Prop<kFrame, kAriseFrame>},
    {"Trimming", 1, 10, Prop<kTrimming, kAriseTrimming>},
    {"DiyHairType", 1, 6,
     [](int n) -> Look {
         return {kPrefab + "P002_HairType_" + Two(n), "Location_Hair", kHairEffect, "", ""};
     }},
    {"HairColor", 1, 8,
     [](int n) -> Look {
         return {kPrefab + "P002_bottle_" + Two(n), "Location_Necklace", "Particles/P004_DIY/Effect_DIY_2",
                 "", kColors[n - 1]};
     }},
    {"PaintColor", 1, 8,
     [](int n) -> Look {
         // PaintColor_03 gives the suffix "_03_d" and the third colour, "250_214_64_150".
         return {kPrefab + "P002_ColorDIY_" + Two(n), "Location_Hair", kHairEffect, "_" + Two(n) + "_d",
                 kColors[n - 1]};
     }},
};

}  // namespace

std::string DressupTemplate::GroupKey(std::string_view group, int number) {
    return std::string(group) + "_" + Two(number);
}

const TableRows<DressupTemplate>& DressupTemplate::Dic() {
    if (msIsInit) return msData;
    msIsInit = true;
    for (const Group& group : kGroups) {
        for (int n = group.first; n <= group.last; ++n) {
            Look look = group.look(n);
            // The leading empty braces initialise the KeyedTable base; the rest follows the member
            // order of DressupTemplate, where LocationAdjust comes third although Look holds it
            // last.
            msData.Add({{},
                        GroupKey(group.type, n),
                        group.type,
                        look.locationAdjust,
                        look.resName,
                        look.effectPoint,
                        look.effectName,
                        look.headIndex});
        }
    }
    return msData;
}
