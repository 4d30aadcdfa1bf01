/*
 * Builds the table behind the item pickers, once, on the first call of Dic. It holds two levels of
 * rows: a category row has its screen as Type, and an item row has its category as Type, so "P001"
 * leads to "Hair" and "Hair" to the single hairstyles. Category rows come straight from a constant
 * list. Item rows are generated from number ranges, with each icon worked out from the item's row
 * in the dress table, so that table has to know the same keys.
 */
#include "dressup/ScrollItemTemplate.h"

#include "dressup/DressupTemplate.h"

TableRows<ScrollItemTemplate> ScrollItemTemplate::msData;
bool ScrollItemTemplate::msIsInit = false;

namespace {

// One picker tab; screen becomes the Type of its table row.
struct Category {
    const char* key;
    const char* screen;
    const char* icon;
    const char* iconDrag;
};

// The key "Crown:P002" keeps the crown tab of screen P002 apart from the "Crown" row of P001.
const Category kCategories[] = {
    {"Mask", "TypeSC", "SC_Mask_01", "SC_Mask_01"},
    {"Skirt", "TypeSC", "SC_Skirt_01", "SC_Skirt_01"},
    {"PrinceSkin", "P006", "P006_Skin_01", "P006_Skin_01"},
    {"PrinceHair", "P006", "P006_Hair_01", "P006_Hair_01"},
    {"PrinceClothes", "P006", "P006_Jacket_01", "P006_Jacket_01"},
    {"PrinceTie", "P006", "P006_BowTie_01", "P006_BowTie_0"},
    {"PrincePants", "P006", "P006_Trousers_01", "P006_Trousers_01"},
    {"PrinceShoes", "P006", "P006_Shoes_01", "P006_Shoes_01"},
    {"Skin", "P001", "P001_Skin_01", "P001_Skin_01"},
    {"Crown", "P001", "P001_Crown_01A", "P001_Crown_01A"},
    {"Bridalveil", "P001", "P001_Veil_01A", "P001_Veil_01A"},
    {"Hair", "P001", "P001_Hair_01", "P001_Hair_01"},
    {"DiyHair", "P001", "P001_DiyHair_01", "P001_DiyHair_01"},
    {"Earring", "P001", "P001_Earrings_01A", "P001_Earrings_01A"},
    {"Necklace", "P001", "P001_Necklace_01A", "P001_Necklace_01A"},
    {"Dress", "P001", "P001_Dress_01A", "P001_Dress_01A"},
    {"DiyDress", "P001", "P001_DiyDress_01", "P001_DiyDress_01"},
    {"Shoes", "P001", "P001_Shoes_01A", "P001_Shoes_01A"},
    {"DiyDressS", "P0041", "P004_Top_01", "P004_Top_01"},
    {"DiyDressX", "P0041", "P004_Skirt_01", "P004_Skirt_01"},
    {"Glove", "P0042", "P004_Glove_01", "P004_Glove_01"},
    {"Belt", "P0042", "P004_Belt_01", "P004_Belt_01"},
    {"Accessory", "P0042", "P004_Ornament_01", "P004_Ornament_01"},
    {"Carpet", "WeddingBuild", "P005_Carpet_01", "P005_Carpet_01"},
    {"Archway", "WeddingBuild", "P005_Door_01", "P005_Door_01"},
    {"Pillar", "WeddingBuild", "P005_Pillar_01", "P005_Pillar_01"},
    {"Chair", "WeddingBuild", "P005_Chair_01", "P005_Chair_01"},
    {"Brow", "P003", "P003_Brow", "P003_Brow"},
    {"Eyeshadow", "P003", "P003_Eyeshadow", "P003_Eyeshadow"},
    {"Eyeline", "P003", "P003_Eyeline", "P003_Eyeline"},
    {"Eyelash", "P003", "P003_Eyelash", "P003_Eyelash"},
    {"Eyes", "P003", "P003_Eyes", "P003_Eyes"},
    {"Facepaint", "P003", "P003_Facepaint", "P003_Facepaint"},
    {"Blusher", "P003", "P003_Blusher", "P003_Blusher"},
    {"Lipstick", "P003", "P003_Lipstick", "P003_Lipstick"},
    {"DiyHairType", "P002", "P002_HairType", "P002_HairType"},
    {"HairColor", "P002", "P002_HairColor", "P002_HairColor"},
    {"PaintColor", "P002", "P002_PaintColor", "P002_PaintColor"},
    {"Crown:P002", "P002", "P002_Crown", "P002_Crown"},
    {"GirlDress", "FlowerGirl", "FlowerGirl_Dress_01", "FlowerGirl_Dress_01"},
    {"Flower", "FlowerGirl", "FlowerGirl_Flower_01", "FlowerGirl_Flower_01"},
};

// A run of numbered items in one category. Both ends are included, so 1 to 3 makes three rows.
struct ItemGroup {
    const char* category;
    int first, last;
    bool paints;  // painted on (and so dragged) rather than tapped
    // Set where the item keys have no '_' before the number, as for Skirt; Dic then takes the '_'
    // out.
    bool numberedWithoutSeparator = false;
};

// The pickers' order, which is not the dress table's.
const ItemGroup kItemGroups[] = {
    {"Mask", 1, 3, false},         {"Skirt", 1, 11, false, true},   {"PrinceSkin", 1, 3, false},
    {"PrinceHair", 1, 18, false},  {"PrinceClothes", 1, 15, false}, {"PrinceTie", 1, 15, false},
    {"PrincePants", 1, 15, false}, {"PrinceShoes", 1, 15, false},   {"Skin", 1, 3, false},
    {"Hair", 1, 13, false},        {"DiyHair", 1, 4, false},        {"Crown", 1, 24, false},
    {"Bridalveil", 1, 24, false},  {"Necklace", 1, 24, false},      {"Earring", 1, 24, false},
    {"Shoes", 1, 24, false},       {"Dress", 1, 20, false},         {"DiyDress", 1, 4, false},
    {"DiyDressS", 1, 15, false},   {"DiyDressX", 1, 15, false},     {"Glove", 1, 12, false},
    {"Accessory", 1, 12, false},   {"Belt", 1, 18, false},          {"Archway", 1, 6, false},
    {"Pillar", 1, 6, false},       {"Carpet", 1, 6, false},         {"Chair", 1, 6, false},
    {"WeddingRing", 1, 6, false},  {"PhotoFrame", 1, 6, false},     {"DiyHairType", 1, 6, false},
    {"GirlDress", 1, 4, false},    {"Flower", 1, 8, false},         {"Eyes", 1, 18, false},
    {"Eyelash", 1, 18, true},      {"Brow", 1, 18, true},           {"Eyeline", 1, 18, true},
    {"Facepaint", 1, 19, true},    {"Eyeshadow", 1, 19, true},      {"Lipstick", 1, 19, true},
    {"Blusher", 1, 19, true},      {"HairColor", 1, 8, true},       {"PaintColor", 1, 8, true},
    {"Trimming", 1, 10, false},
};

// The file name of the item's first resource; erasers show the cleaning tool; items without a dress
// row (the user's own designs, masks) show their key.
std::string IconOf(const std::string& key) {
    const DressupTemplate* row = DressupTemplate::Tem(key);
    if (row == nullptr) return "P000_" + key;
    // Tested before the type, so an eraser shows the tool in whichever category it stands.
    if (row->ResName.ends_with("Clean")) return "clean_tool";
    std::string first = row->ResName.substr(0, row->ResName.find(','));
    // The resource name of such a row is a recipe of slot and key pairs, as LoadDiyDress reads it,
    // and not a path, so the icon is named after the key.
    if (row->Type == "DiyDress") return "P004_" + key;
    // "a/b/Hair_03,a/b/Other" gives "Hair_03". A name without a slash is kept whole, because npos
    // + 1 wraps to 0.
    return first.substr(first.rfind('/') + 1);
}

ScrollItemTemplate Row(std::string key, std::string type, bool paints, std::string icon,
                       std::string iconDrag) {
    ScrollItemTemplate row;
    row.key = std::move(key);
    row.Type = std::move(type);
    // One flag drives both fields, so in this table an item can be dragged exactly when it is a
    // paintbrush.
    row.CanDrag = row.IsPaintbrush = paints;
    row.Icon = std::move(icon);
    row.IconDrag = std::move(iconDrag);
    return row;
}

}  // namespace

const TableRows<ScrollItemTemplate>& ScrollItemTemplate::Dic() {
    if (msIsInit) return msData;
    // Set before filling, so a call that came back here during the build would get the partly
    // filled table instead of starting a second build.
    msIsInit = true;
    for (const Category& c : kCategories) msData.Add(Row(c.key, c.screen, false, c.icon, c.iconDrag));
    for (const ItemGroup& group : kItemGroups) {
        for (int n = group.first; n <= group.last; ++n) {
            std::string key = DressupTemplate::GroupKey(group.category, n);
            // Turns a key such as "Skirt_03" into "Skirt03". It has to happen before IconOf, which
            // looks the key up, and the key must contain a '_', since erase throws when given
            // npos.
            if (group.numberedWithoutSeparator) key.erase(key.rfind('_'), 1);
            std::string icon = IconOf(key);
            // Items show the same icon at rest and while dragged; only category rows name the two
            // separately.
            msData.Add(Row(key, group.category, group.paints, icon, icon));
        }
    }
    return msData;
}
