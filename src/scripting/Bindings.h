#pragma once
// The C++ classes scripts can reach, by script name: their methods, fields, static functions, static
// fields and constants. A class bound with a C++ type gives its objects a script-side class, found by
// the std::type_index a ScriptValue carries; a table without a type holds only statics (enum values,
// services such as the log).
//
//   bindings.Class<GameCore>("GameCore")
//       .Method("Move", &GameCore::Move, GameCore::__Hotfix0_Move)
//       .Method<bool(int, std::optional<std::vector<int>>)>("SaveLevelInfo", &GameCore::SaveLevelInfo,
//                                                             GameCore::__Hotfix0_SaveLevelInfo)
//       .Field("Line", &GameCore::Line)
//       .StaticField("MaxLevel", &GameCore::MaxLevel);
//   bindings.Table("Direction").Constant("Up", Direction::Up);
//
// Several methods may share one script name (overloads): a call picks the first whose parameters
// accept the arguments, missing trailing arguments counting as nil.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "scripting/OverrideSlot.h"
#include "scripting/ScriptValue.h"

namespace scripting {

using ScriptArgs = std::vector<ScriptValue>;

// One callable signature: a method (self is the object) or a static function (self is unused).
struct CallableBinding {
    size_t arity = 0;
    std::function<bool(const ScriptArgs&)> accepts;  // arguments already padded to arity
    std::function<ScriptValue(void* self, const ScriptArgs&)> invoke;
    const OverrideSlot* slot = nullptr;  // the method's own override slot, if it has one
};

struct FieldBinding {
    std::function<ScriptValue(void* self)> get;
    std::function<bool(void* self, const ScriptValue&)> set;  // empty = read-only; false = wrong kind
};

class ClassBinding {
  public:
    using Overloads = std::vector<CallableBinding>;

    ClassBinding(std::string name, std::optional<std::type_index> type)
        : name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    // The C++ type of the class's objects; none for a table of statics.
    const std::optional<std::type_index>& type() const { return type_; }

    const std::map<std::string, Overloads>& methods() const { return methods_; }
    const std::map<std::string, Overloads>& functions() const { return functions_; }
    const std::map<std::string, FieldBinding>& fields() const { return fields_; }
    const std::map<std::string, FieldBinding>& staticFields() const { return staticFields_; }
    const std::map<std::string, ScriptValue>& constants() const { return constants_; }

    void AddMethod(const std::string& name, CallableBinding method) {
        methods_[name].push_back(std::move(method));
    }
    void AddFunction(const std::string& name, CallableBinding function) {
        functions_[name].push_back(std::move(function));
    }
    void AddField(const std::string& name, FieldBinding field) { fields_[name] = std::move(field); }
    void AddStaticField(const std::string& name, FieldBinding field) {
        staticFields_[name] = std::move(field);
    }
    void AddConstant(const std::string& name, ScriptValue value) { constants_[name] = std::move(value); }

    // The first overload that accepts `args` (padded with nil to its arity, in `padded`), or null.
    static const CallableBinding* Select(const Overloads& overloads, const ScriptArgs& args,
                                         ScriptArgs& padded);

  private:
    std::string name_;
    std::optional<std::type_index> type_;
    std::map<std::string, Overloads> methods_;
    std::map<std::string, Overloads> functions_;
    std::map<std::string, FieldBinding> fields_;
    std::map<std::string, FieldBinding> staticFields_;
    std::map<std::string, ScriptValue> constants_;
};

namespace detail {

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R(A...)> {
    using Result = R;
    static constexpr size_t kArity = sizeof...(A);

    static bool Accepts(const ScriptArgs& args) { return AcceptsEach(args, std::index_sequence_for<A...>{}); }
    template <class Call>
    static ScriptValue Apply(Call&& call, const ScriptArgs& args) {
        return ApplyEach(std::forward<Call>(call), args, std::index_sequence_for<A...>{});
    }

  private:
    template <size_t... I>
    static bool AcceptsEach(const ScriptArgs& args, std::index_sequence<I...>) {
        return (Converts<std::decay_t<A>>(args[I]) && ...);
    }
    template <class Call, size_t... I>
    static ScriptValue ApplyEach(Call&& call, const ScriptArgs& args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            call(FromScript<std::decay_t<A>>(args[I])...);
            return ScriptValue();
        } else {
            return ToScript(call(FromScript<std::decay_t<A>>(args[I])...));
        }
    }
};
template <class R, class... A>
struct Signature<R(A...) const> : Signature<R(A...)> {};

}  // namespace detail

// Statics, shared by typed classes and tables of statics.
template <class Self>
class StaticsBuilder {
  public:
    explicit StaticsBuilder(ClassBinding& binding) : binding_(binding) {}

    template <class R, class... A>
    Self& Function(const std::string& name, R (*function)(A...)) {
        using Sig = detail::Signature<R(A...)>;
        binding_.AddFunction(
            name,
            {Sig::kArity, &Sig::Accepts,
             [function](void*, const ScriptArgs& args) { return Sig::Apply(function, args); }, nullptr});
        return self();
    }
    template <class V>
    Self& StaticField(const std::string& name, V* field) {
        binding_.AddStaticField(name, {[field](void*) { return ToScript(*field); },
                                       [field](void*, const ScriptValue& v) {
                                           if (!Converts<V>(v)) return false;
                                           *field = FromScript<V>(v);
                                           return true;
                                       }});
        return self();
    }
    template <class V>
    Self& Constant(const std::string& name, V value) {
        binding_.AddConstant(name, ToScript(value));
        return self();
    }

  protected:
    Self& self() { return static_cast<Self&>(*this); }
    ClassBinding& binding_;
};

class TableBuilder : public StaticsBuilder<TableBuilder> {
  public:
    using StaticsBuilder::StaticsBuilder;
};

template <class T>
class ClassBuilder : public StaticsBuilder<ClassBuilder<T>> {
  public:
    using StaticsBuilder<ClassBuilder<T>>::StaticsBuilder;

    // `F` names one overload: Method<void(int, int)>("RemoveItem", &T::RemoveItem, slot).
    template <class F>
    ClassBuilder& Method(const std::string& name, F T::*method, const OverrideSlot& slot) {
        return AddMethod(name, method, &slot);
    }
    template <class F>
    ClassBuilder& Method(const std::string& name, F T::*method) {
        return AddMethod(name, method, nullptr);
    }

    template <class V>
    ClassBuilder& Field(const std::string& name, V T::*field) {
        this->binding_.AddField(name,
                                {[field](void* self) { return ToScript(static_cast<T*>(self)->*field); },
                                 [field](void* self, const ScriptValue& v) {
                                     if (!Converts<V>(v)) return false;
                                     static_cast<T*>(self)->*field = FromScript<V>(v);
                                     return true;
                                 }});
        return *this;
    }
    template <class V>
    ClassBuilder& ReadOnlyField(const std::string& name, V T::*field) {
        this->binding_.AddField(
            name, {[field](void* self) { return ToScript(static_cast<T*>(self)->*field); }, {}});
        return *this;
    }

  private:
    template <class F>
    ClassBuilder& AddMethod(const std::string& name, F T::*method, const OverrideSlot* slot) {
        using Sig = detail::Signature<F>;
        this->binding_.AddMethod(
            name, {Sig::kArity, &Sig::Accepts,
                   [method](void* self, const ScriptArgs& args) {
                       auto call = [self, method](auto&&... a) {
                           return (static_cast<T*>(self)->*method)(std::forward<decltype(a)>(a)...);
                       };
                       return Sig::Apply(call, args);
                   },
                   slot});
        return *this;
    }
};

class Bindings {
  public:
    // A class whose objects scripts can hold; registering a name again extends the same class.
    template <class T>
    ClassBuilder<T> Class(const std::string& name) {
        return ClassBuilder<T>(Add(name, std::type_index(typeid(T))));
    }
    // A table of statics only.
    TableBuilder Table(const std::string& name) { return TableBuilder(Add(name, std::nullopt)); }

    const ClassBinding* Find(std::type_index type) const;
    const ClassBinding* Find(const std::string& name) const;
    const std::vector<std::unique_ptr<ClassBinding>>& classes() const { return classes_; }

  private:
    ClassBinding& Add(const std::string& name, std::optional<std::type_index> type);

    std::vector<std::unique_ptr<ClassBinding>> classes_;
    std::map<std::type_index, ClassBinding*> byType_;
};

}  // namespace scripting
