/*
 * Constructing the reader registers the .json loader of SettingAsset, while both static queries
 * fetch the asset through ScriptableObject() on every call and keep nothing themselves.
 */
#include "ui/SettingReader.h"

#include "engine/Resources.h"

SettingReader::SettingReader() {
    engine::Resources::RegisterLoader<SettingAsset>(".json", &SettingAsset::LoadFile);
}

SystemLanguage SettingReader::Language() {
    std::shared_ptr<SettingAsset> asset = ScriptableObject();
    return asset ? asset->Language : SystemLanguage::English;
}

bool SettingReader::IsChinese() {
    std::shared_ptr<SettingAsset> asset = ScriptableObject();
    return asset && asset->IsChinese();
}
