#include "platform/errors/RuntimeException.h"

#include "platform/errors/FunctionNames.h"

#include <execinfo.h>

#include <algorithm>
#include <cstring>

namespace platform {

RuntimeException::RuntimeException(std::string message, std::int64_t errorNumber)
    : ErrorNumber(errorNumber)
    , Message(std::move(message))
{
    constexpr int maxFrames = 32;
    void* frames[maxFrames];
    const int count = backtrace(frames, maxFrames);
    // The stack starts where this constructor returns to: in the function that raises the error,
    // into which a subclass's constructor is inlined. The frames before it are the capture's own
    // (this constructor, and a sanitizer's stand-in for backtrace).
    void* const* const end = frames + count;
    void* const* first
        = std::find(static_cast<void* const*>(frames), end, __builtin_return_address(0));
    if (first == end)
        first = frames + std::min(count, 1);
    Stack = functionNames(first, static_cast<int>(end - first));
}

std::string systemText(int code)
{
    // strerror's buffer may be shared between threads; the description table is not.
    const char* description = strerrordesc_np(code);
    return description ? description : "Unknown error " + std::to_string(code);
}

} // namespace platform
