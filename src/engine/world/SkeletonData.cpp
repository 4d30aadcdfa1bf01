/*
 * Turns skeleton JSON into a SkeletonData whose parts refer to each other by index instead of by
 * name. Load reads the text and the atlas it names, then hands both to Parse, which builds bones,
 * then slots, then animations; that order matters because each step looks names up in what is
 * already stored. Helpers signal bad data by throwing, and Parse turns this into a logged error
 * and nullptr, so a half-built skeleton never reaches the caller.
 */
#include "engine/world/SkeletonData.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Element 0 of each key is its time; `read` takes the value from the rest, so [0.5, 90] becomes
// time 0.5 with value 90. A key that is too short throws through at(). Keys stay in file order,
// unsorted.
template <class T, class Read>
std::vector<SkeletonAnimationData::Key<T>> ReadKeys(const Json& keys, Read read) {
    std::vector<SkeletonAnimationData::Key<T>> out;
    for (const Json& key : keys) out.push_back({key.at(0).get<float>(), read(key)});
    return out;
}

// Takes the last key as the latest, which holds only when the keys are listed in ascending time.
// An empty timeline counts as 0.
template <class Keys>
float LastTime(const Keys& keys) {
    return keys.empty() ? 0 : keys.back().time;
}

SkeletonAnimationData ReadAnimation(const SkeletonData& skeleton, const std::string& name, const Json& body) {
    SkeletonAnimationData animation;
    animation.name = name;
    // Kept in a named variable because items() only refers to the object it walks; a temporary
    // from value() could be gone before the loop runs.
    const Json boneTimelines = body.value("bones", Json::object());
    for (const auto& [boneName, timelines] : boneTimelines.items()) {
        SkeletonAnimationData::BoneTimeline t;
        t.bone = skeleton.FindBone(boneName);
        if (t.bone < 0) throw std::runtime_error("unknown bone " + boneName);
        if (timelines.contains("rotate"))
            t.rotate =
                ReadKeys<float>(timelines["rotate"], [](const Json& k) { return k.at(1).get<float>(); });
        auto vec = [](const Json& k) { return Vec2{k.at(1).get<float>(), k.at(2).get<float>()}; };
        if (timelines.contains("translate")) t.translate = ReadKeys<Vec2>(timelines["translate"], vec);
        if (timelines.contains("scale")) t.scale = ReadKeys<Vec2>(timelines["scale"], vec);
        // The duration is the latest last key over all timelines: rotate ending at 0.5 and scale
        // at 0.8 give 0.8, and a later bone or slot can only raise it.
        animation.duration =
            std::max({animation.duration, LastTime(t.rotate), LastTime(t.translate), LastTime(t.scale)});
        animation.bones.push_back(std::move(t));
    }
    const Json slotTimelines = body.value("slots", Json::object());
    for (const auto& [slotName, timelines] : slotTimelines.items()) {
        SkeletonAnimationData::SlotTimeline t;
        t.slot = skeleton.FindSlot(slotName);
        if (t.slot < 0) throw std::runtime_error("unknown slot " + slotName);
        // Unlike the three optional bone timelines, "attachment" must be present, or at() throws.
        // A null value becomes the empty name, which hides the slot from that time on.
        t.attachment = ReadKeys<std::string>(timelines.at("attachment"), [](const Json& k) {
            return k.at(1).is_null() ? std::string() : k.at(1).get<std::string>();
        });
        animation.duration = std::max(animation.duration, LastTime(t.attachment));
        animation.slots.push_back(std::move(t));
    }
    return animation;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view json, std::shared_ptr<SpriteAtlas> atlas) {
    // With exceptions turned off, malformed text yields a discarded value, tested below, instead
    // of a throw.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        Log::Error("Skeleton: not JSON");
        return nullptr;
    }
    auto skeleton = std::make_shared<SkeletonData>();
    skeleton->atlas = std::move(atlas);
    try {
        for (const Json& b : root.at("bones")) {
            SkeletonBone bone;
            bone.name = b.at("name").get<std::string>();
            if (b.contains("parent")) {
                // Searches only the bones stored so far, and this one is not yet among them, so a
                // bone cannot be its own parent. Each parent index is therefore smaller than its
                // child's, which also rules out cycles.
                bone.parent = skeleton->FindBone(b["parent"].get<std::string>());
                if (bone.parent < 0) throw std::runtime_error("parent must come first: " + bone.name);
            }
            bone.position = {b.value("x", 0.0f), b.value("y", 0.0f)};
            bone.rotation = b.value("rotation", 0.0f);
            bone.scale = {b.value("scaleX", 1.0f), b.value("scaleY", 1.0f)};
            skeleton->bones.push_back(std::move(bone));
        }
        // Slots and animations may be missing, while "bones" is required. Slots keep their file
        // order.
        for (const Json& s : root.value("slots", Json::array())) {
            int bone = skeleton->FindBone(s.at("bone").get<std::string>());
            if (bone < 0) throw std::runtime_error("unknown bone of slot " + s.at("name").get<std::string>());
            skeleton->slots.push_back(
                {s.at("name").get<std::string>(), bone, s.value("attachment", std::string())});
        }
        const Json animations = root.value("animations", Json::object());
        // The JSON library keeps object keys sorted, so animations are stored by name, not in file
        // order.
        for (const auto& [name, body] : animations.items()) {
            skeleton->animations.push_back(ReadAnimation(*skeleton, name, body));
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Skeleton: ") + e.what());
        return nullptr;
    }
    return skeleton;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        Log::Error("Skeleton: cannot open " + path);
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    // Parsed here only to find the atlas name. Broken text is left for Parse to report, so the
    // error is logged once.
    Json root = Json::parse(text.str(), nullptr, false);
    std::shared_ptr<SpriteAtlas> atlas;
    if (!root.is_discarded() && root.contains("atlas")) {
        // The name is relative to the skeleton file's folder: "ui/a.skel" naming "b.atlas" loads
        // "ui/b.atlas".
        atlas = SpriteAtlas::Load(
            (std::filesystem::path(path).parent_path() / root["atlas"].get<std::string>()).string());
    }
    return Parse(text.str(), std::move(atlas));
}

// The pointer refers into `animations`, so it is valid only while that vector is neither changed
// nor destroyed.
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// Returns the index of the first match, so with duplicate names the earlier bone wins; -1 means
// none.
int SkeletonData::FindBone(std::string_view name) const {
    for (int i = 0; i < static_cast<int>(bones.size()); ++i)
        if (bones[i].name == name) return i;
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (slots[i].name == name) return i;
    return -1;
}

}  // namespace engine
