/*
 * Turns the entries of an open archive into engine objects: text, atlases, object templates and
 * scene builders. Text and JSON descriptions are read through ReadText, which fails once Unload
 * has dropped the archive, so later loads return nothing. Templates are built once and kept under
 * a hidden holder, while texts and atlases are made anew on each call. Scene descriptions are
 * parsed at registration and built when the scene manager calls the registered function.
 */
#include "bundles/AssetBundle.h"

#include <map>
#include <nlohmann/json.hpp>

#include "bundles/ObjectDescription.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/TextAsset.h"
#include "engine/data/Settings.h"
#include "engine/render/Png.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

struct AssetBundle::SceneSource {
    std::map<std::string, nlohmann::json> objectsByScene;
};

namespace {

constexpr const char* kDescriptionExtension = ".json";

}  // namespace

AssetBundle::AssetBundle(std::unique_ptr<BundleArchive> archive)
    : archive_(std::move(archive)), scenes_(std::make_shared<SceneSource>()) {}

AssetBundle::~AssetBundle() {
    Unload();
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::unique_ptr<BundleArchive> archive =
        BundleArchive::Open(path, engine::Settings::Current().BundleEntryCap());
    if (!archive) return nullptr;
    return std::unique_ptr<AssetBundle>(new AssetBundle(std::move(archive)));
}

bool AssetBundle::ReadText(const std::string& path, std::string& out) const {
    // The empty path is refused here, so LoadText can pass on the result of a stem search without
    // testing it.
    return archive_ && !path.empty() && archive_->Read(path, out);
}

std::shared_ptr<engine::TextAsset> AssetBundle::LoadText(const std::string& name) const {
    std::string text;
    if (!archive_ || !ReadText(archive_->FindByStem(name), text)) return nullptr;
    return std::make_shared<engine::TextAsset>(name, std::move(text));
}

std::shared_ptr<engine::SpriteAtlas> AssetBundle::LoadAtlas(const std::string& name) const {
    std::string table;
    if (!ReadText(name + kDescriptionExtension, table)) return nullptr;
    // With exceptions off, malformed JSON gives a discarded value, which is not an object and so
    // fails the next test.
    nlohmann::json parsed = nlohmann::json::parse(table, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("texture") || !parsed["texture"].is_string()) {
        engine::Log::Error("sprite table " + name + " names no texture");
        return nullptr;
    }
    Bytes png;
    // The archive needs no test here: ReadText has succeeded above, which it does only with an
    // archive open.
    if (!archive_->Read(parsed["texture"].get<std::string>(), png)) return nullptr;
    std::optional<engine::Image> image = engine::DecodePng(png);
    if (!image) return nullptr;
    return engine::SpriteAtlas::FromTable(name, std::make_shared<engine::Texture>(std::move(*image), name),
                                          table);
}

engine::SceneObject* AssetBundle::TemplateHolder() {
    if (!templateHolder_) {
        engine::SceneObject* holder = engine::SceneObject::Create("_Bundle_Templates_");
        // Deactivated before a template is built under it, so that the templates start out
        // inactive too.
        holder->SetActive(false);
        holder->KeepAcrossScenes();
        templateHolder_ = holder;
    }
    return templateHolder_.get();
}

engine::SceneObject* AssetBundle::LoadTemplate(const std::string& name) {
    if (templateHolder_) {
        // Finding the template by name is the cache: a second request returns the same object
        // without reading the archive.
        if (engine::Transform* built = templateHolder_->transform().Find(name)) return &built->sceneObject();
    }
    std::string text;
    if (!ReadText(name + kDescriptionExtension, text)) return nullptr;
    nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
    engine::SceneObject* object = ObjectDescription::Build(description, &TemplateHolder()->transform());
    if (object) object->SetName(name);  // found by the name it was requested under
    return object;
}

std::vector<std::string> AssetBundle::RegisterScenes() {
    std::vector<std::string> names;
    if (!archive_) return names;
    for (const std::string& path : archive_->Paths()) {
        // Takes top-level descriptions only: "Cave.json" is a scene, "parts/Cave.json" is not.
        if (!path.ends_with(kDescriptionExtension) || path.find('/') != std::string::npos) continue;
        std::string text;
        nlohmann::json scene =
            ReadText(path, text) ? nlohmann::json::parse(text, nullptr, false) : nlohmann::json();
        if (!scene.is_object() || !scene.contains("objects")) {
            engine::Log::Error("scene description " + path + " holds no \"objects\"");
            continue;
        }
        // Cuts off the extension: "Cave.json" has 9 characters, less 5 leaves "Cave".
        std::string name = path.substr(0, path.size() - std::string_view(kDescriptionExtension).size());
        scenes_->objectsByScene[name] = scene["objects"];
        // The registered function may outlive the bundle. A weak pointer lets it notice that
        // without keeping the descriptions in memory.
        std::weak_ptr<SceneSource> source = scenes_;
        engine::SceneManager::Register(name, [source, name](engine::Scene&) {
            std::shared_ptr<SceneSource> alive = source.lock();
            // Two cases end here: the bundle was destroyed and the pointer has expired, or it was
            // unloaded but still exists and its map is empty.
            if (!alive || !alive->objectsByScene.contains(name)) {
                engine::Log::Error("scene " + name + " belongs to an unloaded bundle");
                return;
            }
            ObjectDescription::BuildAll(alive->objectsByScene[name]);
        });
        names.push_back(name);
    }
    return names;
}

// May run twice, as the destructor calls it again after an explicit call: by then the holder is
// reset, the map empty and the archive null.
void AssetBundle::Unload() {
    if (templateHolder_) engine::Object::DestroyNow(templateHolder_.get());
    templateHolder_.Reset();
    scenes_->objectsByScene.clear();
    archive_.reset();
}
