/*
 * Keeps the registered classes in the order they were first added, finds them by name or C++ type,
 * and picks the overload that fits a script call's arguments.
 */
#include "scripting/Bindings.h"

namespace scripting {

const CallableBinding* ClassBinding::Select(const Overloads& overloads, const ScriptArgs& args,
                                            ScriptArgs& padded) {
    for (const CallableBinding& candidate : overloads) {
        if (args.size() > candidate.arity) continue;
        // Refilled for each candidate that is tried: one argument against arity 3 becomes that
        // argument and two nils.
        padded = args;
        padded.resize(candidate.arity);
        if (candidate.accepts(padded)) return &candidate;
    }
    return nullptr;
}

ClassBinding& Bindings::Add(const std::string& name, std::optional<std::type_index> type) {
    for (const auto& existing : classes_)
        if (existing->name() == name) return *existing;
    // Held by pointer so that the builders' references and the byType_ entries stay valid when the
    // vector grows.
    classes_.push_back(std::make_unique<ClassBinding>(name, type));
    if (type) byType_[*type] = classes_.back().get();
    return *classes_.back();
}

const ClassBinding* Bindings::Find(std::type_index type) const {
    auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

const ClassBinding* Bindings::Find(const std::string& name) const {
    for (const auto& binding : classes_)
        if (binding->name() == name) return binding.get();
    return nullptr;
}

}  // namespace scripting
