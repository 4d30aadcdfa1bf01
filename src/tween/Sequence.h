#pragma once
// A timeline of tweens and callbacks played as one tween. The sequence drives its children by
// moving one play head; it does not own them (the tween system does).
#include <vector>

#include "tween/Tween.h"

namespace tween {

class Sequence final : public Tween {
  public:
    Sequence();

    // Placement; `child` must not have started nor belong to another sequence.
    void Append(Tween& child) { Insert(Duration(), child); }
    void Join(Tween& child) { Insert(lastStart_, child); }
    void Insert(float time, Tween& child);
    void AppendInterval(float seconds) { settings.duration += seconds; }
    void PrependInterval(float seconds);
    void AppendCallback(TweenCallback callback) { InsertCallback(Duration(), std::move(callback)); }
    void InsertCallback(float time, TweenCallback callback);

    float Duration() const { return settings.duration; }
    const std::vector<Tween*>& Children() const { return children_; }

  private:
    struct Item {
        float start;
        float end;
        Tween* tween;  // null for a callback
        TweenCallback callback;
    };

    void Startup() override {}
    void Render(float eased, int loopIndex, bool fireCallbacks) override;
    void MoveForward(float from, float to, bool fireCallbacks);
    void MoveBackward(float from, float to);
    void Place(Item item);

    std::vector<Item> items_;  // ordered by start time, insertion order among equals
    std::vector<Tween*> children_;
    float lastStart_ = 0;
    float head_;  // timeline position last shown
    int headLoop_ = 0;
};

}  // namespace tween
