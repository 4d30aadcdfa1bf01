/*
 * Pins the contents of the dress-up tables: row counts, key patterns and a sample of complete
 * rows. The tables share one access pattern: Dic() gives the whole table, Tem() one row by key or
 * null, and Lis() the rows filed under the first part of a key. Keys with several parts are joined
 * by ":". Some checks span tables, because an item in the dress table also needs a row in the
 * picker table.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "dressup/DefaultDressupTemplate.h"
#include "dressup/DressupTemplate.h"
#include "dressup/RoleTemplate.h"
#include "dressup/ScrollItemTemplate.h"

namespace {

TEST(DressupTablesTest, DressTableHoldsEveryGroupWithItsCount) {
    // The counts add up to the 543 rows checked below, so adding or removing an item means
    // changing both numbers.
    const std::map<std::string, int> expected = {
        {"Skin", 3},         {"Hair", 13},          {"DiyHair", 3},     {"Crown", 24},
        {"Bridalveil", 24},  {"Necklace", 24},      {"Earring", 24},    {"Dress", 20},
        {"DiyDress", 3},     {"Shoes", 24},         {"DiyDressS", 15},  {"DiyDressX", 15},
        {"Glove", 12},       {"Belt", 18},          {"Accessory", 12},  {"Eyes", 18},
        {"Eyelash", 18},     {"Facepaint", 19},     {"Eyeshadow", 19},  {"Brow", 18},
        {"Eyeline", 18},     {"Lipstick", 19},      {"Blusher", 19},    {"PrinceSkin", 3},
        {"PrinceHair", 18},  {"PrinceClothes", 15}, {"PrinceTie", 15},  {"PrincePants", 15},
        {"PrinceShoes", 15}, {"GirlDress", 4},      {"Archway", 6},     {"Pillar", 6},
        {"Carpet", 6},       {"Chair", 6},          {"WeddingRing", 6}, {"Flower", 8},
        {"PhotoFrame", 6},   {"Trimming", 10},      {"DiyHairType", 6}, {"HairColor", 8},
        {"PaintColor", 8}};
    std::map<std::string, int> counted;
    for (const DressupTemplate& row : DressupTemplate::Dic().rows()) {
        // The first row of a group creates its counter at zero. Comparing the complete maps later
        // also catches a group that is missing from expected.
        ++counted[row.Type];
        // Every key is its group, "_" and two digits.
        EXPECT_EQ(row.key.substr(0, row.key.size() - 3), row.Type) << row.key;
        // "Crown_01" has 8 characters, so the first 5 are the group and index 5 is the underscore.
        // The two characters after it are not checked to be digits. Keys need at least three
        // characters, since size() - 3 is unsigned and would wrap.
        EXPECT_EQ(row.key[row.key.size() - 3], '_') << row.key;
    }
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(DressupTemplate::Dic().size(), 543u);
    EXPECT_EQ(DressupTemplate::Tem("DiyHair_01"), nullptr);  // the custom hairs start at 02
    EXPECT_NE(DressupTemplate::Tem("DiyHair_02"), nullptr);
}

// Compares sample rows from different groups field by field, so a value that slipped into a
// neighbouring column shows up with its key.
TEST(DressupTablesTest, TellingDressRows) {
    struct Case {
        const char* key;
        // Filled by position: after the leading {} come key, Type, LocationAdjust, ResName,
        // EffectPoint, EffectName and HeadIndex. Reordering those members would silently shift the
        // strings below, as they all have the same type.
        DressupTemplate row;
    };
    // Fields keep their raw text, and lists inside them are not split. Earring_01 has two
    // locations and two effects, each pair separated by a comma. DiyDress_02 names other rows as
    // group|key pairs, such as "Belt|Belt_16".
    const Case cases[] = {
        {"Skin_01",
         {{},
          "Skin_01",
          "Skin",
          "",
          "Entities/DressUp/Texture/CH_Princess_body_01_d,Entities/DressUp/Texture/CH_Princess_face_01A_d",
          "Location_Shoes",
          "Particles/P001_PrincessDress/Effct_huanzhuang",
          ""}},
        {"Crown_01",
         {{},
          "Crown_01",
          "Crown",
          "",
          "Entities/DressUp/Prefab/P001_Crown_01A",
          "Location_Crown",
          "Particles/P001_PrincessDress/Effct_huanfaxing",
          "_01"}},
        {"Earring_01",
         {{},
          "Earring_01",
          "Earring",
          "",
          "Entities/DressUp/Prefab/SC_P001_PR_Earrings_01A",
          "Location_Earrings_01,Location_Earrings_02",
          "Particles/P001_PrincessDress/Effct_erhuan,Particles/P001_PrincessDress/Effct_erhuan",
          ""}},
        {"DiyDressX_01",
         {{},
          "DiyDressX_01",
          "DiyDressX",
          "",
          "Entities/DressUp/Prefab/CH_Princess_clothes_11A_X",
          "Location_Shoes",
          "Particles/P001_PrincessDress/Effct_huanzhuang",
          "_01A"}},
        {"Accessory_02",
         {{},
          "Accessory_02",
          "Accessory",
          "",
          "Entities/DressUp/Texture/SC_P004_PR_Ornament_02A_d",
          "Particles_skin",
          "Particles/P004_DIY/Effect_DIY_4",
          ""}},
        {"Eyes_01",
         {{},
          "Eyes_01",
          "Eyes",
          "",
          "Entities/DressUp/Texture/Eye_01_d",
          "Location_Eye_l,Location_Eye_r",
          "Particles/P003_MakeUp/Effect_tongkongR,Particles/P003_MakeUp/Effect_tongkongL",
          ""}},
        {"Facepaint_01",
         {{},
          "Facepaint_01",
          "Facepaint",
          "",
          "Entities/Characters/Texture/BigClean",
          "Location_Face",
          "",
          ""}},
        {"Lipstick_01",
         {{}, "Lipstick_01", "Lipstick", "", "Entities/Characters/Texture/Clean", "Location_Face", "", ""}},
        {"Blusher_02",
         {{},
          "Blusher_02",
          "Blusher",
          "",
          "Entities/DressUp/Texture/Blusher_01_d",
          "Location_Face",
          "Particles/P003_MakeUp/Effect_huazhuang",
          "PR_PowderBrush_01_d"}},
        {"HairColor_01",
         {{},
          "HairColor_01",
          "HairColor",
          "255_42_21_147",
          "Entities/DressUp/Prefab/P002_bottle_01",
          "Location_Necklace",
          "Particles/P004_DIY/Effect_DIY_2",
          ""}},
        {"PaintColor_01",
         {{},
          "PaintColor_01",
          "PaintColor",
          "255_42_21_147",
          "Entities/DressUp/Prefab/P002_ColorDIY_01",
          "Location_Hair",
          "Particles/P001_PrincessDress/Effct_huanfaxing",
          "_01_d"}},
        {"Archway_01",
         {{},
          "Archway_01",
          "Archway",
          "",
          "Entities/Items/Prefab/P005_PR_Door_01,Entities/Items/Prefab/P005_PR_Pavilion_01",
          "",
          "Entities/Items/Prefab/arise_door_001_new",
          ""}},
        {"DiyDress_02",
         {{},
          "DiyDress_02",
          "DiyDress",
          "",
          "DiyDressS|DiyDressS_05,DiyDressX|DiyDressX_05,Glove|Glove_01,Belt|Belt_16,Accessory|Accessory_04",
          "Location_Shoes",
          "Particles/P001_PrincessDress/Effct_huanzhuang",
          ""}},
    };
    for (const Case& c : cases) {
        const DressupTemplate* row = DressupTemplate::Tem(c.key);
        // Ends the test on a missing row, because the checks below dereference the pointer.
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->key, c.row.key);
        EXPECT_EQ(row->Type, c.row.Type) << c.key;
        EXPECT_EQ(row->LocationAdjust, c.row.LocationAdjust) << c.key;
        EXPECT_EQ(row->ResName, c.row.ResName) << c.key;
        EXPECT_EQ(row->EffectPoint, c.row.EffectPoint) << c.key;
        EXPECT_EQ(row->EffectName, c.row.EffectName) << c.key;
        EXPECT_EQ(row->HeadIndex, c.row.HeadIndex) << c.key;
    }
    // Crown has 24 rows, so this is the first number past its end. An unknown key gives null, not
    // an exception.
    EXPECT_EQ(DressupTemplate::Tem("Crown_25"), nullptr);
}

// Default rows are keyed by role and slot, and DressKey names the item to wear there. A slot
// without a default, such as the princess's crown, simply has no row.
TEST(DressupTablesTest, DefaultRowsByRoleAndSlot) {
    EXPECT_EQ(DefaultDressupTemplate::Dic().size(), 12u);
    const DefaultDressupTemplate* skin = DefaultDressupTemplate::Tem("Princess:Skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->DressKey, "Skin_01");
    // Two keys are joined with ":".
    EXPECT_EQ(DefaultDressupTemplate::Tem("Princess", "Skin"), skin);
    EXPECT_EQ(DefaultDressupTemplate::Tem("Princess:Crown"), nullptr);
    std::vector<std::string> princeSlots;
    // "Princess" also begins with "Prince", yet its rows must not appear. Lis therefore has to
    // match the whole part before the ":" and not just the leading letters. The expected order is
    // checked as well.
    for (const DefaultDressupTemplate* row : DefaultDressupTemplate::Lis("Prince"))
        princeSlots.push_back(row->key);
    EXPECT_EQ(princeSlots,
              (std::vector<std::string>{"Prince:PrinceSkin", "Prince:PrinceHair", "Prince:PrinceClothes",
                                        "Prince:PrincePants", "Prince:PrinceShoes"}));
}

TEST(DressupTablesTest, PickerRowsAndPrefixLookup) {
    const auto& rows = ScrollItemTemplate::Dic().rows();
    EXPECT_EQ(rows.size(), 600u);
    // A picker row whose Type is one of these names is a category on a screen; for other rows Type
    // is something else, such as the item group "Crown".
    const std::set<std::string> screens = {"TypeSC",       "P006", "P001", "P0041",     "P0042",
                                           "WeddingBuild", "P003", "P002", "FlowerGirl"};
    int categories = 0;
    for (const ScrollItemTemplate& row : rows) {
        if (screens.count(row.Type) > 0) ++categories;
        // The joined string is empty only if all four fields are, so one comparison covers them.
        EXPECT_EQ(row.Offset + row.Collision + row.CollisionIcon + row.LevelCondition, "");
        EXPECT_FALSE(row.CanMultipleChoice);
    }
    EXPECT_EQ(categories, 41);
    // Every dress item has a picker row.
    for (const DressupTemplate& item : DressupTemplate::Dic().rows())
        EXPECT_NE(ScrollItemTemplate::Tem(item.key), nullptr) << item.key;
    // The relation runs one way: each dress item has a picker row, but the picker has further rows
    // of its own. DiyHair_01 is one of them, and the dress table has no such key.
    for (const char* extra : {"DiyHair_01", "DiyDress_01", "Mask_03", "Skirt01", "Skirt11"})
        EXPECT_NE(ScrollItemTemplate::Tem(extra), nullptr) << extra;

    std::vector<std::string> crown;
    // Returns the row whose key is exactly "Crown" and the one that continues with ":". Item rows
    // such as "Crown_01" stay out, because the underscore does not end the first part of a key.
    for (const ScrollItemTemplate* row : ScrollItemTemplate::Lis("Crown")) crown.push_back(row->key);
    EXPECT_EQ(crown, (std::vector<std::string>{"Crown", "Crown:P002"}));
}

// Samples items, brushes and a category. Icons have to be stored per row, since they do not follow
// from the key: Crown_20 uses P001_Crown_04C. Eyelash_01 and PaintColor_01 stand for the rows that
// can be dragged and act as a paintbrush, and PrinceTie for a category, with the screen P006 as
// its Type.
TEST(DressupTablesTest, TellingPickerRows) {
    struct Case {
        const char* key;
        const char* type;
        bool canDrag, isPaintbrush;
        const char* icon;
        const char* iconDrag;
    };
    const Case cases[] = {
        {"Crown_01", "Crown", false, false, "P001_Crown_01A", "P001_Crown_01A"},
        {"Crown_20", "Crown", false, false, "P001_Crown_04C", "P001_Crown_04C"},
        {"Eyelash_01", "Eyelash", true, true, "clean_tool", "clean_tool"},
        {"PaintColor_01", "PaintColor", true, true, "P002_ColorDIY_01", "P002_ColorDIY_01"},
        {"DiyDressS_01", "DiyDressS", false, false, "CH_Princess_clothes_11A_S", "CH_Princess_clothes_11A_S"},
        {"PrinceTie", "P006", false, false, "P006_BowTie_01", "P006_BowTie_0"},
    };
    for (const Case& c : cases) {
        const ScrollItemTemplate* row = ScrollItemTemplate::Tem(c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->Type, c.type) << c.key;
        EXPECT_EQ(row->CanDrag, c.canDrag) << c.key;
        EXPECT_EQ(row->IsPaintbrush, c.isPaintbrush) << c.key;
        EXPECT_EQ(row->Icon, c.icon) << c.key;
        EXPECT_EQ(row->IconDrag, c.iconDrag) << c.key;
    }
}

// Role keys are digits stored as text, so the lookup has to work with the string "1003" as well as
// with the number 1004.
TEST(DressupTablesTest, RoleRows) {
    ASSERT_EQ(RoleTemplate::Dic().size(), 4u);
    const RoleTemplate* third = RoleTemplate::Tem("1003");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Icon, "PonyIcon_03");
    EXPECT_EQ(third->Prefab, "Entities/Character/Prefab/princess_03");
    EXPECT_EQ(RoleTemplate::Tem(1004)->Icon, "PonyIcon_04");  // numeric keys read as their text
}

}  // namespace
