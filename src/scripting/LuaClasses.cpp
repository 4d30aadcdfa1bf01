#include "scripting/LuaClasses.h"

#include <lua.hpp>

#include <new>
#include <optional>

#include "scripting/LuaBoundary.h"

namespace scripting::lua {
namespace {

// The userdata of an object handed to Lua; its __gc runs the destructor. Copying one cannot throw.
struct ObjectBox {
    void* pointer;
    std::type_index type;
    ScriptValue::Life life;       // null: the object outlives the state
    const ClassBinding* binding;  // null for objects of unbound classes
    bool callsBody;               // made by base(): slotted methods skip their slot once

    bool gone() const { return life && !life->alive; }
};

// The userdata of a C++ callable handed to Lua.
struct CallableBox {
    std::shared_ptr<const ScriptValue::Callable> function;
    ScriptValue::Life life;  // null: the callable outlives the state

    bool gone() const { return life && !life->alive; }
};

// Addresses used as registry and metatable keys. A bound class's object metatable is registered
// under the address of its binding.
const char kBindingsKey = 0;
const char kObjectMarker = 0;
const char kClassMarker = 0;
const char kOpaqueMetatable = 0;
const char kCallableMetatable = 0;
// Nested tables deeper than this read as nil (a table may contain itself).
constexpr int kMaxListDepth = 32;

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

// A full userdata holding a T made of `parts`, destroyed by the __gc of the metatable registered under
// `metatableKey`. The T is made only once nothing that can fail stands between it and its metatable,
// and only from references, so a failing allocation leaves no C++ object behind.
template <class T, class... Parts>
void PushUserdata(lua_State* L, const void* metatableKey, const Parts&... parts) {
    void* memory = lua_newuserdatauv(L, sizeof(T), 0);
    lua_rawgetp(L, LUA_REGISTRYINDEX, metatableKey);
    new (memory) T{parts...};
    lua_setmetatable(L, -2);
}

template <class T>
int DestroyUserdata(lua_State* L) {
    static_cast<T*>(lua_touserdata(L, 1))->~T();
    return 0;
}

void PushBox(lua_State* L, void* pointer, std::type_index type, const ScriptValue::Life& life,
             const ClassBinding* binding, bool callsBody) {
    const void* metatable = binding ? static_cast<const void*>(binding) : &kOpaqueMetatable;
    PushUserdata<ObjectBox>(L, metatable, pointer, type, life, binding, callsBody);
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

Reply Invoke(const CallableBinding& callable, void* self, bool callsBody, const ScriptArgs& args) {
    std::optional<OverrideSlot::Bypass> bypass;
    if (callsBody && callable.slot) bypass.emplace(callable.slot);
    return Reply::Value(callable.invoke(self, args));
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
Reply CallMethod(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const std::string name = lua_tostring(L, lua_upvalueindex(2));
    const std::string qualified = binding.name() + "." + name;
    const ObjectBox* self = SelfOf(L, binding);
    if (!self)
        return Reply::Error(qualified + " needs a " + binding.name() + " object first (call it with ':')");
    if (self->gone()) return Reply::Error(Destroyed(qualified));
    const ScriptArgs args = ReadArgs(L, 2);
    if (AnyGone(args)) return Reply::Error(Destroyed(qualified + " argument"));
    ScriptArgs padded;
    const CallableBinding* method = ClassBinding::Select(binding.methods().at(name), args, padded);
    if (!method) return Reply::Error(qualified + ": no overload takes these arguments");
    return Invoke(*method, self->pointer, self->callsBody, padded);
}

Reply CallFunction(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const std::string name = lua_tostring(L, lua_upvalueindex(2));
    const std::string qualified = binding.name() + "." + name;
    const ScriptArgs args = ReadArgs(L, 1);
    if (AnyGone(args)) return Reply::Error(Destroyed(qualified + " argument"));
    ScriptArgs padded;
    const CallableBinding* function = ClassBinding::Select(binding.functions().at(name), args, padded);
    if (!function) return Reply::Error(qualified + ": no overload takes these arguments");
    return Invoke(*function, nullptr, false, padded);
}

// A script-side function that calls a C++ callable. Upvalue: its CallableBox.
Reply CallCallable(lua_State* L) {
    const auto& callable = *static_cast<const CallableBox*>(lua_touserdata(L, lua_upvalueindex(1)));
    if (callable.gone()) return Reply::Error("callback: its owner was destroyed");
    const ScriptArgs args = ReadArgs(L, 1);
    if (AnyGone(args)) return Reply::Error(Destroyed("callback argument"));
    return Reply::Value((*callable.function)(args));
}

// Number keys are not converted: lua_tostring would turn the stack value into a string in place,
// and the raw lookup in IndexObjectOrFail needs the original key.
std::string KeyAt(lua_State* L, int index) {
    return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : std::string("?");
}

// Object __index. Upvalues: the class binding, the class table (methods and statics).
Reply IndexObject(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const ObjectBox* self = SelfOf(L, binding);
    if (!self) return Reply::Error("not a " + binding.name() + " object");
    const std::string key = KeyAt(L, 2);
    if (self->gone()) return Reply::Error(Destroyed(binding.name() + "." + key));
    if (auto field = binding.fields().find(key); field != binding.fields().end())
        return Reply::Value(field->second.get(self->pointer));
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL) return Reply::Pushed(1);
    return Reply::Error(binding.name() + " has no member '" + key + "'");
}

// Writes a field through its binding; `self` is null for static fields.
Reply SetField(lua_State* L, const ClassBinding& binding, const std::map<std::string, FieldBinding>& fields,
               void* self) {
    const std::string key = KeyAt(L, 2);
    auto field = fields.find(key);
    if (field == fields.end()) return Reply::Error(binding.name() + " has no field '" + key + "'");
    if (!field->second.set) return Reply::Error(binding.name() + "." + key + " is read-only");
    if (!field->second.set(self, ReadValue(L, 3)))
        return Reply::Error(binding.name() + "." + key + ": value of the wrong kind");
    return Reply::Nothing();
}

Reply NewIndexObject(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const ObjectBox* self = SelfOf(L, binding);
    if (!self) return Reply::Error("not a " + binding.name() + " object");
    if (self->gone()) return Reply::Error(Destroyed(binding.name() + "." + KeyAt(L, 2)));
    return SetField(L, binding, binding.fields(), self->pointer);
}

Reply IndexStatic(lua_State* L) {
    const ClassBinding& binding = BindingUpvalue(L);
    const std::string key = KeyAt(L, 2);
    auto field = binding.staticFields().find(key);
    if (field == binding.staticFields().end())
        return Reply::Error(binding.name() + " has no member '" + key + "'");
    return Reply::Value(field->second.get(nullptr));
}

Reply NewIndexStatic(lua_State* L) {
    return SetField(L, BindingUpvalue(L), BindingUpvalue(L).staticFields(), nullptr);
}

// base(obj). Only plain data in this frame, so it may raise directly.
int Base(lua_State* L) {
    const ObjectBox* box = ToBox(L, 1);
    if (!box || !box->binding) return luaL_error(L, "base needs an object of a bound class");
    PushBox(L, box->pointer, box->type, box->life, box->binding, true);
    return 1;
}

int OpaqueIndex(lua_State* L) {
    return luaL_error(L, "this object has no members that scripts can reach");
}

void PushCallable(lua_State* L, const ScriptValue& callable) {
    PushUserdata<CallableBox>(L, &kCallableMetatable, callable.AsFunction(), callable.life());
    lua_pushcclosure(L, Bound<CallCallable>, 1);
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

// Leaves on the stack a new metatable, registered under `key`, for userdata holding a T.
template <class T>
void NewMetatable(lua_State* L, const void* key, const char* name) {
    lua_newtable(L);
    lua_pushstring(L, name);
    lua_setfield(L, -2, "__name");
    SetClosure(L, -2, "__gc", DestroyUserdata<T>, 0);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

void NewObjectMetatable(lua_State* L, const void* key, const char* name) {
    NewMetatable<ObjectBox>(L, key, name);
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
    PushCallables(L, table, binding, binding.methods(), Bound<CallMethod>);
    PushCallables(L, table, binding, binding.functions(), Bound<CallFunction>);
    for (const auto& [name, value] : binding.constants()) {
        PushValue(L, value);
        lua_setfield(L, table, name.c_str());
    }
    lua_newtable(L);
    lua_pushlightuserdata(L, bindingPointer);
    lua_rawsetp(L, -2, &kClassMarker);
    lua_pushlightuserdata(L, bindingPointer);
    SetClosure(L, -2, "__index", Bound<IndexStatic>, 1);
    lua_pushlightuserdata(L, bindingPointer);
    SetClosure(L, -2, "__newindex", Bound<NewIndexStatic>, 1);
    lua_setmetatable(L, table);

    if (binding.type()) {
        NewObjectMetatable(L, bindingPointer, binding.name().c_str());
        lua_pushlightuserdata(L, bindingPointer);
        lua_pushvalue(L, table);
        SetClosure(L, -2, "__index", Bound<IndexObject>, 2);
        lua_pushlightuserdata(L, bindingPointer);
        SetClosure(L, -2, "__newindex", Bound<NewIndexObject>, 1);
        lua_pop(L, 1);
    }
    lua_setglobal(L, binding.name().c_str());
}

}  // namespace

void InstallClasses(lua_State* L, const Bindings& bindings) {
    lua_pushlightuserdata(L, const_cast<Bindings*>(&bindings));
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kBindingsKey);
    NewObjectMetatable(L, &kOpaqueMetatable, "object");
    SetClosure(L, -2, "__index", OpaqueIndex, 0);
    lua_pop(L, 1);
    NewMetatable<CallableBox>(L, &kCallableMetatable, "callable");
    lua_pop(L, 1);
    for (const auto& binding : bindings.classes()) InstallClassTable(L, *binding);
    lua_register(L, "base", Base);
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
                PushBox(L, value.AsObject(), value.objectType(), value.life(),
                        BindingsOf(L).Find(value.objectType()), false);
            break;
        case ScriptValue::Kind::Function:
            PushCallable(L, value);
            break;
    }
}

ScriptValue ReadValue(lua_State* L, int index) {
    return ReadAt(L, index, 0);
}

}  // namespace scripting::lua
