#pragma once
// A loaded scene: a name and its root objects in order. Scene pointers stay valid for the engine's
// life; an unloaded scene is empty and reports IsLoaded() false.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
  public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    SceneObject* GetRoot(int index) const;
    std::vector<SceneObject*> GetRootObjects() const;

  private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;
    friend class Resources;

    explicit Scene(std::string name);
    // Destroys every root now (children and components go with them).
    void DestroyAllObjects();

    std::string name_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
