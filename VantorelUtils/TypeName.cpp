/*
 * Demangles the runtime type name and keeps what follows the last "::"; if demangling fails, the
 * raw name goes through the same cut.
 */
#include "VantorelUtils/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Vantorel::Utils {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace Vantorel::Utils
