/*
 * Demangles type names through the C++ ABI for handler messages.
 */
#include "game/core/call_back.h"

#include <cxxabi.h>

#include <cstdlib>

namespace game::detail {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The ABI call allocates with malloc, so the owner releases with free.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || name == nullptr) return type.name();
    return name.get();
}

}  // namespace game::detail
