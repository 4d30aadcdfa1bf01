#pragma once
// The libraries a script state may use (see LuaState.h).
struct lua_State;

namespace scripting::lua {

// Opens the allowed libraries and keeps only the base functions that cannot reach outside the
// state. Call in protected mode.
void OpenSandbox(lua_State* L);

}  // namespace scripting::lua
