#pragma once
// A 2D skeleton: bones in a tree, slots that show a sprite on a bone, and named animations that key
// bone rotation, translation and scale and slot pictures over time.
//
// File (JSON, ".skel"): {"atlas": "Loading.atlas",
//   "bones": [{"name": "root"}, {"name": "logo", "parent": "root", "x": 0, "y": 40, "rotation": 0,
//              "scaleX": 1, "scaleY": 1}],
//   "slots": [{"name": "logo", "bone": "logo", "attachment": "logo"}],
//   "animations": {"aniIn": {"bones": {"logo": {"rotate": [[0, 0], [0.5, 90]],
//                                                 "translate": [[0, 0, 0], [0.5, 0, 100]],
//                                                 "scale": [[0, 1, 1]]}},
//                            "slots": {"logo": {"attachment": [[0, "logo"], [0.3, null]]}}}}}
// Coordinates are pixels with y up; rotations in degrees, counter-clockwise. Keyed rotation and
// translation add to the bone's own pose, keyed scale multiplies it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

struct SkeletonBone {
    std::string name;
    int parent = -1;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

struct SkeletonSlot {
    std::string name;
    int bone = 0;
    std::string attachment;  // sprite name; empty shows nothing
};

struct SkeletonAnimationData {
    template <class T>
    struct Key {
        float time;
        T value;
    };
    struct BoneTimeline {
        int bone;
        std::vector<Key<float>> rotate;
        std::vector<Key<Vec2>> translate;
        std::vector<Key<Vec2>> scale;
    };
    struct SlotTimeline {
        int slot;
        std::vector<Key<std::string>> attachment;
    };
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

class SkeletonData {
  public:
    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSlot> slots;
    std::vector<SkeletonAnimationData> animations;
    std::shared_ptr<SpriteAtlas> atlas;

    // nullptr (logged) on malformed data; `atlas` supplies the attachments.
    static std::shared_ptr<SkeletonData> Parse(std::string_view json, std::shared_ptr<SpriteAtlas> atlas);
    // Reads the file and the atlas it names next to it.
    static std::shared_ptr<SkeletonData> Load(const std::string& path);

    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
};

}  // namespace engine
