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
        slot = static_cast<int>(components_.size());
        components_.push_back(component);
        slots_.push_back(&slot);
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        components_[slot] = nullptr;
        slots_[slot] = nullptr;
        slot = -1;
        holes_ = true;
    }
    template <class Call>
    void Walk(Call&& call) {
        const size_t count = components_.size();
        for (size_t i = 0; i < count; ++i)
            if (Component* component = components_[i]) call(component);
        Compact();
    }
    bool empty() const { return components_.empty(); }

  private:
    void Compact() {
        if (!holes_) return;
        size_t kept = 0;
        for (size_t i = 0; i < components_.size(); ++i)
            if (components_[i]) {
                *slots_[i] = static_cast<int>(kept);
                components_[kept] = components_[i];
                slots_[kept++] = slots_[i];
            }
        components_.resize(kept);
        slots_.resize(kept);
        holes_ = false;
    }

    // Apart, so that a walk reads only the components.
    std::vector<Component*> components_;
    std::vector<int*> slots_;
    bool holes_ = false;
};

}  // namespace engine
