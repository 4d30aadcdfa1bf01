#pragma once
// Plays skeleton animations on numbered tracks: set one now, queue others after it, hear when each
// completes; higher tracks override lower ones. Draws the posed slots with the 2D primitives.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Draw2D.h"
#include "engine/world/SkeletonData.h"

namespace engine {

class TrackEntry {
  public:
    std::string animation;
    bool loop = false;
    float delay = 0;  // queued entries wait this long after the previous one completes
    float time = 0;   // seconds played
    float timeScale = 1;
    // Called each time the animation reaches its end (every loop when looping).
    std::vector<std::function<void(TrackEntry&)>> complete;
    // Called when the entry is replaced, cleared or followed by the next one.
    std::vector<std::function<void(TrackEntry&)>> end;

    float duration() const { return duration_; }

  private:
    friend class SkeletonAnimation;
    const SkeletonAnimationData* data_ = nullptr;
    float duration_ = 0;
    int completions_ = 0;
};

class SkeletonAnimation : public Cloneable<SkeletonAnimation> {
  public:
    std::shared_ptr<SkeletonData> skeletonData;
    float timeScale = 1;

    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other);

    // Replaces what plays on the track (and its queue); nullptr (logged) for an unknown animation.
    TrackEntry* SetAnimation(int track, std::string_view animation, bool loop);
    // Plays after the last queued entry of the track completes (at once on an empty track).
    TrackEntry* AddAnimation(int track, std::string_view animation, bool loop, float delay = 0);
    TrackEntry* GetCurrent(int track);
    void ClearTrack(int track);
    void ClearTracks();

    void Advance(float dt);
    void Update() override;

    // The pose of the last Advance, in skeleton space (pixels, y up).
    Affine2D BoneWorld(int bone) const;
    const std::string& SlotAttachment(int slot) const;
    // Draws every slot in order; `skeletonToPixels` maps skeleton space (y up) to target pixels.
    void Draw(Draw2D& draw, const Affine2D& skeletonToPixels, Color tint = Color::White()) const;

  private:
    struct Track {
        std::deque<std::unique_ptr<TrackEntry>> entries;  // front is playing
    };
    std::unique_ptr<TrackEntry> MakeEntry(std::string_view animation, bool loop);
    Track& TrackAt(int track);
    void AdvanceTrack(int index, float dt);
    void Pose();

    std::deque<Track> tracks_;  // a deque: growing it never moves the tracks
    std::vector<Affine2D> world_;
    std::vector<std::string> attachments_;
};

}  // namespace engine
