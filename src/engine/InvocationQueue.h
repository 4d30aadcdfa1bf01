#pragma once
// Pending calls of component methods by name after a delay, once or repeatedly, on scaled time.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Time.h"

namespace engine {

class InvocationQueue {
  public:
    // `every` < 0: once. Never due in the frame it was added in.
    void Add(Component& target, std::string name, double dueTime, double every, int64_t frame);
    // An empty name matches every method of the target.
    void Cancel(const Component& target, std::string_view name);
    bool Has(const Component& target, std::string_view name) const;
    void RunDue(const Clock& clock);
    // Real seconds until the next call is due (infinity when none is pending).
    double SecondsUntilDue(const Clock& clock) const;

  private:
    struct Entry {
        Ref<Component> target;
        std::string name;
        double dueTime;
        double every;
        int64_t frame;
        bool finished = false;
    };
    static bool Matches(const Entry& entry, const Component& target, std::string_view name);

    std::vector<Entry> entries_;
};

}  // namespace engine
