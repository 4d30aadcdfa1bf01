#pragma once
// A list of components the frame loop walks, safe to change during a walk: a removal leaves a hole
// (closed after the walk), an addition goes to the end and is first seen by the next walk. Each member
// keeps its own index (`slot`, -1 when not listed), so adding and removing cost O(1).
#include <cstddef>
#include <vector>

namespace engine {

class Component;

class UpdateList {
  public:
    void Add(Component* component, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(entries_.size());
        entries_.push_back({component, &slot});
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        entries_[slot] = {};
        slot = -1;
        holes_ = true;
    }
    template <class Call>
    void Walk(Call&& call) {
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i)
            if (Component* component = entries_[i].component) call(component);
        Compact();
    }
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        Component* component = nullptr;
        int* slot = nullptr;
    };
    void Compact() {
        if (!holes_) return;
        size_t kept = 0;
        for (Entry& e : entries_)
            if (e.component) {
                *e.slot = static_cast<int>(kept);
                entries_[kept++] = e;
            }
        entries_.resize(kept);
        holes_ = false;
    }

    std::vector<Entry> entries_;
    bool holes_ = false;
};

}  // namespace engine
