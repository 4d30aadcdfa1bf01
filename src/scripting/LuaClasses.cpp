#include "scripting/LuaClasses.h"

#include <lua.hpp>

#include <exception>
#include <new>
#include <optional>

namespace scripting::lua {
namespace {

// The userdata of an object handed to Lua; its __gc runs the destructor.
struct ObjectBox {
    void* pointer;
    std::type_index type;
    ScriptValue::Life life;       // null: the object outlives the state
    const ClassBinding* binding;  // null for objects of unbound classes
    bool callsBody;               // made by base(): slotted methods skip their slot once

    bool gone() const { return life && !life->alive; }
};

// Addresses used as registry and metatable keys.
const char kBindingsKey = 0;
const char kObjectMarker = 0;
const char kClassMarker = 0;
constexpr const char* kOpaqueMetatable = "zorbly.object";
constexpr const char* kCallableMetatable = "zorbly.callable";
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

ObjectBox* ToBox(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || !lua_getmetatable(L, index)) return nullptr;
    lua_rawgetp(L, -1, &kObjectMarker);
    const bool ours = lua_toboolean(L, -1);
    lua_pop(L, 2);
    return ours ? static_cast<ObjectBox*>(lua_touserdata(L, index)) : nullptr;
}

// A full userdata holding a copy of `value`, destroyed by the metatable's __gc. The copy is made only
// once nothing that can fail stands between it and its metatable.
template <class T>
void PushUserdata(lua_State* L, const T& value, const char* metatable) {
    void* memory = lua_newuserdatauv(L, sizeof(T), 0);
    luaL_getmetatable(L, metatable);
    new (memory) T(value);
    lua_setmetatable(L, -2);
}

template <class T>
int DestroyUserdata(lua_State* L) {
    static_cast<T*>(lua_touserdata(L, 1))->~T();
    return 0;
}

void PushBox(lua_State* L, const ObjectBox& box) {
    PushUserdata(L, box, box.binding ? MetatableName(*box.binding).c_str() : kOpaqueMetatable);
}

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
            if (depth >= kMaxListDepth || !lua_checkstack(L, 1)) return ScriptValue();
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
            if (const ObjectBox* box = ToBox(L, index))
                return ScriptValue::Object(box->pointer, box->type, box->life);
            return ScriptValue();
        default:
            return ScriptValue();
    }
}

std::string Destroyed(const std::string& what) {
    return what + ": the object was destroyed";
}

// Objects handed back by a script must still be alive before C++ sees them.
bool AnyGone(const ScriptArgs& args) {
    for (const ScriptValue& arg : args)
        if (arg.IsGone()) return true;
    return false;
}

// Runs a bound C++ callable; C++ exceptions become script errors.
int Invoke(lua_State* L, const CallableBinding& callable, void* self, bool callsBody,
           const ScriptArgs& args) {
    ScriptValue result;
    try {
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
    if (!self) return Fail(L, qualified + " needs a " + binding.name() + " object first (call it with ':')");
    if (self->gone()) return Fail(L, Destroyed(qualified));
    const ScriptArgs args = ReadArgs(L, 2);
    if (AnyGone(args)) return Fail(L, Destroyed(qualified + " argument"));
    ScriptArgs padded;
    const CallableBinding* method = ClassBinding::Select(binding.methods().at(name), args, padded);
    if (!method) return Fail(L, qualified + ": no overload takes these arguments");
    return Invoke(L, *method, self->pointer, self->callsBody, padded);
}

int CallFunctionOrFail(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const std::string name = lua_tostring(L, lua_upvalueindex(2));
    const std::string qualified = binding.name() + "." + name;
    const ScriptArgs args = ReadArgs(L, 1);
    if (AnyGone(args)) return Fail(L, Destroyed(qualified + " argument"));
    ScriptArgs padded;
    const CallableBinding* function = ClassBinding::Select(binding.functions().at(name), args, padded);
    if (!function) return Fail(L, qualified + ": no overload takes these arguments");
    return Invoke(L, *function, nullptr, false, padded);
}

// A script-side function that calls a C++ callable. Upvalue: the userdata holding the value.
int CallCallableOrFail(lua_State* L) {
    const auto& callable = *static_cast<const ScriptValue*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (callable.IsGone()) return Fail(L, "callback: its owner was destroyed");
    const ScriptArgs args = ReadArgs(L, 1);
    if (AnyGone(args)) return Fail(L, Destroyed("callback argument"));
    ScriptValue result;
    try {
        result = (*callable.AsFunction())(args);
    } catch (const std::exception& error) {
        return Fail(L, error.what());
    }
    PushValue(L, result);
    return 1;
}

std::string KeyAt(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : std::string("?");
}

// Object __index. Upvalues: the class binding, the class table (methods and statics).
int IndexObjectOrFail(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const ObjectBox* self = SelfOf(L, binding);
    if (!self) return Fail(L, "not a " + binding.name() + " object");
    const std::string key = KeyAt(L, 2);
    if (self->gone()) return Fail(L, Destroyed(binding.name() + "." + key));
    if (auto field = binding.fields().find(key); field != binding.fields().end()) {
        PushValue(L, field->second.get(self->pointer));
        return 1;
    }
    lua_pushvalue(L, 2);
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
    if (self->gone()) return Fail(L, Destroyed(binding.name() + "." + KeyAt(L, 2)));
    return SetField(L, binding, binding.fields(), self->pointer);
}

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
    view.callsBody = true;
    PushBox(L, view);
    return 1;
}

int OpaqueIndexOrFail(lua_State* L) {
    return Fail(L, "this object has no members that scripts can reach");
}

template <int (*F)(lua_State*)>
int Protected(lua_State* L) {
    return Finish(L, F(L));
}

void PushCallable(lua_State* L, const ScriptValue& callable) {
    PushUserdata(L, callable, kCallableMetatable);
    lua_pushcclosure(L, Protected<CallCallableOrFail>, 1);
}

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

void NewObjectMetatable(lua_State* L, const char* name) {
    luaL_newmetatable(L, name);
    lua_pushboolean(L, 1);
    lua_rawsetp(L, -2, &kObjectMarker);
    SetClosure(L, -2, "__gc", DestroyUserdata<ObjectBox>, 0);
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
    lua_pushlightuserdata(L, const_cast<Bindings*>(&bindings));
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kBindingsKey);
    NewObjectMetatable(L, kOpaqueMetatable);
    SetClosure(L, -2, "__index", Protected<OpaqueIndexOrFail>, 0);
    lua_pop(L, 1);
    luaL_newmetatable(L, kCallableMetatable);
    SetClosure(L, -2, "__gc", DestroyUserdata<ScriptValue>, 0);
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
            if (!lua_checkstack(L, 2)) {
                lua_pushnil(L);
                break;
            }
            lua_createtable(L, static_cast<int>(items.size()), 0);
            for (size_t i = 0; i < items.size(); ++i) {
                PushValue(L, items[i]);
                lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
            }
            break;
        }
        case ScriptValue::Kind::Object:
            if (value.IsGone())
                lua_pushnil(L);
            else
                PushBox(L, {value.AsObject(), value.objectType(), value.life(),
                            BindingsOf(L).Find(value.objectType()), false});
            break;
        case ScriptValue::Kind::Function:
            PushCallable(L, value);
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
    return results >= 0 ? results : lua_error(L);
}

}  // namespace scripting::lua
