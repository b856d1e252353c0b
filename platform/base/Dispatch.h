#pragma once

#include "platform/errors/RuntimeException.h"

#include <exception>
#include <functional>

namespace platform {

// Runs a handler of the program. A RuntimeException escaping it goes to the report of unhandled
// errors and the program goes on; no exception leaves this function.
void dispatch(const std::function<void()>& handler) noexcept;

// Runs the action once no handler runs on this thread: at once, or when the outermost handler
// returns. A modal loop runs handlers inside another one, whose window must outlive them all.
void afterHandlers(std::function<void()> action);

// What dispatch hands an escaping error to: the application's report of unhandled errors, which
// the application installs. Without one, the framework's own report on standard error.
class ErrorReport {
public:
    virtual void reportUnhandled(const RuntimeException* error) = 0;

protected:
    ~ErrorReport() = default;
};
// Nil restores the framework's own.
void installErrorReport(ErrorReport* report);

// The framework's own report of an error, on standard error; `error` may be nil.
void writeFrameworkReport(const RuntimeException* error) noexcept;

// Runs `body`; an error escaping it goes to `sink` as a RuntimeException: another std::exception
// becomes one with its text as the message.
void catchAsRuntimeException(const std::function<void()>& body,
    const std::function<void(const RuntimeException&)>& sink) noexcept;

// The framework's own report of an error that escapes the start-up sequence: written to standard
// error.
void reportStartupError(const std::exception& error);

} // namespace platform
