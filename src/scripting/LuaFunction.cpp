/*
 * Ties a Lua registry reference to its state: calls go through the state, and destruction gives
 * the reference back.
 */
#include "scripting/LuaFunction.h"

#include <lua.hpp>

#include "scripting/LuaState.h"

namespace scripting {

LuaFunction::LuaFunction(std::shared_ptr<LuaState> state, int ref, std::string what)
    : state_(std::move(state)), ref_(ref), what_(std::move(what)) {}

LuaFunction::~LuaFunction() {
    // state_ is still held here, so the interpreter is open.
    luaL_unref(state_->raw(), LUA_REGISTRYINDEX, ref_);
}

ScriptValue LuaFunction::Call(const std::vector<ScriptValue>& args) {
    return state_->Call(ref_, args, what_);
}

}  // namespace scripting
