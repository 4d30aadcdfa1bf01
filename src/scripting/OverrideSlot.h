#pragma once
// A per-method override slot: empty by default; when a script function is installed, the owning method
// hands its call (the object first, then its arguments) to the script instead of running its own body.
//
//   static scripting::OverrideSlot __Hotfix0_Move;   // in the class
//   scripting::OverrideSlot GameCore::__Hotfix0_Move{"GameCore", "__Hotfix0_Move"};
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
