#include "platform/errors/RuntimeException.h"

#include "platform/errors/FunctionNames.h"

#include <execinfo.h>

#include <cstring>

namespace platform {

RuntimeException::RuntimeException(std::string message, std::int64_t errorNumber)
    : ErrorNumber(errorNumber)
    , Message(std::move(message))
{
    constexpr int maxFrames = 32;
    void* frames[maxFrames];
    const int count = backtrace(frames, maxFrames);
    // The first frame is this constructor's; a subclass's constructor is inlined into the
    // function that raises, which comes next.
    if (count > 1)
        Stack = functionNames(frames + 1, count - 1);
}

std::string systemText(int code)
{
    // strerror's buffer may be shared between threads; the description table is not.
    const char* description = strerrordesc_np(code);
    return description ? description : "Unknown error " + std::to_string(code);
}

} // namespace platform
