#pragma once
// One sandboxed Lua interpreter with the bound classes as globals and the registration function
//   hotfix(Class, 'Method', function(self, ...) ... end)
// which installs the function into every override slot of that method name on that class (all
// overloads; 'ctor' for the constructors). An installed function keeps the state alive.
//
// Sandbox: the base functions that stay inside the state (print goes to the engine log, load reads
// text chunks only), and the string, table, math and utf8 libraries; no io, os, package, require,
// debug, dofile, loadfile or binary chunks. Every call from C++ into Lua runs under an instruction
// budget; past it the call fails with an error, so an endless loop cannot hang the game. Every
// allocation of the state is counted against a memory cap; one past it fails (the script sees "not
// enough memory", which pcall can catch), so a runaway string or table cannot exhaust the process.
// Errors are logged with the chunk or override they come from and never leave the state.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "scripting/Bindings.h"

struct lua_State;

namespace scripting {

class LuaState : public std::enable_shared_from_this<LuaState> {
  public:
    static constexpr int kDefaultInstructionBudget = 10'000'000;
    static constexpr size_t kDefaultMemoryCap = 64u << 20;

    static std::shared_ptr<LuaState> Create(std::shared_ptr<const Bindings> bindings,
                                            int instructionBudget = kDefaultInstructionBudget,
                                            size_t memoryCap = kDefaultMemoryCap);
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    // Compiles `text` as a text chunk named `chunkName` and runs it; false (logged) on any error.
    bool Run(std::string_view text, const std::string& chunkName);
    // Calls the function held at registry reference `ref`; nil (logged under `what`) on any error.
    ScriptValue Call(int ref, const ScriptArgs& args, const std::string& what);

    lua_State* raw() const { return L_; }
    // Bytes the state holds now; never more than the cap.
    size_t memoryInUse() const { return memoryInUse_; }

  private:
    class CallScope;
    LuaState(std::shared_ptr<const Bindings> bindings, int instructionBudget, size_t memoryCap);
    static void* Allocate(void* state, void* block, size_t oldSize, size_t newSize);
    static int Setup(lua_State* L);
    static int Hotfix(lua_State* L);
    // The log text for a failed call: what failed and why, naming the cap when it stopped the call.
    std::string FailureText(int status, const std::string& what);

    // The allocator reads these while the state is being created, so they come before it.
    size_t memoryCap_;
    size_t memoryInUse_ = 0;
    bool memoryCapHit_ = false;
    lua_State* L_;
    std::shared_ptr<const Bindings> bindings_;
    int instructionBudget_;
    int callDepth_ = 0;
};

}  // namespace scripting
