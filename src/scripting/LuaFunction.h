#pragma once
// A Lua function held by an override slot: a registry reference into the state it came from.
#include <memory>
#include <string>

#include "scripting/OverrideSlot.h"

namespace scripting {

class LuaState;

class LuaFunction : public ScriptFunction {
  public:
    // Takes over `ref`; `what` names the function in error logs ("GameCore.Move from chunk").
    LuaFunction(std::shared_ptr<LuaState> state, int ref, std::string what);
    ~LuaFunction() override;
    LuaFunction(const LuaFunction&) = delete;
    LuaFunction& operator=(const LuaFunction&) = delete;

    ScriptValue Call(const std::vector<ScriptValue>& args) override;

  private:
    std::shared_ptr<LuaState> state_;
    int ref_;
    std::string what_;
};

}  // namespace scripting
