#pragma once
// The reader of the language setting, loaded from the resources on first use.
#include <string>

#include "ui/SettingAsset.h"
#include "ui/core/IScriptableObjectReader.h"

class SettingReader : public IScriptableObjectReader<SettingReader, SettingAsset> {
  public:
    // Resource path of the language asset.
    static constexpr const char* kAssetName = "SettingAsset";

    // Teaches the resources to read "SettingAsset.json" files.
    SettingReader();

    // The configured language; English when the asset is missing.
    static SystemLanguage Language();
    // The Chinese test on the configured language; false when the asset is missing.
    static bool IsChinese();

  protected:
    std::string ScriptableObjectAssetNameInResources() override { return kAssetName; }
};
