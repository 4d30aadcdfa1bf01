#pragma once
// Components that take a text argument by method name: a popup forwards the name of the pressed
// button to whichever components of its receiver registered the method it is told to call.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/SceneObject.h"

class TextMessageTarget {
  public:
    virtual ~TextMessageTarget() = default;

    bool HasTextMethod(std::string_view name) const { return Find(name) != nullptr; }
    void CallTextMethod(std::string_view name, const std::string& text) {
        if (const Method* method = Find(name)) method->call(*this, text);
    }

    // Calls `method` with `text` on every component of `object` that registered it; false if none did.
    static bool SendTextMessage(engine::SceneObject& object, std::string_view method,
                                const std::string& text) {
        bool received = false;
        for (int i = 0; i < object.componentCount(); ++i) {
            auto* target = dynamic_cast<TextMessageTarget*>(object.GetComponentAt(i));
            if (target == nullptr || !target->HasTextMethod(method)) continue;
            target->CallTextMethod(method, text);
            received = true;
        }
        return received;
    }

  protected:
    // Bound at call time, so a cloned component calls its own copy.
    template <class D>
    void RegisterTextMethod(std::string name, void (D::*method)(const std::string&)) {
        static_assert(std::is_base_of_v<TextMessageTarget, D>);
        methods_.push_back({std::move(name), [method](TextMessageTarget& self, const std::string& text) {
                                (static_cast<D&>(self).*method)(text);
                            }});
    }

  private:
    struct Method {
        std::string name;
        std::function<void(TextMessageTarget&, const std::string&)> call;
    };
    const Method* Find(std::string_view name) const {
        for (const Method& method : methods_)
            if (method.name == name) return &method;
        return nullptr;
    }
    std::vector<Method> methods_;
};
