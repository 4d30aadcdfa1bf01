#include "scripting/ScriptValue.h"

namespace scripting {

ScriptValue ScriptValue::Bool(bool b) {
    ScriptValue v;
    v.kind_ = Kind::Bool;
    v.bool_ = b;
    return v;
}

ScriptValue ScriptValue::Int(int64_t i) {
    ScriptValue v;
    v.kind_ = Kind::Int;
    v.int_ = i;
    return v;
}

ScriptValue ScriptValue::Number(double d) {
    ScriptValue v;
    v.kind_ = Kind::Number;
    v.number_ = d;
    return v;
}

ScriptValue ScriptValue::String(std::string s) {
    ScriptValue v;
    v.kind_ = Kind::String;
    v.string_ = std::move(s);
    return v;
}

ScriptValue ScriptValue::List(std::vector<ScriptValue> items) {
    ScriptValue v;
    v.kind_ = Kind::List;
    v.list_ = std::move(items);
    return v;
}

ScriptValue ScriptValue::Object(void* ptr, std::type_index type, Life life) {
    ScriptValue v;
    v.kind_ = Kind::Object;
    v.object_ = ptr;
    v.objectType_ = type;
    v.life_ = std::move(life);
    return v;
}

ScriptValue ScriptValue::Function(Callable call, Life life) {
    ScriptValue v;
    v.kind_ = Kind::Function;
    v.function_ = std::make_shared<const Callable>(std::move(call));
    v.life_ = std::move(life);
    return v;
}

bool ScriptValue::AsBool() const {
    switch (kind_) {
        case Kind::Nil:
            return false;
        case Kind::Bool:
            return bool_;
        default:
            // This includes integer 0 and the empty string.
            return true;  // scripts treat every other value as true
    }
}

int64_t ScriptValue::AsInt() const {
    if (kind_ == Kind::Int) return int_;
    // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (kind_ == Kind::Number) return static_cast<int64_t>(number_);
    if (kind_ == Kind::Bool) return bool_ ? 1 : 0;
    return 0;
}

double ScriptValue::AsNumber() const {
    if (kind_ == Kind::Number) return number_;
    if (kind_ == Kind::Int) return static_cast<double>(int_);
    // A bool lands here too, so true reads as 0 although AsInt gives 1.
    return 0;
}

}  // namespace scripting
