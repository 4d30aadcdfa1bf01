#include "scripting/LuaState.h"

#include <lua.hpp>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "scripting/LuaBoundary.h"
#include "scripting/LuaClasses.h"
#include "scripting/LuaFunction.h"
#include "scripting/LuaSandbox.h"

namespace scripting {
namespace {

LuaState& StateOf(lua_State* L) {
    return **static_cast<LuaState**>(lua_getextraspace(L));
}

// Outside protected mode nothing may allocate inside the state, so numbers are not turned into
// Lua strings here.
std::string PopMessage(lua_State* L) {
    std::string message = "(error object is not a string)";
    if (lua_type(L, -1) == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        message.assign(text, length);
    } else if (lua_type(L, -1) == LUA_TNUMBER) {
        message =
            lua_isinteger(L, -1) ? std::to_string(lua_tointeger(L, -1)) : std::to_string(lua_tonumber(L, -1));
    }
    lua_pop(L, 1);
    return message;
}

int Panic(lua_State* L) {
    engine::Log::Error("script state: unprotected error: " + PopMessage(L));
    return 0;
}

struct PendingCall {
    int ref;
    const ScriptArgs* args;
};

// Pushes the function and its arguments inside protected mode, where running out of script memory
// is an ordinary error, and calls it.
int CallPending(lua_State* L) {
    const auto& call = *static_cast<const PendingCall*>(lua_touserdata(L, 1));
    luaL_checkstack(L, static_cast<int>(call.args->size()) + 1, "too many arguments");
    lua_rawgeti(L, LUA_REGISTRYINDEX, call.ref);
    for (const ScriptValue& arg : *call.args) lua::PushValue(L, arg);
    lua_call(L, static_cast<int>(call.args->size()), 1);
    return 1;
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

int RefTop(lua_State* L) {
    lua_pushinteger(L, luaL_ref(L, LUA_REGISTRYINDEX));
    return 1;
}

// hotfix(Class, 'Method', function): every slot of that method, overloads included, gets the function.
lua::Reply InstallOverride(lua_State* L) {
    const ClassBinding* binding = lua::ClassOfTable(L, 1);
    if (!binding) return lua::Reply::Error("hotfix: the first argument is not a bound class");
    if (lua_type(L, 2) != LUA_TSTRING)
        return lua::Reply::Error("hotfix: the second argument is not a method name");
    if (lua_type(L, 3) != LUA_TFUNCTION)
        return lua::Reply::Error("hotfix: the third argument is not a function");
    const std::string method = lua_tostring(L, 2);
    const std::vector<OverrideSlot*> slots = OverrideSlot::Find(binding->name(), method);
    if (slots.empty())
        return lua::Reply::Error("hotfix: " + binding->name() + " has no override slot for " + method);

    const std::string what = binding->name() + "." + method + " from " + SourceOf(L, 3);
    // Taking a reference may need memory, so it runs protected.
    lua_pushcfunction(L, RefTop);
    lua_pushvalue(L, 3);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) return lua::Reply::Raised();
    const int ref = static_cast<int>(lua_tointeger(L, -1));
    auto function = std::make_shared<LuaFunction>(StateOf(L).shared_from_this(), ref, what);
    for (OverrideSlot* slot : slots) slot->Install(function);
    return lua::Reply::Nothing();
}

}  // namespace

// The outermost call from C++ starts a fresh budget; calls nested through bound methods share it.
// A call that ran into the memory cap hands back what it left behind at once.
class LuaState::CallScope {
  public:
    explicit CallScope(LuaState& state) : state_(state) {
        if (state_.callDepth_++ > 0) return;
        state_.memoryCapHit_ = false;
        lua_sethook(state_.L_, BudgetHook, LUA_MASKCOUNT, state_.instructionBudget_);
    }
    ~CallScope() {
        if (--state_.callDepth_ > 0) return;
        lua_sethook(state_.L_, nullptr, 0, 0);
        if (state_.memoryCapHit_) lua_gc(state_.L_, LUA_GCCOLLECT);
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

  private:
    LuaState& state_;
};

LuaState::LuaState(std::shared_ptr<const Bindings> bindings, int instructionBudget, size_t memoryCap)
    : memoryCap_(memoryCap),
      L_(lua_newstate(Allocate, this)),
      bindings_(std::move(bindings)),
      instructionBudget_(instructionBudget) {
    if (!L_) throw std::bad_alloc();
    lua_atpanic(L_, Panic);
    *static_cast<LuaState**>(lua_getextraspace(L_)) = this;
}

std::shared_ptr<LuaState> LuaState::Create(std::shared_ptr<const Bindings> bindings, int instructionBudget,
                                           size_t memoryCap) {
    std::shared_ptr<LuaState> state(new LuaState(std::move(bindings), instructionBudget, memoryCap));
    lua_pushcfunction(state->L_, Setup);
    if (const int status = lua_pcall(state->L_, 0, 0, 0); status != LUA_OK)
        engine::Log::Error(state->FailureText(status, "state set-up"));
    return state;
}

// Lua's allocator contract: a null block has no old size; a new size of 0 frees.
void* LuaState::Allocate(void* state, void* block, size_t oldSize, size_t newSize) {
    LuaState& self = *static_cast<LuaState*>(state);
    const size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        self.memoryInUse_ -= held;
        return nullptr;
    }
    if (newSize > held && newSize - held > self.memoryCap_ - self.memoryInUse_) {
        self.memoryCapHit_ = true;
        return nullptr;
    }
    void* resized = std::realloc(block, newSize);
    if (resized) self.memoryInUse_ = self.memoryInUse_ - held + newSize;
    return resized;
}

std::string LuaState::FailureText(int status, const std::string& what) {
    std::string text = "script " + what + " failed: " + PopMessage(L_);
    if (memoryCapHit_ || status == LUA_ERRMEM)
        text += " (the script memory cap of " + std::to_string(memoryCap_) +
                " bytes was reached; setting luaMemoryCap)";
    return text;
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
    const std::string what = "chunk \"" + chunkName + "\"";
    if (const int status = luaL_loadbufferx(L_, text.data(), text.size(), chunkName.c_str(), "t");
        status != LUA_OK) {
        engine::Log::Error(status == LUA_ERRSYNTAX ? "script " + what + " does not compile: " + PopMessage(L_)
                                                   : FailureText(status, what));
        return false;
    }
    if (const int status = lua_pcall(L_, 0, 0, 0); status != LUA_OK) {
        engine::Log::Error(FailureText(status, what));
        return false;
    }
    return true;
}

ScriptValue LuaState::Call(int ref, const ScriptArgs& args, const std::string& what) {
    CallScope scope(*this);
    PendingCall call{ref, &args};
    lua_pushcfunction(L_, CallPending);
    lua_pushlightuserdata(L_, &call);
    if (const int status = lua_pcall(L_, 1, 1, 0); status != LUA_OK) {
        engine::Log::Error(FailureText(status, what));
        return ScriptValue();
    }
    ScriptValue result = lua::ReadValue(L_, -1);
    lua_pop(L_, 1);
    return result;
}

int LuaState::Hotfix(lua_State* L) {
    return lua::Bound<InstallOverride>(L);
}

}  // namespace scripting
