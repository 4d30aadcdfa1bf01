/*
 * Turns load and unload requests into scenes filled by registered builder functions. Requests made
 * inside a frame, and asynchronous ones made at any time, queue in pending_ until ProcessPending;
 * the others go straight to Perform. Both ways end in Load or Unload, which keep loaded_, active_
 * and building_ in step. Scene objects stay in allScenes_ after unloading, so pointers to them
 * remain valid.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {
void LogUnknown(std::string_view name) {
    Log::Error("Scene \"" + std::string(name) + "\" is not registered");
}
}  // namespace

SceneManager::SceneManager() {
    // The kept scene is left out of loaded_, so single loads, scene counts and lookups by name
    // pass it by. The untitled scene gives active_ a valid target before anything is loaded.
    kept_ = &NewScene("KeepAcrossScenes");
    active_ = &NewScene("Untitled");
    loaded_.push_back(active_);
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::current() {
    return *Engine::Current().scenes_;
}

Scene& SceneManager::NewScene(std::string name) {
    allScenes_.push_back(std::unique_ptr<Scene>(new Scene(std::move(name))));
    return *allScenes_.back();
}

// The result points into registry_, so it holds only until the next registration: a new name may
// move the list, and a known name replaces the builder in place.
const SceneManager::Builder* SceneManager::FindBuilder(std::string_view name) const {
    for (const Registration& r : registry_)
        if (r.name == name) return &r.builder;
    return nullptr;
}

void SceneManager::Register(std::string name, Builder builder) {
    SceneManager& self = current();
    for (Registration& r : self.registry_)
        if (r.name == name) {
            r.builder = std::move(builder);
            return;
        }
    self.registry_.push_back({std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) {
    return current().FindBuilder(name) != nullptr;
}

void SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    SceneManager& self = current();
    if (!self.FindBuilder(name)) return LogUnknown(name);
    Engine& engine = Engine::Current();
    Request request{RequestKind::Load, std::string(name), mode, nullptr, engine.clock().frameCount};
    if (engine.inFrame())
        self.pending_.push_back(std::move(request));
    else
        self.Perform(request);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
    SceneManager& self = current();
    if (!self.FindBuilder(name)) {
        LogUnknown(name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // Asynchronous loads are queued even outside a frame; the recorded frame number lets
    // ProcessPending hold them back until a later one.
    self.pending_.push_back(
        {RequestKind::Load, std::string(name), mode, operation, Engine::Current().clock().frameCount});
    return operation;
}

void SceneManager::UnloadScene(std::string_view name) {
    SceneManager& self = current();
    Engine& engine = Engine::Current();
    // The name is not checked until the request is performed, so a scene whose load was queued
    // earlier in the same frame can still be unloaded.
    Request request{RequestKind::Unload, std::string(name), LoadMode::Single, nullptr,
                    engine.clock().frameCount};
    if (engine.inFrame())
        self.pending_.push_back(std::move(request));
    else
        self.Perform(request);
}

Scene& SceneManager::ActiveScene() {
    return *current().active_;
}

void SceneManager::SetActiveScene(Scene& scene) {
    // The kept scene also reports itself as loaded, so it needs its own test.
    if (!scene.IsLoaded() || &scene == current().kept_) {
        Log::Error("Scene \"" + scene.name() + "\" is not loaded and cannot become the active scene");
        return;
    }
    current().active_ = &scene;
}

int SceneManager::SceneCount() {
    return static_cast<int>(current().loaded_.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    const auto& loaded = current().loaded_;
    return index >= 0 && index < static_cast<int>(loaded.size()) ? loaded[index] : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* scene : current().loaded_)
        if (scene->name() == name) return scene;
    return nullptr;
}

void SceneManager::Perform(const Request& request) {
    if (request.kind == RequestKind::Load)
        Load(request.name, request.mode);
    else
        Unload(request.name);
}

void SceneManager::Load(std::string_view name, LoadMode mode) {
    const Builder* found = FindBuilder(name);
    if (!found) return LogUnknown(name);
    const Builder builder = *found;  // the builder may register scenes
    if (mode == LoadMode::Single) {
        for (Scene* old : loaded_) {
            old->DestroyAllObjects();
            old->loaded_ = false;
        }
        loaded_.clear();
    }
    Scene& scene = NewScene(std::string(name));
    loaded_.push_back(&scene);
    // The new scene becomes active before its builder runs, so a builder asking for the active
    // scene gets the one it is filling. An additive load leaves the active scene alone.
    if (mode == LoadMode::Single) active_ = &scene;
    // A builder running outside a frame can load another scene at once; saving the outer scene
    // lets creation return to it when the inner builder ends.
    Scene* outer = building_;
    building_ = &scene;
    builder(scene);
    building_ = outer;
}

void SceneManager::Unload(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Error("Scene \"" + std::string(name) + "\" is not loaded");
        return;
    }
    if (loaded_.size() == 1) {
        Log::Error("Scene \"" + std::string(name) + "\" is the last loaded scene and cannot be unloaded");
        return;
    }
    std::erase(loaded_, scene);
    // The scene leaves the list and gives up the active role before its objects are destroyed, so
    // roots created by their destroy hooks go elsewhere when no builder is running. With A, B and
    // C loaded and B active, unloading B makes A active.
    if (active_ == scene) active_ = loaded_.front();
    scene->DestroyAllObjects();
    scene->loaded_ = false;
}

void SceneManager::ProcessPending() {
    if (pending_.empty()) return;
    const int64_t frame = Engine::Current().clock().frameCount;
    // Requests made while processing (by builders) are handled too; async ones wait for a later frame.
    for (size_t i = 0; i < pending_.size(); ++i) {
        std::shared_ptr<AsyncOperation> operation = pending_[i].operation;
        if (operation) {
            // A load requested in frame 10 is skipped in that frame's step. In frame 11 it goes to
            // 0.9 and, if activation is allowed, is built and set to 1 in the same step. If not,
            // it stays queued and is tried again each time, while requests behind it go ahead.
            if (pending_[i].frame >= frame) continue;
            operation->progress_ = 0.9f;
            if (!operation->allowSceneActivation_) continue;
        }
        pending_[i].handled = true;
        // A copy is needed because the builder may queue more requests and move pending_ while
        // Perform still reads the name.
        const Request request = pending_[i];
        Perform(request);
        if (operation) {
            operation->progress_ = 1;
            operation->done_ = true;
        }
    }
    std::erase_if(pending_, [](const Request& r) { return r.handled; });
}

Scene& SceneManager::CreationScene() {
    return building_ ? *building_ : *active_;
}

std::vector<Scene*> SceneManager::SearchOrder() const {
    std::vector<Scene*> order = loaded_;
    order.push_back(kept_);
    return order;
}

// Walks allScenes_ rather than loaded_, so the kept scene, which was created first, is emptied
// too, and so are scenes added by hooks on the way.
void SceneManager::DestroyEverything() {
    // By index: OnDestroy may load scenes.
    for (size_t i = 0; i < allScenes_.size(); ++i) allScenes_[i]->DestroyAllObjects();
}

}  // namespace engine
