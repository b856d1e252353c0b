#include "platform/errors/RuntimeException.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

    // "binary(mangled+0x1f) [0x...]" becomes the demangled function name where there is one.
    std::string readableFrame(const char* symbol)
    {
        const char* open = std::strchr(symbol, '(');
        const char* plus = open ? std::strchr(open, '+') : nullptr;
        if (!open || !plus || plus == open + 1)
            return symbol;
        const std::string mangled(open + 1, plus);
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : mangled;
    }

    std::vector<std::string> captureStack()
    {
        constexpr int maxFrames = 32;
        void* frames[maxFrames];
        const int count = backtrace(frames, maxFrames);
        std::unique_ptr<char*, decltype(&std::free)> symbols(
            backtrace_symbols(frames, count), &std::free);
        std::vector<std::string> stack;
        if (!symbols)
            return stack;
        // Skip this function and the constructor that called it.
        for (int i = 2; i < count; ++i)
            stack.push_back(readableFrame(symbols.get()[i]));
        return stack;
    }

} // namespace

RuntimeException::RuntimeException(std::string message, std::int64_t errorNumber)
    : ErrorNumber(errorNumber)
    , Message(std::move(message))
    , Stack(captureStack())
{
}

std::string systemText(int code)
{
    // strerror's buffer may be shared between threads; the description table is not.
    const char* description = strerrordesc_np(code);
    return description ? description : "Unknown error " + std::to_string(code);
}

IOException systemError(int code, const std::string& context)
{
    const std::string text = systemText(code);
    return IOException(context.empty() ? text : context + ": " + text, code);
}

} // namespace platform
