#include "scripting/LuaSandbox.h"

#include <lua.hpp>

#include <cstring>
#include <iterator>

#include "engine/Log.h"
#include "scripting/LuaBoundary.h"

namespace scripting::lua {
namespace {

// Base functions that only touch values inside the state. print and load are replaced below.
constexpr const char* kKeptGlobals[] = {
    "_G",       "_VERSION", "assert", "error",  "getmetatable", "ipairs", "next",         "pairs",
    "pcall",    "rawequal", "rawget", "rawlen", "rawset",       "select", "setmetatable", "tonumber",
    "tostring", "type",     "xpcall", "string", "table",        "math",   "utf8",         "load",
};

bool IsKept(const char* name) {
    for (const char* kept : kKeptGlobals)
        if (std::strcmp(kept, name) == 0) return true;
    return false;
}

void DropUnlistedGlobals(lua_State* L) {
    lua_pushglobaltable(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING && !IsKept(lua_tostring(L, -1))) {
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, -4);  // clearing a field while traversing is allowed
        }
    }
    lua_pop(L, 1);
}

Reply LogTopString(lua_State* L) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    engine::Log::Info(std::string_view(text, length));
    return Reply::Nothing();
}

// print(...): one info line of the engine log, the values separated by tabs. The line is built with
// plain data in this frame; only the logging is C++ work.
int PrintToLog(lua_State* L) {
    const int count = lua_gettop(L);
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) luaL_addchar(&line, '\t');
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&line);
    }
    luaL_pushresult(&line);
    return Bound<LogTopString>(L);
}

// load(chunk [, chunkname [, mode [, env]]]) with the mode forced to text. Upvalue: the library's load.
int LoadTextOnly(lua_State* L) {
    const int given = lua_gettop(L);
    lua_settop(L, 4);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 2);
    lua_pushliteral(L, "t");
    int arguments = 3;
    if (given >= 4) {  // an explicit nil environment is still an environment
        lua_pushvalue(L, 4);
        ++arguments;
    }
    lua_call(L, arguments, LUA_MULTRET);
    return lua_gettop(L) - 4;
}

}  // namespace

void OpenSandbox(lua_State* L) {
    const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_UTF8LIBNAME, luaopen_utf8}};
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    DropUnlistedGlobals(L);
    lua_register(L, "print", PrintToLog);
    lua_getglobal(L, "load");
    lua_pushcclosure(L, LoadTextOnly, 1);
    lua_setglobal(L, "load");
}

}  // namespace scripting::lua
