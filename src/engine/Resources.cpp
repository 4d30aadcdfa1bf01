/*
 * Serves two kinds of content by path: object templates and typed assets. A template is built on
 * first use under an inactive holder in a hidden scene, and Instantiate clones its tree and hands
 * the copy to a scene. Assets are kept by path and type; LoadErased looks there first and then
 * tries the file loaders under root_. The static entry points work on the Resources of the current
 * engine, so they need a living one.
 */
#include "engine/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/TextAsset.h"

namespace engine {

namespace {

// Binary mode keeps the bytes as they are in the file. Gives nullptr when the file cannot be
// opened.
std::shared_ptr<TextAsset> ReadTextAsset(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream content;
    content << in.rdbuf();
    return std::make_shared<TextAsset>(file.stem().string(), content.str());
}

// "ui/menu" gives "menu"; a path without a slash comes back whole.
std::string LastSegment(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

Resources::Resources() {
    for (const char* extension : {".txt", ".xml", ".json"})
        loaders_.push_back({extension, typeid(TextAsset), [](const std::filesystem::path& file) {
                                return std::static_pointer_cast<void>(ReadTextAsset(file));
                            }});
}

Resources::~Resources() = default;

Resources& Resources::current() {
    return *Engine::Current().resources_;
}

// Assets already loaded stay cached, so a new root affects only paths not loaded yet.
void Resources::SetRoot(std::filesystem::path root) {
    current().root_ = std::move(root);
}

const std::filesystem::path& Resources::root() {
    return current().root_;
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder build) {
    Resources& self = current();
    for (TemplateEntry& entry : self.templates_)
        if (entry.path == path) {
            // The old template goes at once, and the emptied handle makes the next Template call
            // run the new builder.
            if (SceneObject* old = entry.built.get()) Object::DestroyNow(old);
            entry.build = std::move(build);
            entry.built.Reset();
            return;
        }
    self.templates_.push_back({std::move(path), std::move(build), {}});
}

SceneObject& Resources::TemplateHolder() {
    if (!hiddenScene_) hiddenScene_ = &SceneManager::current().NewScene("Templates");
    if (hiddenScene_->roots_.empty()) {
        auto holder = SceneObject::MakeDetached("Templates");
        holder->activeSelf_ = false;  // keeps every template inactive in the hierarchy
        SceneObject::Adopt(std::move(holder), nullptr, *hiddenScene_);
    }
    return *hiddenScene_->roots_.front();
}

SceneObject* Resources::Template(std::string_view path) {
    Resources& self = current();
    for (TemplateEntry& entry : self.templates_) {
        if (entry.path != path) continue;
        if (!entry.built) {
            // Under the inactive holder, components the builder adds do not awake.
            SceneObject* root = SceneObject::Create(LastSegment(path), &self.TemplateHolder().transform());
            // Stored before building, so a builder that asks for its own path gets the unfinished
            // object instead of starting another build.
            entry.built = root;
            entry.build(*root);
        }
        return entry.built.get();
    }
    return nullptr;
}

SceneObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    const SceneObject* original = Template(path);
    if (!original) {
        Log::Error("No object template at \"" + std::string(path) + "\"");
        return nullptr;
    }
    return Instantiate(*original, parent);
}

SceneObject* Resources::Instantiate(const SceneObject& original, Transform* parent) {
    Scene& scene = parent ? *parent->sceneObject().scene() : SceneManager::current().CreationScene();
    return SceneObject::Adopt(CloneTree(original, true), parent, scene);
}

std::unique_ptr<SceneObject> Resources::CloneTree(const SceneObject& original, bool isCopyRoot) {
    auto copy = SceneObject::MakeDetached(isCopyRoot ? original.name() + "(Clone)" : original.name());
    copy->activeSelf_ = original.activeSelf_;
    copy->layer_ = original.layer_;
    const Transform& from = original.transform_;
    copy->transform_.SetLocalPosition(from.localPosition());
    copy->transform_.SetLocalRotation(from.localRotation());
    copy->transform_.SetLocalScale(from.localScale());
    // A component whose Clone returns nullptr is left out of the copy.
    for (const auto& component : original.components_)
        if (auto cloned = component->Clone()) copy->AttachComponent(std::move(cloned));
    for (const auto& child : from.children_) {
        auto clonedChild = CloneTree(*child, false);
        // The parent address stays good when the copy is returned, because moving a unique_ptr
        // does not move the object it owns.
        clonedChild->transform_.parent_ = &copy->transform_;
        copy->transform_.children_.push_back(std::move(clonedChild));
    }
    return copy;
}

// Type is part of the key, so one path can hold assets of different types.
const Resources::Asset* Resources::FindAsset(std::string_view path, std::type_index type) const {
    for (const Asset& a : assets_)
        if (a.type == type && a.path == path) return &a;
    return nullptr;
}

void Resources::RegisterErased(std::string path, std::type_index type, std::shared_ptr<void> asset) {
    Resources& self = current();
    for (Asset& a : self.assets_)
        if (a.type == type && a.path == path) {
            a.asset = std::move(asset);
            return;
        }
    self.assets_.push_back({std::move(path), type, std::move(asset)});
}

std::shared_ptr<void> Resources::LoadErased(std::string_view path, std::type_index type) {
    Resources& self = current();
    if (const Asset* known = self.FindAsset(path, type)) return known->asset;
    // For a text asset at "text/intro" this tries intro.txt, then intro.xml, then intro.json, in
    // the order the loaders were registered. A loader that returns nullptr lets the next one try,
    // and a miss is not remembered.
    for (const FileLoader& loader : self.loaders_) {
        if (loader.type != type) continue;
        const std::filesystem::path file = self.root_ / (std::string(path) + loader.extension);
        std::error_code error;
        // With the error code, a file system failure counts as no file instead of throwing.
        if (!std::filesystem::is_regular_file(file, error)) continue;
        if (std::shared_ptr<void> asset = loader.load(file)) {
            self.assets_.push_back({std::string(path), type, asset, true});
            return asset;
        }
    }
    return nullptr;
}

void Resources::RegisterLoaderErased(std::string extension, std::type_index type, Loader<void> load) {
    current().loaders_.push_back({std::move(extension), type, std::move(load)});
}

size_t Resources::UnloadUnusedAssets() {
    std::vector<Asset>& assets = current().assets_;
    const size_t before = assets.size();
    // Dropping an asset may leave one it held unused, so repeat until nothing more goes.
    for (size_t count = 0; count != assets.size();) {
        count = assets.size();
        // A count of 1 means only this list holds the asset. If A holds B, B may show 2 until A is
        // erased, and the next pass takes it.
        std::erase_if(assets, [](const Asset& a) { return a.fromFile && a.asset.use_count() == 1; });
    }
    return before - assets.size();
}

}  // namespace engine
