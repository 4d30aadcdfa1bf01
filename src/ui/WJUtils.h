#pragma once
// Static helpers of the toolkit: scene lookups, template cloning, colours, geometry, maths and files.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/world/Geometry3D.h"
#include "ui/WJUtilsPlist.h"

namespace engine {
class SkinnedMeshRenderer;
}

class WJUtils {
  public:
    // Ring-list node used while simplifying a polygon.
    struct Vector2Node {
        engine::Vec2 point;
        Vector2Node* next = nullptr;
    };
    // Bit view of a float for the fast square root.
    union FloatIntUnion {
        float f;
        std::int32_t i;
    };

    // --- scene lookups (exact, case-sensitive names; inactive objects are found too) ---
    // The first direct child of `parent` with that name.
    static engine::SceneObject* FindGameObjectByName(const engine::SceneObject* parent,
                                                     std::string_view name);
    // The first descendant with that name: all direct children of a node before any grandchild, and an
    // earlier sibling's subtree before a later sibling's.
    static engine::SceneObject* FindGameObjectByNameInAllChildren(const engine::SceneObject* parent,
                                                                  std::string_view name);
    template <class T>
    static T* FindComponent(const engine::SceneObject* go, std::string_view name) {
        engine::SceneObject* found = FindGameObjectByNameInAllChildren(go, name);
        return found != nullptr ? found->GetComponent<T>() : nullptr;
    }

    // --- object templates ---
    // A clone of the template at the resource path, at the scene root.
    static engine::SceneObject* InstantiatePrefab(std::string_view prefabFullpath);
    // A clone below `parent`, keeping the template's local placement.
    static engine::SceneObject* InstantiatePrefab(std::string_view prefabFullpath,
                                                  engine::SceneObject* parent);
    // A clone below `parent` at a world position and rotation.
    static engine::SceneObject* InstantiatePrefab(std::string_view prefabFullpath, engine::Vec3 pos,
                                                  engine::Quat rotation, engine::SceneObject* parent);
    // Attaches `child` below `parent` with an identity local placement.
    static engine::SceneObject* AddChild(engine::SceneObject* parent, engine::SceneObject* child,
                                         bool layerFollowParent);

    // --- device ---
    // The device model class a platform layer reported; none on desktop.
    static std::optional<std::string> GetDeviceType() { return s_deviceType; }
    static float getIOSDisplayScaleTimes() { return 1.0f; }
    // Haptic taps are not available on desktop.
    static void PlayUIImpactFeedback(int type) {}

    static std::optional<std::string> s_deviceType;

    // --- the shared instance ---
    static WJUtils& SharedInstance();
    static std::unique_ptr<WJUtils> s_instance;

    // --- files ---
    enum class TextEncoding { UTF8, UTF16LE, UTF16BE, Latin1 };
    // The persistent data folder + "/" + folder, created when missing.
    static std::string GetWritableFolderPath(std::string_view folder);
    // The whole text of a file (a byte-order mark decides the encoding, else `encoding`), or of a URL
    // (a path with "://"), waiting for it at most 10 seconds; empty when it cannot be read.
    static std::string ReadFileAllText(const std::string& fullPath,
                                       TextEncoding encoding = TextEncoding::UTF8);
    // The same below the packaged read-only data folder.
    static std::string ReadStreamingAssetsFileAllText(const std::string& path);
    // A packaged property list's root dictionary or root array; none for another root or no file.
    static std::optional<PlistValue> ReadStreamingAssetsPlist(const std::string& path);
    static std::optional<PlistValue> ReadStreamingAssetsPlistArray(const std::string& path);
    // Walks nested dictionaries by the keys in order; none as soon as one is missing.
    static const PlistValue* ReadDictObjectByKeys(const PlistValue& o, const std::vector<std::string>& keys);
    static std::optional<std::string> ReadDictStringByKeys(const PlistValue& o,
                                                           const std::vector<std::string>& keys);
    static std::optional<float> ReadDictFloatByKeys(const PlistValue& o,
                                                    const std::vector<std::string>& keys);
    static std::optional<int> ReadDictIntByKeys(const PlistValue& o, const std::vector<std::string>& keys);

    // The files below rootDir (recursively); without needMeta ".meta" files are left out, with it only
    // the ".meta" companions of folders. Folders ending with an entry of excludeDir are skipped.
    static const std::vector<std::string>& QueryAllFilePaths(const std::string& rootDir, bool needMeta,
                                                             const std::vector<std::string>* excludeDir);
    static void RecursionDirToFilePaths(const std::string& rootDir, bool needMeta,
                                        const std::vector<std::string>* excludeDir);
    static bool IsDirTestPassed(const std::string& dir, const std::vector<std::string>* excludeDir);
    static std::vector<std::string> s_filePaths;

    // MD5 of the text's bytes as 32 upper-case hexadecimal digits.
    static std::string Md5(std::string_view input);

    // --- renderers and layers ---
    // World box around the meshes of the active objects below `go` (none when there is no mesh).
    static std::optional<engine::Bounds> CalcGamaObjectBoundsInWorld(const engine::SceneObject* go);
    // Layer mask with one bit for each named layer ("Default", "UI" or a layer number 0 to 31).
    static uint32_t CalcLayer(const std::vector<std::string>& layers);
    static void SetAllRenderersLayer(engine::SceneObject* go, std::string_view layerName);
    // Every renderer on `go` and below draws with the named shader.
    static void SetShader(engine::SceneObject* go, std::string_view shader);
    // Merges the mesh colliders below `target` into one on `target` (in its local space) and destroys
    // the merged ones. Objects here carry no physics bodies, so `destroyRigidbody` has nothing to remove.
    static void CombineMeshCollidersToTarget(engine::SceneObject* target, bool destroyRigidbody);
    // Moves the first active skinned mesh of a freshly cloned garment beside `newSkinObject` and binds it
    // (and its spring bones) to the namesakes among `targetBones`; a bone without one is dropped.
    // Destroys `newSkinObject` and returns the skin; none, with an error, when there is no skinned mesh.
    static engine::SkinnedMeshRenderer* Skin2Skeleton(
        engine::SceneObject* newSkinObject, const std::vector<engine::Ref<engine::Transform>>& targetBones);

    // --- colours ---
    // Fully saturated, full-brightness colour on the hue circle; a negative hue is mirrored.
    static engine::Color Hue2RGB(int hue, float alpha);
    static float RGB2Hue(engine::Color color);

    // --- native text buffers ---
    // A zero-terminated copy owned by the caller, freed with ReleaseAnsi; nullptr for nullptr.
    static char* CreateAnsi(const char* str);
    static void ReleaseAnsi(char* ptr);
    static std::string AnsiToStr(const char* ptr);
    // path + `no` zero-padded to at least `minDigits` digits + suffix.
    static std::string CreateFileName(std::string_view path, int no, std::string_view suffix, int minDigits);

    // --- geometry (2D) ---
    // Closest point of the segment to `point` and its distance; true when the perpendicular's foot lies
    // inside the segment.
    static bool ClosestPointOnLine(engine::Vec2 linePt1, engine::Vec2 linePt2, engine::Vec2 point,
                                   engine::Vec2& retPoint, float& d);
    static bool IsPointInPoly(engine::Vec2 testPoint, const std::vector<engine::Vec2>& poly);
    // Cross product of (end - start) and (p - start): zero on the line, its sign tells the side.
    static float IsPointOnLine(engine::Vec2 p, engine::Vec2 start, engine::Vec2 end);
    // Intersection of the lines p1p2 and p3p4; none for parallel lines.
    static std::optional<engine::Vec2> CalcLineIntersection(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3,
                                                            engine::Vec2 p4);
    // Drops every vertex whose triangle with its neighbours has a doubled area below `optimization`;
    // false (and `outpoints` empty) when nothing is left.
    static bool OptimizePolygon(const std::vector<engine::Vec2>& inpoints,
                                std::vector<engine::Vec2>& outpoints, float optimization);
    // Angle in degrees (0..180), negated unless the z of from x to is positive.
    static float CalcIncludedAngle(engine::Vec2 from, engine::Vec2 to);
    static float CalcIncludedAngle(engine::Vec3 from, engine::Vec3 to);

    // --- maths ---
    // Clamps to [min, max], letting a value beyond the range overshoot softly by up to
    // |max - min| * |bufferFactor|.
    static float Clamp(float value, float min, float max, float bufferFactor, float damping);
    static float HighPerformanceSin(int angle);
    static float HighPerformanceCos(int angle);
    static float Sqrt(float number);

    // Sine of each whole degree, rounded to five decimals.
    static const std::array<float, 360> s_sin_values;
};
