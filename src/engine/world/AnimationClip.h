#pragma once
// An animation clip: keyframed tracks that move, turn, scale, show or hide objects and swap their
// sprites, addressed by a path below the animated object ("" is the object itself, "Body/Eye" a
// descendant).
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class SceneObject;
class Sprite;

class AnimationClip {
  public:
    template <class T>
    struct Key {
        float time;
        T value;
    };

    std::string name;
    bool loop = false;

    void AddPositionTrack(std::string path, std::vector<Key<Vec3>> keys);
    void AddEulerTrack(std::string path, std::vector<Key<Vec3>> keys);  // degrees
    void AddScaleTrack(std::string path, std::vector<Key<Vec3>> keys);
    void AddSpriteTrack(std::string path, std::vector<Key<std::shared_ptr<Sprite>>> keys);
    void AddActiveTrack(std::string path, std::vector<Key<bool>> keys);

    // The last key time, unless set longer.
    float length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds; }

    // Applies the clip at `time` seconds (wrapped when looping, held at the end otherwise), moving
    // continuous values `weight` of the way from where they are; switches apply when weight >= 0.5.
    void Sample(SceneObject& root, float time, float weight = 1) const;

  private:
    enum class Property { Position, Euler, Scale };
    struct VectorTrack {
        std::string path;
        Property property;
        std::vector<Key<Vec3>> keys;
    };
    struct SpriteTrack {
        std::string path;
        std::vector<Key<std::shared_ptr<Sprite>>> keys;
    };
    struct ActiveTrack {
        std::string path;
        std::vector<Key<bool>> keys;
    };

    void Extend(float lastKey) { length_ = std::max(length_, lastKey); }

    std::vector<VectorTrack> vectors_;
    std::vector<SpriteTrack> sprites_;
    std::vector<ActiveTrack> actives_;
    float length_ = 0;
};

}  // namespace engine
