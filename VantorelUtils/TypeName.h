#pragma once
// The plain class name of a type (no namespaces), for objects named after their class and
// for diagnostics.
#include <string>
#include <typeinfo>

namespace Vantorel::Utils {

std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string TypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace Vantorel::Utils
