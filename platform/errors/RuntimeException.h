#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <limits>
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

    // The functions that were running where the error was raised, innermost first: the one that
    // raised it, its caller, and so on; the first `most` of them. Raising an error keeps only the
    // return addresses, named here as they are read: an error caught and passed over costs no
    // lookup of names.
    virtual std::vector<std::string> Stack(
        std::size_t most = std::numeric_limits<std::size_t>::max()) const;

    std::int64_t ErrorNumber = 0;
    std::string Message;

private:
    static constexpr int maxFrames = 32;
    // Held inline, so that copying the error as it is thrown allocates nothing for them.
    std::array<void*, maxFrames> returnAddresses_ {};
    // The stack's frames among them; those before are the capture's own.
    int firstFrame_ = 0;
    int endFrame_ = 0;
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
