#pragma once
// A per-method override slot: empty by default; when a script function is installed, the owning method
// hands its call (the object first, then its arguments) to the script instead of running its own body.
//
//   SLOT(Method, 0, Move)                    // a line of the class's slot list (see the end)
//   void GameCore::Move(Direction d) {
//       if (__Hotfix0_Move) { __Hotfix0_Move(this, d); return; }
//       ...
//   }
//
// A script that overrides a method may still run the method's own body: a `Bypass` guard makes the
// next check of one slot on this thread read empty, so the method falls through to its body once.
#include <memory>
#include <string>
#include <vector>

#include "scripting/ScriptValue.h"

namespace scripting {

// What a slot calls; the script bridge supplies the implementation.
class ScriptFunction {
  public:
    virtual ~ScriptFunction() = default;
    virtual ScriptValue Call(const std::vector<ScriptValue>& args) = 0;
};

class OverrideSlot {
  public:
    // Slots register themselves by class name and slot name, so the hotfix loader can find every slot
    // of a method ("__Hotfix0_SaveLevelInfo", "__Hotfix1_SaveLevelInfo") by class and method name.
    OverrideSlot(std::string className, std::string slotName);
    ~OverrideSlot();
    OverrideSlot(const OverrideSlot&) = delete;
    OverrideSlot& operator=(const OverrideSlot&) = delete;

    // True when a function is installed, unless a Bypass of this slot is pending (it is used up here).
    explicit operator bool() const { return function_ != nullptr && !TakeBypass(); }
    const std::string& className() const { return className_; }
    const std::string& slotName() const { return slotName_; }

    template <class... A>
    ScriptValue operator()(A&&... args) const {
        return Invoke({ToScript(std::forward<A>(args))...});
    }
    ScriptValue Invoke(const std::vector<ScriptValue>& args) const;

    void Install(std::shared_ptr<ScriptFunction> function) { function_ = std::move(function); }
    void Clear() { function_.reset(); }

    // Every slot of `className` that overrides `methodName`: methods "__Hotfix<N>_<name>",
    // constructors "_c__Hotfix<N>_ctor" (methodName "ctor").
    static std::vector<OverrideSlot*> Find(const std::string& className, const std::string& methodName);
    static std::vector<OverrideSlot*> All();

    // While it lives, the first check of `slot` on this thread reads empty; nested guards restore the
    // outer one when they end.
    class Bypass {
      public:
        explicit Bypass(const OverrideSlot* slot) : outer_(bypassed_) { bypassed_ = slot; }
        ~Bypass() { bypassed_ = outer_; }
        Bypass(const Bypass&) = delete;
        Bypass& operator=(const Bypass&) = delete;

      private:
        const OverrideSlot* outer_;
    };

  private:
    bool TakeBypass() const {
        if (bypassed_ != this) return false;
        bypassed_ = nullptr;
        return true;
    }

    static inline thread_local const OverrideSlot* bypassed_ = nullptr;

    std::string className_;
    std::string slotName_;
    std::shared_ptr<ScriptFunction> function_;
};

}  // namespace scripting

// A class's slots come from one list, a macro of lines SLOT(kind, n, Method[, Signature]):
//   SLOT(Ctor, n, ctor)              the constructor slot "_c__Hotfix<n>_ctor"
//   SLOT(Method, n, Name)            "__Hotfix<n>_Name", and Name bound for scripts through it
//   SLOT(Method, n, Name, void(int)) the same for the overload of that signature
//   SLOT(Hidden, n, Name)            "__Hotfix<n>_Name" of a method scripts cannot call
// The class declares its slots with ZORBLY_DECLARE_OVERRIDE_SLOTS(LIST), its slots file registers
// them with ZORBLY_DEFINE_OVERRIDE_SLOTS(Class, LIST), and the bindings bind the slotted methods with
// ZORBLY_BIND_SLOTTED_METHODS(builder, Class, LIST). The method's body checks its slot.
#define ZORBLY_SLOT_NAME_Ctor(n, name) _c__Hotfix##n##_ctor
#define ZORBLY_SLOT_NAME_Method(n, name) __Hotfix##n##_##name
#define ZORBLY_SLOT_NAME_Hidden(n, name) __Hotfix##n##_##name
#define ZORBLY_SLOT_NAME(kind, n, name) ZORBLY_SLOT_NAME_##kind(n, name)
#define ZORBLY_SLOT_TEXT(slot) #slot
#define ZORBLY_SLOT_EXPANDED_TEXT(slot) ZORBLY_SLOT_TEXT(slot)
#define ZORBLY_SLOT_STRING(kind, n, name) ZORBLY_SLOT_EXPANDED_TEXT(ZORBLY_SLOT_NAME(kind, n, name))

#define ZORBLY_DECLARE_SLOT(kind, n, name, ...) \
    static ::scripting::OverrideSlot ZORBLY_SLOT_NAME(kind, n, name);
#define ZORBLY_DECLARE_OVERRIDE_SLOTS(LIST) LIST(ZORBLY_DECLARE_SLOT)

#define ZORBLY_DEFINE_SLOT(kind, n, name, ...)                                    \
    ::scripting::OverrideSlot OverrideSlotClass::ZORBLY_SLOT_NAME(kind, n, name){ \
        OverrideSlotClassName, ZORBLY_SLOT_STRING(kind, n, name)};
#define ZORBLY_DEFINE_OVERRIDE_SLOTS(Class, LIST)         \
    namespace {                                           \
    using OverrideSlotClass = Class;                      \
    constexpr const char* OverrideSlotClassName = #Class; \
    }                                                     \
    LIST(ZORBLY_DEFINE_SLOT)

#define ZORBLY_BIND_SLOT_Ctor(n, name, ...)
#define ZORBLY_BIND_SLOT_Hidden(n, name, ...)
#define ZORBLY_BIND_SLOT_Method(n, name, ...) \
    slottedMethods.Method<__VA_ARGS__>(#name, &SlottedClass::name, SlottedClass::__Hotfix##n##_##name);
#define ZORBLY_BIND_SLOT(kind, n, name, ...) ZORBLY_BIND_SLOT_##kind(n, name __VA_OPT__(, ) __VA_ARGS__)
#define ZORBLY_BIND_SLOTTED_METHODS(builder, Class, LIST) \
    do {                                                  \
        auto& slottedMethods = builder;                   \
        using SlottedClass = Class;                       \
        LIST(ZORBLY_BIND_SLOT)                            \
    } while (false)
