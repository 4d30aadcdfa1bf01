#pragma once
// A value crossing between C++ and scripts: nil, bool, integer, number, string, a list, a pointer to a
// C++ object of a bound class (its dynamic type picks the script-side class), or a C++ callable.
//
// Objects and callables may carry the life of what they point at or call into: once it has ended the
// value is gone, and scripts get an error instead of touching freed memory.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Object.h"

namespace scripting {

class ScriptValue {
  public:
    enum class Kind { Nil, Bool, Int, Number, String, List, Object, Function };
    using Callable = std::function<ScriptValue(const std::vector<ScriptValue>& args)>;
    using Life = std::shared_ptr<engine::ObjectLife>;

    ScriptValue() = default;
    static ScriptValue Bool(bool b);
    static ScriptValue Int(int64_t i);
    static ScriptValue Number(double d);
    static ScriptValue String(std::string s);
    static ScriptValue List(std::vector<ScriptValue> items);
    // Without a life the object is taken to outlive every script that sees it.
    static ScriptValue Object(void* ptr, std::type_index type, Life life = nullptr);
    static ScriptValue Function(Callable call, Life life = nullptr);

    Kind kind() const { return kind_; }
    bool IsNil() const { return kind_ == Kind::Nil; }
    bool AsBool() const;
    int64_t AsInt() const;
    double AsNumber() const;
    const std::string& AsString() const { return string_; }
    const std::vector<ScriptValue>& AsList() const { return list_; }
    // Null once the object is gone.
    void* AsObject() const { return IsGone() ? nullptr : object_; }
    std::type_index objectType() const { return objectType_; }
    const std::shared_ptr<const Callable>& AsFunction() const { return function_; }
    const Life& life() const { return life_; }
    // An object or callable whose life has ended.
    bool IsGone() const { return life_ && !life_->alive; }

  private:
    Kind kind_ = Kind::Nil;
    bool bool_ = false;
    int64_t int_ = 0;
    double number_ = 0;
    std::string string_;
    std::vector<ScriptValue> list_;
    void* object_ = nullptr;
    std::type_index objectType_ = typeid(void);
    std::shared_ptr<const Callable> function_;
    Life life_;
};

// Classes whose objects tell when they are gone (every engine object, and plain classes that keep
// an ObjectLife of their own).
template <class T>
concept HasObjectLife = requires(const T& object) {
    { object.life() } -> std::convertible_to<ScriptValue::Life>;
};

// Conversions used by override slots and bindings. Enums travel as their integer value.
inline ScriptValue ToScript(const ScriptValue& v) {
    return v;
}
inline ScriptValue ToScript(bool b) {
    return ScriptValue::Bool(b);
}
inline ScriptValue ToScript(const std::string& s) {
    return ScriptValue::String(s);
}
inline ScriptValue ToScript(const char* s) {
    return ScriptValue::String(s);
}
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) ScriptValue ToScript(T v) {
    if constexpr (std::is_integral_v<T>)
        return ScriptValue::Int(static_cast<int64_t>(v));
    else
        return ScriptValue::Number(static_cast<double>(v));
}
template <class T>
requires std::is_enum_v<T> ScriptValue ToScript(T v) {
    return ScriptValue::Int(static_cast<int64_t>(v));
}
template <class T>
requires std::is_class_v<T> ScriptValue ToScript(T* object) {
    if (!object) return ScriptValue();
    if constexpr (HasObjectLife<T>)
        return ScriptValue::Object(static_cast<void*>(object), typeid(T), object->life());
    else
        return ScriptValue::Object(static_cast<void*>(object), typeid(T));
}
template <class T>
ScriptValue ToScript(const engine::Ref<T>& ref) {
    return ToScript(ref.get());
}
template <class T>
ScriptValue ToScript(const std::unique_ptr<T>& owned) {
    return ToScript(owned.get());
}
template <class T>
ScriptValue ToScript(const std::optional<T>& value) {
    return value ? ToScript(*value) : ScriptValue();
}
template <class T>
ScriptValue ToScript(const std::vector<T>& items) {
    std::vector<ScriptValue> out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(ToScript(item));
    return ScriptValue::List(std::move(out));
}

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsVector = false;
template <class T>
inline constexpr bool kIsVector<std::vector<T>> = true;

// The reverse, for results and arguments handed over by a script. Mismatched kinds give the type's
// empty value; check with Converts first where a mismatch matters.
template <class T>
T FromScript(const ScriptValue& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v.AsBool();
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(v.AsInt());
    else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(v.AsInt());
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(v.AsNumber());
    else if constexpr (std::is_same_v<T, std::string>)
        return v.AsString();
    else if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(v.AsObject());
    else if constexpr (kIsOptional<T>) {
        if (v.IsNil()) return std::nullopt;
        return FromScript<typename T::value_type>(v);
    } else if constexpr (kIsVector<T>) {
        T items;
        for (const ScriptValue& item : v.AsList()) items.push_back(FromScript<typename T::value_type>(item));
        return items;
    } else {
        static_assert(std::is_same_v<T, ScriptValue>, "no script conversion for this type");
        return v;
    }
}

// Whether `v` has the kind FromScript<T> reads. Objects must carry exactly the type T points to, so a
// script cannot hand one class's object where another is expected.
template <class T>
bool Converts(const ScriptValue& v) {
    using Kind = ScriptValue::Kind;
    if constexpr (std::is_same_v<T, bool>)
        return v.kind() == Kind::Bool || v.IsNil();
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return v.kind() == Kind::Int || v.kind() == Kind::Number;
    else if constexpr (std::is_same_v<T, std::string>)
        return v.kind() == Kind::String;
    else if constexpr (std::is_pointer_v<T>)
        return v.IsNil() || (v.kind() == Kind::Object &&
                             v.objectType() == typeid(std::remove_cv_t<std::remove_pointer_t<T>>));
    else if constexpr (kIsOptional<T>)
        return v.IsNil() || Converts<typename T::value_type>(v);
    else if constexpr (kIsVector<T>) {
        if (v.kind() != Kind::List) return false;
        for (const ScriptValue& item : v.AsList())
            if (!Converts<typename T::value_type>(item)) return false;
        return true;
    } else {
        static_assert(std::is_same_v<T, ScriptValue>, "no script conversion for this type");
        return true;
    }
}

}  // namespace scripting
