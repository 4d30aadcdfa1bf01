#pragma once
// Scenes registered by name with a builder function, loaded single or additive.
//
// LoadScene is synchronous: called inside a frame it takes effect at the pending-scene-loads step of
// that frame, called outside a frame it takes effect at once. LoadSceneAsync completes at the
// pending-scene-loads step of a later frame, once scene activation is allowed. UnloadScene follows the
// same timing as LoadScene. A single load destroys every object of the loaded scenes except those kept
// across scenes. Objects created while a builder runs go into the scene being built.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

enum class LoadMode { Single, Additive };

// Progress of an asynchronous scene load; awaitable from a Routine (`co_await operation`).
class AsyncOperation {
  public:
    bool isDone() const { return done_; }
    // 0 when requested, 0.9 once loaded but waiting for activation, 1 when done.
    float progress() const { return progress_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

  private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0;
    bool allowSceneActivation_ = true;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    ~SceneManager();
    SceneManager(const SceneManager&) = delete;

    // Registering a name again replaces its builder.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    // An unknown name logs an error and loads nothing (the async form then returns nullptr).
    static void LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadMode mode = LoadMode::Single);
    // The last loaded scene cannot be unloaded (logged).
    static void UnloadScene(std::string_view name);

    static Scene& ActiveScene();
    static void SetActiveScene(Scene& scene);
    static int SceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);

  private:
    friend class Engine;
    friend class SceneObject;
    friend class Resources;

    enum class RequestKind { Load, Unload };
    struct Request {
        RequestKind kind;
        std::string name;
        LoadMode mode;
        std::shared_ptr<AsyncOperation> operation;  // for async loads
        int64_t frame;                              // frame in which it was requested
        bool handled = false;
    };
    struct Registration {
        std::string name;
        Builder builder;
    };

    SceneManager();
    static SceneManager& current();

    const Builder* FindBuilder(std::string_view name) const;
    Scene& NewScene(std::string name);
    void Perform(const Request& request);
    void Load(std::string_view name, LoadMode mode);
    void Unload(std::string_view name);
    void ProcessPending();  // the pending-scene-loads step of a frame
    bool HasPending() const { return !pending_.empty(); }
    void DestroyEverything();
    // Where SceneObject::Create puts a new root.
    Scene& CreationScene();
    // Loaded scenes in order, then the scene of objects kept across scenes.
    std::vector<Scene*> SearchOrder() const;
    Scene& keptScene() { return *kept_; }

    std::vector<Registration> registry_;
    std::vector<std::unique_ptr<Scene>> allScenes_;  // loaded and unloaded; pointers stay valid
    std::vector<Scene*> loaded_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    Scene* kept_ = nullptr;
    std::vector<Request> pending_;
};

using Scenes = SceneManager;

}  // namespace engine
