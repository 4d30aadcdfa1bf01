/*
 * Holds a fixed table of starting items in static storage, filled by the first call of Dic and
 * returned unchanged by later calls. Rows are built through one helper, which leaves
 * LocationAdjust empty.
 */
#include "dressup/DefaultDressupTemplate.h"

TableRows<DefaultDressupTemplate> DefaultDressupTemplate::msData;
bool DefaultDressupTemplate::msIsInit = false;

namespace {

// Aggregate initialisation follows declaration order: the leading {} is the KeyedTable base, then
// come key, DressKey, ResName and LocationAdjust. Reordering the fields in the class would
// silently shift these texts.
DefaultDressupTemplate Row(const char* key, const char* dressKey, const char* resName) {
    return {{}, key, dressKey, resName, ""};
}

}  // namespace

const TableRows<DefaultDressupTemplate>& DefaultDressupTemplate::Dic() {
    if (msIsInit) return msData;
    // The flag, not the table's content, decides whether to fill, so the rows are added once.
    msIsInit = true;
    msData.Add(Row("Princess:Dress", "PrincessDress_01", "Entities/DressUp/Prefab/CH_Princess_clothes_01A"));
    // One ResName can hold several paths separated by commas; here the body texture comes first
    // and the face texture second.
    msData.Add(Row("Princess:Skin", "Skin_01",
                   "Entities/DressUp/Texture/CH_Princess_body_01_d,"
                   "Entities/DressUp/Texture/CH_Princess_face_01A_d"));
    msData.Add(Row("Princess:Hair", "Hair_01", "Entities/DressUp/Prefab/CH_Princess_Hair_01"));
    msData.Add(Row("Princess:Shoes", "PrincessShoes_01", "Entities/DressUp/Prefab/CH_Princess_shoes_01A"));
    msData.Add(Row("Princess:Eyelash", "Eyelash_01", "Entities/DressUp/Texture/Eyelash_01_d"));
    msData.Add(Row("Princess:Brow", "Brow_01", "Entities/DressUp/Texture/Eyebrow_01_d"));
    // Three paths, with the face texture named twice. DressupArt gathers paths in a set, so the
    // repeat is registered once.
    msData.Add(
        Row("Prince:PrinceSkin", "PrinceSkin_01",
            "Entities/DressUp/Texture/CH_Prince_body_01_d,Entities/DressUp/Texture/CH_Prince_face_01_d,"
            "Entities/DressUp/Texture/CH_Prince_face_01_d"));
    msData.Add(Row("Prince:PrinceHair", "PrinceHair_01", "Entities/DressUp/Prefab/CH_Prince_Hair_01A"));
    msData.Add(
        Row("Prince:PrinceClothes", "PrinceClothes_01", "Entities/DressUp/Prefab/SC_P006_PR_Jacket_01A"));
    msData.Add(
        Row("Prince:PrincePants", "PrincePants_01", "Entities/DressUp/Prefab/SC_P006_PR_Trousers_01A"));
    msData.Add(Row("Prince:PrinceShoes", "PrinceShoes_01", "Entities/DressUp/Prefab/SC_P006_PR_Shoes_01A"));
    msData.Add(Row("Girl:GirlDress", "GirlDress_01", "Entities/DressUp/Prefab/CH_FlowerGirl_clothes_01A"));
    return msData;
}
