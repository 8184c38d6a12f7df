#pragma once
// Member-function call-backs paired with a target object. Callers pass ordinary member pointers
// (`&Panel::onDone`); the target may be of a class derived from the member's class.
#include <string>
#include <type_traits>

namespace engine {

// A comparable identity for a member pointer (used to unschedule or remove a specific one).
template <class S>
std::string selectorKey(S selector) {
    static_assert(std::is_member_function_pointer_v<S>);
    return std::string(reinterpret_cast<const char*>(&selector), sizeof(selector));
}

}  // namespace engine
