#include "tween/Sequence.h"

#include <algorithm>
#include <limits>

namespace tween {
namespace {
// Play head before anything: items at time 0 still count as passed on the first move.
constexpr float kBeforeStart = -std::numeric_limits<float>::infinity();
}  // namespace

Sequence::Sequence() : Tween(0), head_(kBeforeStart) {
    // A timeline keeps its children's timing unless asked to ease it as a whole.
    settings.ease = Ease::Linear;
}

void Sequence::Place(Item item) {
    auto after = std::upper_bound(items_.begin(), items_.end(), item.start,
                                  [](float start, const Item& other) { return start < other.start; });
    settings.duration = std::max(settings.duration, item.end);
    items_.insert(after, std::move(item));
}

void Sequence::Insert(float time, Tween& child) {
    float start = std::max(time, 0.0f);
    lastStart_ = start;
    children_.push_back(&child);
    Place({start, start + child.Span(), &child, {}});
}

void Sequence::InsertCallback(float time, TweenCallback callback) {
    float start = std::max(time, 0.0f);
    Place({start, start, nullptr, std::move(callback)});
}

void Sequence::PrependInterval(float seconds) {
    for (Item& item : items_) {
        item.start += seconds;
        item.end += seconds;
    }
    lastStart_ += seconds;
    settings.duration += seconds;
}

void Sequence::Render(float eased, int loopIndex, bool fireCallbacks) {
    float position = eased * settings.duration;
    if (loopIndex != headLoop_ && settings.loopType != LoopType::Yoyo) {
        // A new loop of a restarting timeline: rewind everything, then play from the start.
        MoveBackward(head_, 0);
        head_ = kBeforeStart;
    }
    headLoop_ = loopIndex;
    if (position >= head_) {
        MoveForward(head_, position, fireCallbacks);
    } else {
        MoveBackward(head_, position);
    }
    // Back at the very start (rewound, or moved there silently), items at time 0 are due again.
    bool rewound = position <= 0 && (position < head_ || !fireCallbacks);
    head_ = rewound ? kBeforeStart : position;
}

void Sequence::MoveForward(float from, float to, bool fireCallbacks) {
    for (Item& item : items_) {
        if (item.start > to) break;
        bool reached = item.end > from || (item.end == item.start && item.start > from);
        if (!reached) continue;
        if (item.tween) {
            item.tween->GoTo(to - item.start, fireCallbacks);
        } else if (fireCallbacks && item.callback) {
            item.callback();
        }
        if (IsKilled()) return;
    }
}

void Sequence::MoveBackward(float from, float to) {
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
        if (item->tween && item->start < from && item->end >= to) item->tween->GoTo(to - item->start, false);
    }
}

}  // namespace tween
