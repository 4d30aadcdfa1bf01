/*
 * Runs script chunks and installed functions in one Lua interpreter and turns script errors into
 * log lines with a false or nil result. Create builds the state and runs Setup in protected mode;
 * Run and Call then each open a CallScope, which puts the outermost entry under the instruction
 * budget. The interpreter's extra space holds the LuaState pointer, which is how the static C
 * functions find their object.
 */
#include "scripting/LuaState.h"

#include <lua.hpp>

#include <vector>

#include "engine/Log.h"
#include "scripting/LuaClasses.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaSandbox.h"

namespace scripting {
namespace {

LuaState& StateOf(lua_State* L) {
    return **static_cast<LuaState**>(lua_getextraspace(L));
}

std::string PopMessage(lua_State* L) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // lua_tolstring gives null for an error value such as a table. The text is copied before the
    // pop, after which Lua may collect the string.
    std::string message = text ? std::string(text, length) : std::string("(error object is not a string)");
    lua_pop(L, 1);
    return message;
}

// Once the budget is spent every further instruction fails as well, so a script's own pcall cannot
// swallow the error and keep looping.
void BudgetHook(lua_State* L, lua_Debug*) {
    // Must come before luaL_error, which does not return.
    lua_sethook(L, BudgetHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "instruction budget exceeded");
}

// The chunk a Lua function was defined in, for error logs.
std::string SourceOf(lua_State* L, int index) {
    lua_Debug info;
    lua_pushvalue(L, index);
    // The ">" option pops the copied function, so the stack ends as it began.
    lua_getinfo(L, ">S", &info);
    return info.short_src;
}

}  // namespace

// The outermost call from C++ starts a fresh budget; calls nested through bound methods share it.
class LuaState::CallScope {
  public:
    explicit CallScope(LuaState& state) : state_(state) {
        // A bound method that calls back into Lua enters at depth 1 and leaves the hook alone;
        // arming it again would refill the budget in the middle of a call.
        if (state_.callDepth_++ == 0)
            lua_sethook(state_.L_, BudgetHook, LUA_MASKCOUNT, state_.instructionBudget_);
    }
    ~CallScope() {
        if (--state_.callDepth_ == 0) lua_sethook(state_.L_, nullptr, 0, 0);
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

  private:
    LuaState& state_;
};

LuaState::LuaState(std::shared_ptr<const Bindings> bindings, int instructionBudget)
    : L_(luaL_newstate()), bindings_(std::move(bindings)), instructionBudget_(instructionBudget) {
    *static_cast<LuaState**>(lua_getextraspace(L_)) = this;
}

std::shared_ptr<LuaState> LuaState::Create(std::shared_ptr<const Bindings> bindings, int instructionBudget) {
    std::shared_ptr<LuaState> state(new LuaState(std::move(bindings), instructionBudget));
    // Setup can raise Lua errors, and one raised outside a protected call would end in Lua's panic
    // handler and abort.
    lua_pushcfunction(state->L_, Setup);
    if (lua_pcall(state->L_, 0, 0, 0) != LUA_OK)
        engine::Log::Error("script state set-up failed: " + PopMessage(state->L_));
    return state;
}

LuaState::~LuaState() {
    lua_close(L_);
}

int LuaState::Setup(lua_State* L) {
    // Goes first: it drops every global with a string name that is not on its list, which would
    // include hotfix.
    lua::OpenSandbox(L);
    lua::InstallClasses(L, *StateOf(L).bindings_);
    lua_register(L, "hotfix", Hotfix);
    return 0;
}

bool LuaState::Run(std::string_view text, const std::string& chunkName) {
    CallScope scope(*this);
    if (luaL_loadbufferx(L_, text.data(), text.size(), chunkName.c_str(), "t") != LUA_OK) {
        engine::Log::Error("script chunk \"" + chunkName + "\" does not compile: " + PopMessage(L_));
        return false;
    }
    if (lua_pcall(L_, 0, 0, 0) != LUA_OK) {
        engine::Log::Error("script chunk \"" + chunkName + "\" failed: " + PopMessage(L_));
        return false;
    }
    return true;
}

ScriptValue LuaState::Call(int ref, const ScriptArgs& args, const std::string& what) {
    CallScope scope(*this);
    // One slot for each argument plus one for the function: three arguments need four.
    if (!lua_checkstack(L_, static_cast<int>(args.size()) + 1)) {
        engine::Log::Error("script " + what + " failed: too many arguments");
        return ScriptValue();
    }
    lua_rawgeti(L_, LUA_REGISTRYINDEX, ref);
    for (const ScriptValue& arg : args) lua::PushValue(L_, arg);
    if (lua_pcall(L_, static_cast<int>(args.size()), 1, 0) != LUA_OK) {
        engine::Log::Error("script " + what + " failed: " + PopMessage(L_));
        return ScriptValue();
    }
    // Read while still on the stack, which keeps the value from being collected. Asking for
    // exactly one result makes a function that returns nothing yield nil.
    ScriptValue result = lua::ReadValue(L_, -1);
    lua_pop(L_, 1);
    return result;
}

int LuaState::Hotfix(lua_State* L) {
    // InstallOverride has returned before Finish runs, so its strings, vector and shared_ptr are
    // already destroyed.
    return lua::Finish(L, InstallOverride(L));
}

// hotfix(Class, 'Method', function): every slot of that method, overloads included, gets the function.
int LuaState::InstallOverride(lua_State* L) {
    const ClassBinding* binding = lua::ClassOfTable(L, 1);
    if (!binding) return lua::Fail(L, "hotfix: the first argument is not a bound class");
    // Checks the exact type, because Lua's own string test also accepts numbers.
    if (lua_type(L, 2) != LUA_TSTRING)
        return lua::Fail(L, "hotfix: the second argument is not a method name");
    if (lua_type(L, 3) != LUA_TFUNCTION) return lua::Fail(L, "hotfix: the third argument is not a function");
    const std::string method = lua_tostring(L, 2);
    const std::vector<OverrideSlot*> slots = OverrideSlot::Find(binding->name(), method);
    if (slots.empty())
        return lua::Fail(L, "hotfix: " + binding->name() + " has no override slot for " + method);

    const std::string what = binding->name() + "." + method + " from " + SourceOf(L, 3);
    // luaL_ref takes the top of the stack, so extra arguments are cut off to leave the function
    // there.
    lua_settop(L, 3);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    // The slots share one LuaFunction, so the reference is released when the last owner lets go.
    // shared_from_this works because Create puts the state in a shared_ptr.
    auto function = std::make_shared<LuaFunction>(StateOf(L).shared_from_this(), ref, what);
    for (OverrideSlot* slot : slots) slot->Install(function);
    return 0;
}

}  // namespace scripting
