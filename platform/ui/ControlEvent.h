#pragma once

#include "platform/base/Dispatch.h"

#include <functional>
#include <type_traits>

namespace platform {

// Raises a control's event through the dispatcher when the window has bound a handler to it.
template <class Result, class C, class... Args>
void raiseEvent(
    const std::function<Result(C&, Args...)>& event, C& control, std::type_identity_t<Args>... args)
{
    if (event)
        dispatch([&] { event(control, args...); });
}

} // namespace platform
