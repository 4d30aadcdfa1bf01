#pragma once
// The game's static helpers: name lookups, template cloning, screen capture, image and XML files,
// text parsers and random numbers. All state is static.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "ui/GameUtilsXml.h"
#include "ui/WJUtils.h"

namespace engine {
class Camera;
class StateAnimator;
}  // namespace engine

class GameUtils {
  public:
    GameUtils() = delete;

    // --- scene lookups (exact, case-sensitive names; inactive objects are found too) ---
    static engine::SceneObject* FindGameObjectByName(const engine::SceneObject* parent,
                                                     std::string_view name) {
        return WJUtils::FindGameObjectByName(parent, name);
    }
    // All direct children of a node before any grandchild; an earlier sibling's subtree first.
    static engine::SceneObject* FindGameObjectByNameInAllChildren(const engine::SceneObject* parent,
                                                                  std::string_view name) {
        return WJUtils::FindGameObjectByNameInAllChildren(parent, name);
    }
    template <class T>
    static T* FindComponentInChildren(const engine::SceneObject* go, std::string_view name) {
        return WJUtils::FindComponent<T>(go, name);
    }
    // The nearest ancestor (not `obj` itself) with that name.
    static engine::SceneObject* FindParentGameObject(const engine::SceneObject* obj, std::string_view name);
    // The nearest ancestor (not `go` itself) that has a T, and that T.
    template <class T>
    static T* FindComponentInParent(const engine::SceneObject* go) {
        for (engine::Transform* t = go != nullptr ? go->transform().parent() : nullptr; t != nullptr;
             t = t->parent()) {
            if (T* found = t->sceneObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // The T on `go`, added first when it has none.
    template <class T>
    static T* GetComponent(engine::SceneObject* go) {
        T* found = go->GetComponent<T>();
        return found != nullptr ? found : go->AddComponent<T>();
    }
    static engine::SceneObject* InstantiatePrefab(std::string_view prefabFullpath) {
        return WJUtils::InstantiatePrefab(prefabFullpath);
    }
    static engine::SceneObject* InstantiatePrefab(std::string_view prefabFullpath,
                                                  engine::SceneObject* parent) {
        return WJUtils::InstantiatePrefab(prefabFullpath, parent);
    }
    static engine::SceneObject* InstantiatePrefab(std::string_view prefabFullpath, engine::Vec3 pos,
                                                  engine::Quat rotation, engine::SceneObject* parent) {
        return WJUtils::InstantiatePrefab(prefabFullpath, pos, rotation, parent);
    }
    static engine::SceneObject* AddChild(engine::SceneObject* parent, engine::SceneObject* child,
                                         bool layerFollowParent) {
        return WJUtils::AddChild(parent, child, layerFollowParent);
    }
    // Destroys every direct child at the end of the frame.
    static void DestroyChildObj(engine::SceneObject* obj);
    // Whether the animator is in the named state on that layer, or fading into or out of it.
    static bool IsPlaying(const engine::StateAnimator* animator, std::string_view name, int layerIndex);

    // --- screen capture (the capture buffers are shared: the next capture overwrites them) ---
    static std::shared_ptr<engine::RenderTarget> s_lastCSRender;
    static std::shared_ptr<engine::Texture> s_lastCSTexture;
    static bool isCapFullScreen;
    static engine::Vec2 capSize;

    static void SetCaptureScreenParm(bool isfullscreen, engine::Vec2 size);
    // Through the main camera; none (logged) without one. A culling mask of -1 keeps the camera's own.
    static std::shared_ptr<engine::Texture> CaptureScreen(bool isTransparent, int cullingMask = -1);
    static std::shared_ptr<engine::Texture> CaptureScreen(engine::Camera& camera, bool isTransparent,
                                                          int cullingMask = -1);
    // A capture with the watermark picture at `texResPath` in its bottom-right corner.
    static std::shared_ptr<engine::Texture> CaptureScreenWithWaterMark3D(std::string_view texResPath,
                                                                         bool isTransparent,
                                                                         int cullingMask = -1);
    static std::shared_ptr<engine::Texture> GetLastScreenshotTexture2D() { return s_lastCSTexture; }
    static void ReleaseLastScreenshot();

    // --- image files (PNG) ---
    static bool SaveTexture(const engine::Texture* texture, const std::string& toFileNameFullPath);
    static std::shared_ptr<engine::Texture> GetTexture(const std::string& toFileNameFullPath);
    static bool RemoveTexture(const std::string& toFileNameFullPath);
    // The same on the persistent data folder's name + ".png".
    static std::shared_ptr<engine::Texture> GetTextureFrom(std::string_view name);
    static bool SaveTextureToPersistent(const engine::Texture* texture, std::string_view name);
    static bool RemoveTextureToPersistent(std::string_view name);
    // A sprite over the whole persistent image, pivot at its centre.
    static std::shared_ptr<engine::Sprite> GetSprite(std::string_view name);

    // --- XML documents in the persistent data folder (filePath + ".xml") ---
    template <xmlrecord::Record T>
    static void SaveToXml(std::string_view filePath, const T* sourceObj) {
        std::string fullPath = PersistentFile(filePath, ".xml");
        engine::Log::Info(fullPath);
        if (sourceObj != nullptr) WriteFile(fullPath, Serializer(*sourceObj));
    }
    // None when the file is missing; a file that is no document of T throws std::runtime_error.
    template <xmlrecord::Record T>
    static std::unique_ptr<T> LoadFromXml(std::string_view filePath) {
        std::optional<std::string> text = ReadFile(PersistentFile(filePath, ".xml"));
        return text ? xmlrecord::Read<T>(*text) : nullptr;
    }
    template <xmlrecord::Record T>
    static std::string Serializer(const T& obj) {
        return xmlrecord::Write(obj);
    }

    // --- names ---
    // Name equality that ignores the clone suffix "(Clone)" on either side.
    static bool Equals(std::string_view str1, std::string_view str2);

    // --- text parsing (a part that is not a number gives 0) ---
    // "(x,y)" with no blank after the comma; (0, 0) when the comma is missing or first.
    static engine::Vec2 ParsePositionString(std::string_view str);
    // "(x, y)", the comma followed by one blank.
    static engine::Vec2 ParseVector2String(std::string_view str);
    // "(x, y, z)", each comma followed by one blank.
    static engine::Vec3 ParseVector3String(std::string_view str);
    // One entry per character, each read as a decimal digit.
    static std::vector<int> GetIntList(std::string_view value);

    // --- random numbers ---
    // Four bytes of the system's cryptographic random source as a signed 32-bit integer.
    static int GetRandomSeed();
    // A freshly seeded generator's integer in [min, max], both ends included.
    static int RandomInt(int min, int max);
    // The engine's random integer in [0, count).
    static int RandomInt(int count);
    // RandomInt(min, max), negated half of the time.
    static int RandomIntOPP(int min, int max);
    static bool Hit();
    // True when `value` is in `set`; otherwise adds it and gives false.
    static bool IsExit(std::unordered_set<int>& set, int value);
    // A value of [min, max] not yet in `set` (emptied first once the whole range was drawn).
    static int RandomIntNotRepeat(int min, int max, std::unordered_set<int>& set);
    // Every value of [min, max] once, in the order drawn.
    static std::vector<int> RandomIntNotRepeat(int min, int max);
    // Distinct values of [0, max), sorted: `count` of them, or max - 1 when count >= max.
    static std::vector<int> GetUniqueRandom(int max, int count);

    template <class T>
    static std::optional<T> RandomList(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[RandomInt(0, static_cast<int>(list.size()) - 1)];
    }
    template <class T>
    static std::optional<T> RandomListNotRepeat(const std::vector<T>& list, std::unordered_set<int>& set) {
        if (list.empty()) return std::nullopt;
        return list[RandomIntNotRepeat(0, static_cast<int>(list.size()) - 1, set)];
    }
    // Shuffles in place; the last two elements are never swapped with each other.
    template <class T>
    static void RandomSort(std::vector<T>& values) {
        for (int index = 0; index < static_cast<int>(values.size()) - 2; ++index) {
            int other = index + 1 + RandomInt(static_cast<int>(values.size()) - index - 1);
            std::swap(values[index], values[other]);
        }
    }

  private:
    static std::string PersistentFile(std::string_view name, std::string_view extension);
    static void WriteFile(const std::string& path, const std::string& text);
    static std::optional<std::string> ReadFile(const std::string& path);
};
