/*
 * Exposes the bound C++ classes to a Lua state and converts values both ways. InstallClasses must
 * run first: it stores the Bindings pointer and builds the metatables that PushValue later
 * attaches to objects. A script call enters through a Protected wrapper, has its arguments read
 * into ScriptValues, is matched by ClassBinding::Select and run by Invoke, whose result goes back
 * through PushValue. Failures travel as -1 up to the wrapper, where Finish raises the Lua error.
 * Closures keep raw pointers to the class bindings, so these must outlive the state.
 */
#include "scripting/LuaClasses.h"

#include <lua.hpp>

#include <exception>
#include <new>
#include <optional>
#include <type_traits>

namespace scripting::lua {
namespace {

// The userdata of an object handed to Lua. Lua frees it without running destructors.
struct ObjectBox {
    // Not owned: no __gc is installed, so collecting the box leaves the C++ object alone.
    void* pointer;
    std::type_index type;
    const ClassBinding* binding;  // null for objects of unbound classes
    bool callsBody;               // made by base(): slotted methods skip their slot once
};
static_assert(std::is_trivially_destructible_v<ObjectBox>);

// Addresses used as registry and metatable keys.
const char kBindingsKey = 0;
const char kObjectMarker = 0;
const char kClassMarker = 0;
constexpr const char* kOpaqueMetatable = "zorbly.object";
// Nested tables deeper than this read as nil (a table may contain itself).
constexpr int kMaxListDepth = 32;

std::string MetatableName(const ClassBinding& binding) {
    return "zorbly.class." + binding.name();
}

const Bindings& BindingsOf(lua_State* L) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kBindingsKey);
    const auto* bindings = static_cast<const Bindings*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return *bindings;
}

// Gives the box at `index`, or null for anything else, including userdata of other libraries,
// whose metatables lack the marker. The stack is left as it was found on every path, since
// lua_getmetatable pushes nothing when it returns 0.
ObjectBox* ToBox(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    lua_rawgetp(L, -1, &kObjectMarker);
    const bool ours = lua_toboolean(L, -1);
    lua_pop(L, 2);
    // The pops have restored the stack, so a relative index such as -1 points at the userdata
    // again.
    return ours ? static_cast<ObjectBox*>(lua_touserdata(L, index)) : nullptr;
}

void PushBox(lua_State* L, const ObjectBox& box) {
    new (lua_newuserdatauv(L, sizeof(ObjectBox), 0)) ObjectBox(box);
    if (box.binding)
        luaL_getmetatable(L, MetatableName(*box.binding).c_str());
    else
        luaL_getmetatable(L, kOpaqueMetatable);
    lua_setmetatable(L, -2);
}

// Nils passed explicitly count as arguments: f(1, nil) gives two entries, which rules out an
// overload of arity 1.
ScriptArgs ReadArgs(lua_State* L, int first) {
    ScriptArgs args;
    for (int i = first; i <= lua_gettop(L); ++i) args.push_back(ReadValue(L, i));
    return args;
}

ScriptValue ReadAt(lua_State* L, int index, int depth) {
    switch (lua_type(L, index)) {
        case LUA_TBOOLEAN:
            return ScriptValue::Bool(lua_toboolean(L, index));
        case LUA_TNUMBER:
            return lua_isinteger(L, index) ? ScriptValue::Int(lua_tointeger(L, index))
                                           : ScriptValue::Number(lua_tonumber(L, index));
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(L, index, &length);
            return ScriptValue::String(std::string(text, length));
        }
        case LUA_TTABLE: {
            // The outermost table has depth 0, so 32 levels are read and a table at depth 32
            // becomes nil. The stack slot is for the item being read.
            if (depth >= kMaxListDepth || !lua_checkstack(L, 1)) return ScriptValue();
            // Must be absolute: once an item is pushed, a relative index such as -1 would mean the
            // item instead of the table.
            const int table = lua_absindex(L, index);
            std::vector<ScriptValue> items;
            for (lua_Integer i = 1; i <= static_cast<lua_Integer>(lua_rawlen(L, table)); ++i) {
                lua_rawgeti(L, table, i);
                items.push_back(ReadAt(L, -1, depth + 1));
                lua_pop(L, 1);
            }
            return ScriptValue::List(std::move(items));
        }
        case LUA_TUSERDATA:
            if (const ObjectBox* box = ToBox(L, index)) return ScriptValue::Object(box->pointer, box->type);
            return ScriptValue();
        default:
            return ScriptValue();
    }
}

// Runs a bound C++ callable; C++ exceptions become script errors.
int Invoke(lua_State* L, const CallableBinding& callable, void* self, bool callsBody,
           const ScriptArgs& args) {
    ScriptValue result;
    try {
        // Scoped to the try block, so the bypass ends before the result is pushed, and also when
        // the method throws. It is set only for calls through a base() view to a method that has a
        // slot.
        std::optional<OverrideSlot::Bypass> bypass;
        if (callsBody && callable.slot) bypass.emplace(callable.slot);
        result = callable.invoke(self, args);
    } catch (const std::exception& error) {
        return Fail(L, error.what());
    }
    PushValue(L, result);
    return 1;
}

const ClassBinding& BindingUpvalue(lua_State* L) {
    return *static_cast<const ClassBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The object at index 1 when it belongs to `binding`'s class. Metamethods can be called directly by
// scripts with any arguments, so even they check.
const ObjectBox* SelfOf(lua_State* L, const ClassBinding& binding) {
    const ObjectBox* self = ToBox(L, 1);
    return self && self->binding == &binding ? self : nullptr;
}

// Upvalues: the class binding, the method name.
int CallMethodOrFail(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const std::string name = lua_tostring(L, lua_upvalueindex(2));
    const std::string qualified = binding.name() + "." + name;
    const ObjectBox* self = SelfOf(L, binding);
    // Calling obj.Method(3) without the colon puts 3 at index 1 and ends here; so does an object
    // of another class.
    if (!self) return Fail(L, qualified + " needs a " + binding.name() + " object first (call it with ':')");
    ScriptArgs padded;
    // at() finds the name because PushCallables made this closure from an entry of the same map.
    // Arguments start at index 2, after the object.
    const CallableBinding* method = ClassBinding::Select(binding.methods().at(name), ReadArgs(L, 2), padded);
    if (!method) return Fail(L, qualified + ": no overload takes these arguments");
    return Invoke(L, *method, self->pointer, self->callsBody, padded);
}

int CallFunctionOrFail(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const std::string name = lua_tostring(L, lua_upvalueindex(2));
    ScriptArgs padded;
    const CallableBinding* function =
        ClassBinding::Select(binding.functions().at(name), ReadArgs(L, 1), padded);
    if (!function) return Fail(L, binding.name() + "." + name + ": no overload takes these arguments");
    return Invoke(L, *function, nullptr, false, padded);
}

// Number keys are not converted: lua_tostring would turn the stack value into a string in place,
// and the raw lookup in IndexObjectOrFail needs the original key.
std::string KeyAt(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : std::string("?");
}

// Object __index. Upvalues: the class binding, the class table (methods and statics).
int IndexObjectOrFail(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const ObjectBox* self = SelfOf(L, binding);
    if (!self) return Fail(L, "not a " + binding.name() + " object");
    const std::string key = KeyAt(L, 2);
    if (auto field = binding.fields().find(key); field != binding.fields().end()) {
        PushValue(L, field->second.get(self->pointer));
        return 1;
    }
    lua_pushvalue(L, 2);
    // The raw read skips the class table's own metatable, so methods, functions and constants are
    // reached through an object but static fields are not.
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL) return 1;
    return Fail(L, binding.name() + " has no member '" + key + "'");
}

// Writes a field through its binding; `self` is null for static fields.
int SetField(lua_State* L, const ClassBinding& binding, const std::map<std::string, FieldBinding>& fields,
             void* self) {
    const std::string key = KeyAt(L, 2);
    auto field = fields.find(key);
    if (field == fields.end()) return Fail(L, binding.name() + " has no field '" + key + "'");
    if (!field->second.set) return Fail(L, binding.name() + "." + key + " is read-only");
    if (!field->second.set(self, ReadValue(L, 3)))
        return Fail(L, binding.name() + "." + key + ": value of the wrong kind");
    return 0;
}

int NewIndexObjectOrFail(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const ObjectBox* self = SelfOf(L, binding);
    if (!self) return Fail(L, "not a " + binding.name() + " object");
    return SetField(L, binding, binding.fields(), self->pointer);
}

// Lua calls __index only for keys missing from the table itself, so methods, functions and
// constants are normally found without coming here.
int IndexStaticOrFail(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const std::string key = KeyAt(L, 2);
    auto field = binding.staticFields().find(key);
    if (field == binding.staticFields().end())
        return Fail(L, binding.name() + " has no member '" + key + "'");
    PushValue(L, field->second.get(nullptr));
    return 1;
}

int NewIndexStaticOrFail(lua_State* L) {
    return SetField(L, BindingUpvalue(L), BindingUpvalue(L).staticFields(), nullptr);
}

int BaseOrFail(lua_State* L) {
    const ObjectBox* box = ToBox(L, 1);
    if (!box || !box->binding) return Fail(L, "base needs an object of a bound class");
    ObjectBox view = *box;
    // Only the copy is marked; the original box goes on using overrides. Both hold the same
    // pointer, so they compare equal.
    view.callsBody = true;
    PushBox(L, view);
    return 1;
}

int OpaqueIndexOrFail(lua_State* L) {
    return Fail(L, "this object has no members that scripts can reach");
}

// F must not be registered bare: its -1 is a signal for Finish, and without the wrapper no error
// would be raised.
template <int (*F)(lua_State*)>
int Protected(lua_State* L) {
    return Finish(L, F(L));
}

// PushBox makes a new userdata for each push, so one C++ object can arrive in different boxes;
// comparing the pointers makes them equal.
int EqualObjects(lua_State* L) {
    const ObjectBox* a = ToBox(L, 1);
    const ObjectBox* b = ToBox(L, 2);
    lua_pushboolean(L, a && b && a->pointer == b->pointer);
    return 1;
}

int ObjectText(lua_State* L) {
    const ObjectBox* box = ToBox(L, 1);
    if (!box) return 0;
    lua_pushfstring(L, "%s: %p", box->binding ? box->binding->name().c_str() : "object", box->pointer);
    return 1;
}

// Pops `upvalues` values into a new closure stored at table[key]; a relative `table` index counts
// from the stack with the closure on top.
void SetClosure(lua_State* L, int table, const char* key, lua_CFunction function, int upvalues) {
    lua_pushcclosure(L, function, upvalues);
    lua_setfield(L, table, key);
}

// Leaves the metatable on the stack for the caller to extend and pop. The registry keeps it under
// `name`, which is how PushBox finds it.
void NewObjectMetatable(lua_State* L, const char* name) {
    luaL_newmetatable(L, name);
    lua_pushboolean(L, 1);
    lua_rawsetp(L, -2, &kObjectMarker);
    SetClosure(L, -2, "__eq", EqualObjects, 0);
    SetClosure(L, -2, "__tostring", ObjectText, 0);
}

void PushCallables(lua_State* L, int table, const ClassBinding& binding,
                   const std::map<std::string, ClassBinding::Overloads>& callables, lua_CFunction call) {
    for (const auto& [name, overloads] : callables) {
        lua_pushlightuserdata(L, const_cast<ClassBinding*>(&binding));
        lua_pushstring(L, name.c_str());
        SetClosure(L, table, name.c_str(), call, 2);
    }
}

// The global table of one class: methods, functions and constants, statics through its metatable.
void InstallClassTable(lua_State* L, const ClassBinding& binding) {
    void* bindingPointer = const_cast<ClassBinding*>(&binding);
    lua_newtable(L);
    const int table = lua_gettop(L);
    // When names clash the later write wins: a constant replaces a function, and a function
    // replaces a method.
    PushCallables(L, table, binding, binding.methods(), Protected<CallMethodOrFail>);
    PushCallables(L, table, binding, binding.functions(), Protected<CallFunctionOrFail>);
    for (const auto& [name, value] : binding.constants()) {
        PushValue(L, value);
        lua_setfield(L, table, name.c_str());
    }
    lua_newtable(L);
    lua_pushlightuserdata(L, bindingPointer);
    lua_rawsetp(L, -2, &kClassMarker);
    lua_pushlightuserdata(L, bindingPointer);
    SetClosure(L, -2, "__index", Protected<IndexStaticOrFail>, 1);
    lua_pushlightuserdata(L, bindingPointer);
    SetClosure(L, -2, "__newindex", Protected<NewIndexStaticOrFail>, 1);
    // Attached only once the table is filled: with __newindex in place, lua_setfield on a new name
    // would go to NewIndexStaticOrFail instead of storing the value.
    lua_setmetatable(L, table);

    if (binding.type()) {
        NewObjectMetatable(L, MetatableName(binding).c_str());
        lua_pushlightuserdata(L, bindingPointer);
        lua_pushvalue(L, table);
        SetClosure(L, -2, "__index", Protected<IndexObjectOrFail>, 2);
        lua_pushlightuserdata(L, bindingPointer);
        SetClosure(L, -2, "__newindex", Protected<NewIndexObjectOrFail>, 1);
        lua_pop(L, 1);
    }
    lua_setglobal(L, binding.name().c_str());
}

}  // namespace

void InstallClasses(lua_State* L, const Bindings& bindings) {
    // Stored before the class tables are built, because pushing a constant of kind Object looks up
    // its class through this entry.
    lua_pushlightuserdata(L, const_cast<Bindings*>(&bindings));
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kBindingsKey);
    NewObjectMetatable(L, kOpaqueMetatable);
    SetClosure(L, -2, "__index", Protected<OpaqueIndexOrFail>, 0);
    lua_pop(L, 1);
    for (const auto& binding : bindings.classes()) InstallClassTable(L, *binding);
    lua_register(L, "base", Protected<BaseOrFail>);
}

const ClassBinding* ClassOfTable(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TTABLE || !lua_getmetatable(L, index)) return nullptr;
    lua_rawgetp(L, -1, &kClassMarker);
    const auto* binding = static_cast<const ClassBinding*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return binding;
}

void PushValue(lua_State* L, const ScriptValue& value) {
    switch (value.kind()) {
        case ScriptValue::Kind::Nil:
            lua_pushnil(L);
            break;
        case ScriptValue::Kind::Bool:
            lua_pushboolean(L, value.AsBool());
            break;
        case ScriptValue::Kind::Int:
            lua_pushinteger(L, value.AsInt());
            break;
        case ScriptValue::Kind::Number:
            lua_pushnumber(L, value.AsNumber());
            break;
        case ScriptValue::Kind::String:
            lua_pushlstring(L, value.AsString().data(), value.AsString().size());
            break;
        case ScriptValue::Kind::List: {
            const auto& items = value.AsList();
            // Room for the new table and one item; nested lists reserve their own as the recursion
            // goes down. On failure a nil stands in, so the caller still finds one value.
            if (!lua_checkstack(L, 2)) {
                lua_pushnil(L);
                break;
            }
            lua_createtable(L, static_cast<int>(items.size()), 0);
            for (size_t i = 0; i < items.size(); ++i) {
                PushValue(L, items[i]);
                // Lua lists start at 1, so items[0] goes to t[1]. A nil item leaves a gap, at
                // which Lua's length operator may stop.
                lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
            }
            break;
        }
        case ScriptValue::Kind::Object:
            // Find gives null for a type with no binding, and PushBox then uses the opaque
            // metatable. Ordinary handles start with callsBody false, so overrides apply to them.
            PushBox(L, {value.AsObject(), value.objectType(), BindingsOf(L).Find(value.objectType()), false});
            break;
    }
}

ScriptValue ReadValue(lua_State* L, int index) {
    return ReadAt(L, index, 0);
}

int Fail(lua_State* L, const std::string& message) {
    lua_pushlstring(L, message.data(), message.size());
    return -1;
}

int Finish(lua_State* L, int results) {
    // Zero is a valid count, used by functions that return nothing, so only negative values mean
    // an error. lua_error does not return.
    return results >= 0 ? results : lua_error(L);
}

}  // namespace scripting::lua
