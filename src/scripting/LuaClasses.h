#pragma once
// How bound classes and values look inside a Lua state (used by LuaState only).
//
// Each bound class is a global table named after it, holding its methods, static functions and
// constants (static fields are read and written through it too). Its objects are userdata with one
// metatable per class: `obj.Field`, `obj.Field = v`, `obj:Method(...)`. Objects of classes without a
// binding travel as opaque userdata that can only be handed back to C++. Touching an object that has
// been destroyed since, or handing it back, raises an error. C++ callables arrive as functions. `base(obj)`
// gives a view of the object whose slotted methods run their own body once instead of the installed override.
#include "scripting/Bindings.h"
#include "scripting/ScriptValue.h"

struct lua_State;

namespace scripting::lua {

// Creates the class tables and metatables and the `base` function. Call in protected mode.
void InstallClasses(lua_State* L, const Bindings& bindings);

// The binding of the class table at `index`, or null when it is not one.
const ClassBinding* ClassOfTable(lua_State* L, int index);

// May raise (out of script memory); holds no C++ object while it can.
void PushValue(lua_State* L, const ScriptValue& value);
// Tables read as lists of their sequence part; functions and foreign userdata as nil.
ScriptValue ReadValue(lua_State* L, int index);

}  // namespace scripting::lua
