#pragma once
// The components of one kind that are enabled on active objects, in the order they became so: what
// cameras draw, what rays hit. Kept by the components' OnEnable, OnDisable and destructor.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
  public:
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) { std::erase(Items(), item); }
    static const std::vector<T*>& All() { return Items(); }

  private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
