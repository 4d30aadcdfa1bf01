#pragma once
// A bundle file opened for loading. What it holds depends on its kind:
// - text: any files; a text asset is found by its file name without extension, in any folder;
// - UI: sprite atlases, each a sprite table "NAME.json" at the top level and the PNG it names;
// - model: object templates, each "NAME.json" at the top level in the form ObjectDescription reads;
// - scene: scenes, each "NAME.json" at the top level holding {"objects": [ ...object descriptions... ]}.
// Unloading destroys the templates taken from it and makes its scenes build nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bundles/BundleArchive.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
class SpriteAtlas;
class TextAsset;
}  // namespace engine

class AssetBundle {
  public:
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // None when the file is missing or not a bundle.
    static std::unique_ptr<AssetBundle> LoadFromFile(const std::string& path);

    std::shared_ptr<engine::TextAsset> LoadText(const std::string& name) const;
    std::shared_ptr<engine::SpriteAtlas> LoadAtlas(const std::string& name) const;
    // The template itself, built on first request under an inactive holder (it never runs a hook);
    // callers clone it. None when absent or malformed.
    engine::SceneObject* LoadTemplate(const std::string& name);
    // Registers every scene of the bundle with the scene manager by name; returns their names.
    std::vector<std::string> RegisterScenes();

    // Drops everything taken from the bundle and closes the file.
    void Unload();

  private:
    struct SceneSource;
    explicit AssetBundle(std::unique_ptr<BundleArchive> archive);

    bool ReadText(const std::string& path, std::string& out) const;
    engine::SceneObject* TemplateHolder();

    std::unique_ptr<BundleArchive> archive_;
    engine::Ref<engine::SceneObject> templateHolder_;
    // Shared with the registered scene builders, which build nothing once it is emptied.
    std::shared_ptr<SceneSource> scenes_;
};
