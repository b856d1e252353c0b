#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace platform {

// The error every operation of the platform raises on failure. It carries the class name shown in
// the report of unhandled errors, a number (the system's error code where there is one), a message
// and the call stack captured where it was raised.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(std::string message = {}, std::int64_t errorNumber = 0);

    virtual std::string className() const { return "RuntimeException"; }
    const char* what() const noexcept override { return Message.c_str(); }

    std::int64_t ErrorNumber = 0;
    std::string Message;
    std::vector<std::string> Stack;
};

#define PLATFORM_DECLARE_EXCEPTION(Name)                                                          \
    class Name : public RuntimeException {                                                        \
    public:                                                                                       \
        using RuntimeException::RuntimeException;                                                 \
        std::string className() const override { return #Name; }                                  \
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
// `context` (for example the path) when that is not empty.
IOException systemError(int code, const std::string& context = {});

} // namespace platform
