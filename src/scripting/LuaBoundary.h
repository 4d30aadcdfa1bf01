#pragma once
// How the C functions registered with Lua hand their C++ work to the state.
//
// Lua raises errors with longjmp, which skips C++ destructors; running out of script memory inside
// any push raises too. So a C function whose frame holds C++ objects must neither raise nor allocate
// in the state while they live. Such a function keeps its C++ part in a body: the body reads the
// stack only with calls that cannot raise (type checks, lua_to*, raw gets, lua_pushvalue) and returns
// a Reply. Bound<Body> runs it, turns every C++ exception into a script error, pushes the reply in
// protected mode, lets every C++ object die, and only then returns the results or raises.
// A C function that holds nothing but plain data (pointers, numbers) may use the Lua API directly.
#include <string>

#include "scripting/ScriptValue.h"

struct lua_State;

namespace scripting::lua {

// What a body hands back to Lua.
struct Reply {
    enum class Kind { Pushed, Value, Error, Raised };

    static Reply Nothing() { return Pushed(0); }
    // `count` values the body put on the stack itself, with calls that cannot raise.
    static Reply Pushed(int count) { return {Kind::Pushed, count, {}, {}}; }
    static Reply Value(ScriptValue value) { return {Kind::Value, 1, std::move(value), {}}; }
    static Reply Error(std::string message) { return {Kind::Error, 0, {}, std::move(message)}; }
    // The error value a lua_pcall made by the body left on top of the stack.
    static Reply Raised() { return {Kind::Raised, 0, {}, {}}; }

    Kind kind;
    int count;
    ScriptValue value;
    std::string message;
};

using Body = Reply (*)(lua_State*);

// Runs `body` as described above; the body's result count, or raises its error.
int RunBound(lua_State* L, Body body);

template <Body F>
int Bound(lua_State* L) {
    return RunBound(L, F);
}

}  // namespace scripting::lua
