#include "scripting/LuaBoundary.h"

#include <lua.hpp>

#include <exception>
#include <string_view>

#include "scripting/LuaClasses.h"

namespace scripting::lua {
namespace {

int PushScriptValue(lua_State* L) {
    PushValue(L, *static_cast<const ScriptValue*>(lua_touserdata(L, 1)));
    return 1;
}

int PushText(lua_State* L) {
    const auto& text = *static_cast<const std::string_view*>(lua_touserdata(L, 1));
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

// Runs `push` with `data` as its light userdata argument, leaving its one value on top: what it
// pushed, or the error it raised (then false). The called function gets a fresh stack allowance, and
// a C function entered from Lua has room for the two slots used here.
bool PushProtected(lua_State* L, lua_CFunction push, const void* data) {
    lua_pushcfunction(L, push);
    lua_pushlightuserdata(L, const_cast<void*>(data));
    return lua_pcall(L, 1, 1, 0) == LUA_OK;
}

// Leaves `message` (or the memory error met while pushing it) on top; returns -1.
int PushError(lua_State* L, std::string_view message) {
    PushProtected(L, PushText, &message);
    return -1;
}

// The body's result count, or -1 with the error value on top. Every C++ object of the call lives
// and dies in this frame; nothing here raises.
int Settle(lua_State* L, Body body) noexcept {
    try {
        const Reply reply = body(L);
        switch (reply.kind) {
            case Reply::Kind::Pushed:
                return reply.count;
            case Reply::Kind::Value:
                return PushProtected(L, PushScriptValue, &reply.value) ? reply.count : -1;
            case Reply::Kind::Error:
                return PushError(L, reply.message);
            case Reply::Kind::Raised:
                return -1;
        }
    } catch (const std::exception& error) {
        return PushError(L, error.what());
    } catch (...) {
    }
    return PushError(L, "the C++ side failed with an unknown exception");
}

}  // namespace

int RunBound(lua_State* L, Body body) {
    const int results = Settle(L, body);
    return results >= 0 ? results : lua_error(L);
}

}  // namespace scripting::lua
