#pragma once
// Assets by path without extension (relative to the resources root): code-registered assets and object
// templates first, then files under the root read by the loader registered for their extension.
// Loaded files are cached, so loading a path again returns the same asset.
//
// Object templates are built once, on first use, under a hidden inactive holder (so they never run a
// hook), and are instantiated by cloning: name + "(Clone)", children, components and active state copied.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

class Resources {
  public:
    using TemplateBuilder = std::function<void(SceneObject& root)>;
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file)>;

    ~Resources();
    Resources(const Resources&) = delete;

    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();

    static void RegisterTemplate(std::string path, TemplateBuilder build);
    // The template itself (built on first use, inactive); nullptr if none is registered.
    static SceneObject* Template(std::string_view path);
    // A clone of the template at `path`, under `parent` or as a root of the active scene; a missing
    // path logs an error and returns nullptr.
    static SceneObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    // A clone of any live object, placed the same way; the clone's local position, rotation and scale
    // are the original's.
    static SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

    template <class T>
    static void RegisterAsset(std::string path, std::shared_ptr<T> asset) {
        RegisterErased(std::move(path), typeid(T), std::move(asset));
    }
    // nullptr when neither a registered asset nor a file with a loader for T exists.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(path, typeid(T)));
    }
    // Drops the cached file assets nothing but the cache holds (and those that only they held); they
    // are read from their files again on next use. Registered assets and templates stay. Returns how
    // many were dropped.
    static size_t UnloadUnusedAssets();
    // Files "<root>/<path><extension>" become assets of type T; extensions are tried in registration order.
    template <class T>
    static void RegisterLoader(std::string extension, Loader<T> load) {
        RegisterLoaderErased(std::move(extension), typeid(T),
                             [load = std::move(load)](const std::filesystem::path& file) {
                                 return std::static_pointer_cast<void>(load(file));
                             });
    }

  private:
    friend class Engine;

    struct Asset {
        std::string path;
        std::type_index type;
        std::shared_ptr<void> asset;
        bool fromFile = false;  // read by a loader, so it can be read again
    };
    struct FileLoader {
        std::string extension;
        std::type_index type;
        Loader<void> load;
    };
    struct TemplateEntry {
        std::string path;
        TemplateBuilder build;
        Ref<SceneObject> built;
    };

    Resources();
    static Resources& current();
    static void RegisterErased(std::string path, std::type_index type, std::shared_ptr<void> asset);
    static std::shared_ptr<void> LoadErased(std::string_view path, std::type_index type);
    static void RegisterLoaderErased(std::string extension, std::type_index type, Loader<void> load);
    static std::unique_ptr<SceneObject> CloneTree(const SceneObject& original, bool isCopyRoot);

    const Asset* FindAsset(std::string_view path, std::type_index type) const;
    SceneObject& TemplateHolder();

    std::filesystem::path root_ = "assets";
    std::vector<Asset> assets_;
    std::vector<FileLoader> loaders_;
    std::vector<TemplateEntry> templates_;
    Scene* hiddenScene_ = nullptr;
};

}  // namespace engine
