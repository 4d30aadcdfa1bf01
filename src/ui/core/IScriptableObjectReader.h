#pragma once
// Static, load-on-first-use access to one configuration asset among the resources. A concrete
// reader names the asset's path:
//
//   class SettingReader : public IScriptableObjectReader<SettingReader, SettingAsset> {
//   protected:
//       std::string ScriptableObjectAssetNameInResources() override { return "Configs/Setting"; }
//   };
//   std::shared_ptr<SettingAsset> setting = SettingReader::ScriptableObject();
//
// A failed load is logged and tried again on the next access; a successful one is kept.
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"

template <class READER_T, class ASSET_T>
class IScriptableObjectReader {
  public:
    virtual ~IScriptableObjectReader() = default;

    // The asset, or null when there is none at the reader's path.
    static std::shared_ptr<ASSET_T> ScriptableObject() {
        if (!s_reader) s_reader = std::make_unique<READER_T>();
        if (s_asset) return s_asset;
        // Through the base: the reader's override is not public.
        std::string path =
            static_cast<IScriptableObjectReader&>(*s_reader).ScriptableObjectAssetNameInResources();
        s_asset = engine::Resources::Load<ASSET_T>(path);
        if (!s_asset) engine::Log::Error("Resources 资源目录中无法找到 配置文件 -> " + path);
        return s_asset;
    }

  protected:
    IScriptableObjectReader() = default;
    virtual std::string ScriptableObjectAssetNameInResources() = 0;

  private:
    static inline std::unique_ptr<READER_T> s_reader;
    static inline std::shared_ptr<ASSET_T> s_asset;
};
