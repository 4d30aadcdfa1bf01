/*
 * Demangles a type's name and strips it down to the bare class name.
 */
#include "ui/core/Singletons.h"

#include <cxxabi.h>

#include <cstdlib>

namespace singleton_detail {

std::string SimpleClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 ? demangled : type.name();
    std::free(demangled);
    // Template arguments go first, or the last "::" could lie inside them: a::B<c::D> gives B.
    name = name.substr(0, name.find('<'));
    size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace singleton_detail
