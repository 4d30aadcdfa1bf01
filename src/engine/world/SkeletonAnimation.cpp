/*
 * Plays queued animations per track and turns the current ones into bone matrices and slot
 * attachments. Advance moves each track's clock, fires listeners and steps the queue, then Pose
 * rebuilds the whole result from the setup pose. BoneWorld, SlotAttachment and Draw read what the
 * last Pose stored, so clearing or queueing shows only after the next one. Listeners may alter
 * tracks while they run, so entries leave the queue before their end listeners are called.
 */
#include "engine/world/SkeletonAnimation.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

namespace {

// Keys must be in ascending time. Times outside their range hold the first or last value; between
// keys at 0 and 2, t = 0.5 mixes with factor 0.25.
template <class T, class Mix>
T KeyedValue(const std::vector<SkeletonAnimationData::Key<T>>& keys, float t, T fallback, Mix mix) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            return mix(keys[i - 1].value, keys[i].value, span > 0 ? (t - keys[i - 1].time) / span : 1);
        }
    }
    return keys.back().value;
}

// The last key at or before t holds until the next one. Null means no key has been reached yet,
// and Pose then leaves the slot as it was.
const std::string* KeyedName(const std::vector<SkeletonAnimationData::Key<std::string>>& keys, float t) {
    const std::string* name = nullptr;
    for (const auto& key : keys) {
        if (key.time > t) break;
        name = &key.value;
    }
    return name;
}

void Notify(std::vector<std::function<void(TrackEntry&)>> listeners, TrackEntry& entry) {
    for (auto& listener : listeners) listener(entry);  // a copy: listeners may change the track
}

}  // namespace

// The copy shares the skeleton but starts with no tracks, listeners or pose.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Cloneable(other), skeletonData(other.skeletonData), timeScale(other.timeScale) {}

std::unique_ptr<TrackEntry> SkeletonAnimation::MakeEntry(std::string_view animation, bool loop) {
    const SkeletonAnimationData* data = skeletonData ? skeletonData->FindAnimation(animation) : nullptr;
    if (!data) {
        Log::Warning("SkeletonAnimation: no animation " + std::string(animation));
        return nullptr;
    }
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = std::string(animation);
    entry->loop = loop;
    // Points into skeletonData's animations, so that object must stay alive and its animation list
    // unchanged while the entry plays.
    entry->data_ = data;
    entry->duration_ = data->duration;
    return entry;
}

SkeletonAnimation::Track& SkeletonAnimation::TrackAt(int track) {
    // Tracks skipped over are created empty: asking for 3 first makes 0 to 3. Callers reject
    // negative numbers beforehand.
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
    return tracks_[track];
}

TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view animation, bool loop) {
    auto entry = MakeEntry(animation, loop);
    // Checked before ClearTrack, so an unknown name leaves the current animation playing.
    if (!entry || track < 0) return nullptr;
    ClearTrack(track);
    TrackEntry* added = entry.get();
    TrackAt(track).entries.push_back(std::move(entry));
    // Shows the new animation's first frame without waiting for the next Advance.
    Pose();
    return added;
}

TrackEntry* SkeletonAnimation::AddAnimation(int track, std::string_view animation, bool loop, float delay) {
    auto entry = MakeEntry(animation, loop);
    if (!entry || track < 0) return nullptr;
    // Read only while the entry is second in line, so it has no effect on an empty track.
    entry->delay = delay;
    TrackEntry* added = entry.get();
    TrackAt(track).entries.push_back(std::move(entry));
    return added;
}

TrackEntry* SkeletonAnimation::GetCurrent(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || tracks_[track].entries.empty())
        return nullptr;
    return tracks_[track].entries.front().get();
}

void SkeletonAnimation::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    // Emptied before notifying, so listeners see a free track while the local deque keeps the
    // entry alive. Queued entries that never played are dropped without a call.
    auto entries = std::move(tracks_[track].entries);
    tracks_[track].entries.clear();
    if (!entries.empty()) Notify(entries.front()->end, *entries.front());
}

void SkeletonAnimation::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

void SkeletonAnimation::Update() {
    Advance(Time::deltaTime());
}

void SkeletonAnimation::Advance(float dt) {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) AdvanceTrack(i, dt * timeScale);
    Pose();
}

void SkeletonAnimation::AdvanceTrack(int index, float dt) {
    if (tracks_[index].entries.empty()) return;
    TrackEntry* entry = tracks_[index].entries.front().get();
    entry->time += dt * entry->timeScale;
    float duration = entry->duration_;
    // Completions due by now: 2.5 seconds of a 1-second loop gives 2. A zero-length animation
    // completes once, which also avoids dividing by zero.
    int reached = duration > 0 ? static_cast<int>(std::floor(entry->time / duration)) : 1;
    if (!entry->loop) reached = std::min(reached, 1);
    while (entry->completions_ < reached) {
        ++entry->completions_;
        Notify(entry->complete, *entry);
        if (tracks_[index].entries.empty() || tracks_[index].entries.front().get() != entry)
            return;  // replaced
    }
    auto& entries = tracks_[index].entries;
    if (entries.size() < 2 || entry->completions_ == 0) return;
    TrackEntry& next = *entries[1];
    // With time 2.5, two completions, duration 1 and delay 0.2, overtime is 0.5 and the next entry
    // starts at 0.3, so a long frame loses no time.
    float overtime = entry->time - entry->completions_ * duration;  // time past the completion
    if (overtime < next.delay) return;
    next.time = overtime - next.delay;
    auto finished = std::move(entries.front());
    entries.pop_front();
    Notify(finished->end, *finished);
}

void SkeletonAnimation::Pose() {
    if (!skeletonData) return;
    const SkeletonData& data = *skeletonData;
    // Starting from a fresh copy of the setup pose stops offsets from adding up frame after frame.
    std::vector<SkeletonBone> bones = data.bones;
    attachments_.resize(data.slots.size());
    for (size_t i = 0; i < data.slots.size(); ++i) attachments_[i] = data.slots[i].attachment;
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    auto lerp2 = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
    for (const Track& track : tracks_) {
        if (track.entries.empty()) continue;
        const TrackEntry& entry = *track.entries.front();
        // Loops wrap, so 2.5 seconds of a 1-second animation becomes 0.5; others hold their last
        // frame.
        float t = entry.loop && entry.duration_ > 0 ? std::fmod(entry.time, entry.duration_)
                                                    : std::min(entry.time, entry.duration_);
        for (const auto& timeline : entry.data_->bones) {
            const SkeletonBone& setup = data.bones[timeline.bone];
            SkeletonBone& bone = bones[timeline.bone];
            // Offsets apply to the setup pose, not to lower tracks: a bone with only rotation keys
            // here also gets its setup position and scale back.
            bone.rotation = setup.rotation + KeyedValue(timeline.rotate, t, 0.0f, lerp);
            bone.position = setup.position + KeyedValue(timeline.translate, t, Vec2{}, lerp2);
            Vec2 s = KeyedValue(timeline.scale, t, Vec2{1, 1}, lerp2);
            bone.scale = {setup.scale.x * s.x, setup.scale.y * s.y};
        }
        for (const auto& timeline : entry.data_->slots) {
            if (const std::string* name = KeyedName(timeline.attachment, t))
                attachments_[timeline.slot] = *name;
        }
    }
    world_.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const SkeletonBone& b = bones[i];
        // y up: a counter-clockwise turn is the plain rotation matrix.
        float r = b.rotation * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        Affine2D local{c * b.scale.x, s * b.scale.x, -s * b.scale.y,
                       c * b.scale.y, b.position.x,  b.position.y};
        // Needs the parent's matrix already computed, so parents must precede children in bones,
        // as Parse enforces.
        world_[i] = b.parent >= 0 ? world_[b.parent] * local : local;
    }
}

Affine2D SkeletonAnimation::BoneWorld(int bone) const {
    return bone >= 0 && bone < static_cast<int>(world_.size()) ? world_[bone] : Affine2D{};
}

const std::string& SkeletonAnimation::SlotAttachment(int slot) const {
    static const std::string kNone;
    return slot >= 0 && slot < static_cast<int>(attachments_.size()) ? attachments_[slot] : kNone;
}

void SkeletonAnimation::Draw(Draw2D& draw, const Affine2D& skeletonToPixels, Color tint) const {
    if (!skeletonData || !skeletonData->atlas) return;
    for (size_t i = 0; i < skeletonData->slots.size() && i < attachments_.size(); ++i) {
        if (attachments_[i].empty()) continue;
        auto sprite = skeletonData->atlas->GetSprite(attachments_[i]);
        if (!sprite) continue;
        // The pivot is a fraction measured from the bottom-left. For size 40x20 and pivot (0.5,
        // 0.25), the sprite's top-left lands at (-20, 15) and pixel (20, 15) at the bone's origin.
        Vec2 size = sprite->Size(), pivot = sprite->Pivot();
        // Sprite pixels (y down from its top-left) to bone space (y up, origin at the pivot).
        Affine2D spriteToBone{1, 0, 0, -1, -pivot.x * size.x, (1 - pivot.y) * size.y};
        draw.DrawSpriteTransformed(
            *sprite, size, skeletonToPixels * BoneWorld(skeletonData->slots[i].bone) * spriteToBone, tint);
    }
}

}  // namespace engine
