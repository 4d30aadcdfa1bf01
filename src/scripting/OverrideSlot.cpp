#include "scripting/OverrideSlot.h"

#include <algorithm>
#include <regex>

namespace scripting {
namespace {

// Slots are static members of their classes; this list only points at them.
std::vector<OverrideSlot*>& Registry() {
    static std::vector<OverrideSlot*> slots;
    return slots;
}

bool SlotOverrides(const std::string& slotName, const std::string& methodName) {
    static const std::regex kMethodSlot(R"(^(?:_c)?__Hotfix\d+_(.+)$)");
    std::smatch m;
    return std::regex_match(slotName, m, kMethodSlot) && m[1] == methodName &&
           (methodName != "ctor" || slotName.rfind("_c__Hotfix", 0) == 0);
}

}  // namespace

OverrideSlot::OverrideSlot(std::string className, std::string slotName)
    : className_(std::move(className)), slotName_(std::move(slotName)) {
    Registry().push_back(this);
}

OverrideSlot::~OverrideSlot() {
    std::erase(Registry(), this);
}

ScriptValue OverrideSlot::Invoke(const std::vector<ScriptValue>& args) const {
    // Held for the call: the function may install a replacement into this very slot while it runs.
    std::shared_ptr<ScriptFunction> running = function_;
    return running ? running->Call(args) : ScriptValue();
}

std::vector<OverrideSlot*> OverrideSlot::Find(const std::string& className, const std::string& methodName) {
    std::vector<OverrideSlot*> found;
    for (OverrideSlot* slot : Registry())
        if (slot->className_ == className && SlotOverrides(slot->slotName_, methodName))
            found.push_back(slot);
    std::sort(found.begin(), found.end(),
              [](const OverrideSlot* a, const OverrideSlot* b) { return a->slotName_ < b->slotName_; });
    return found;
}

std::vector<OverrideSlot*> OverrideSlot::All() {
    return Registry();
}

}  // namespace scripting
