#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The error every operation of the platform raises on failure. It carries the class name shown in
// the report of unhandled errors, a number (the system's error code where there is one), a message
// and the call stack captured where it was raised.
class RuntimeException : public std::exception {
public:
    // Never inlined: the stack starts where it returns to.
    [[gnu::noinline]] explicit RuntimeException(
        std::string message = {}, std::int64_t errorNumber = 0);

    virtual std::string className() const { return "RuntimeException"; }
    const char* what() const noexcept override { return Message.c_str(); }

    std::int64_t ErrorNumber = 0;
    std::string Message;
    // The functions that were running where the error was raised, innermost first: the one that
    // raised it, its caller, and so on.
    std::vector<std::string> Stack;
};

// A subclass's constructor is always inlined: the stack then starts at the function that raises
// the error, with no frame of the error's own making before it.
#define PLATFORM_DECLARE_EXCEPTION(Name)                                                           \
    class Name : public RuntimeException {                                                         \
    public:                                                                                        \
        [[gnu::always_inline]] explicit Name(                                                      \
            std::string message = {}, std::int64_t errorNumber = 0)                                \
            : RuntimeException(std::move(message), errorNumber)                                    \
        {                                                                                          \
        }                                                                                          \
        std::string className() const override { return #Name; }                                   \
    };

PLATFORM_DECLARE_EXCEPTION(NilObjectException)
PLATFORM_DECLARE_EXCEPTION(IOException)
PLATFORM_DECLARE_EXCEPTION(OutOfBoundsException)
PLATFORM_DECLARE_EXCEPTION(InvalidArgumentException)
PLATFORM_DECLARE_EXCEPTION(NetworkException)
PLATFORM_DECLARE_EXCEPTION(UnsupportedOperationException)
PLATFORM_DECLARE_EXCEPTION(ThreadAccessingUIException)

#undef PLATFORM_DECLARE_EXCEPTION

// The system's text for the errno value `code` ("Permission denied").
std::string systemText(int code);

// An IOException for the errno value `code`, its message the system's text for it, prefixed by
// `context` (for example the path) when that is not empty. Inlined, so that the error's stack
// starts at the function that asks for it.
[[gnu::always_inline]] inline IOException systemError(int code, const std::string& context = {})
{
    const std::string text = systemText(code);
    return IOException(context.empty() ? text : context + ": " + text, code);
}

} // namespace platform
