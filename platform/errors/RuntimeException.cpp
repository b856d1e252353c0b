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
    void** const frames = returnAddresses_.data();
    void** const end = frames + backtrace(frames, maxFrames);
    // The stack starts where this constructor returns to: in the function that raises the error,
    // into which a subclass's constructor is inlined. The frames before it are the capture's own
    // (this constructor, and a sanitizer's stand-in for backtrace).
    void** first = std::find(frames, end, __builtin_return_address(0));
    if (first == end)
        first = std::min(frames + 1, end);
    firstFrame_ = static_cast<int>(first - frames);
    endFrame_ = static_cast<int>(end - frames);
}

std::vector<std::string> RuntimeException::Stack(std::size_t most) const
{
    const auto frames = static_cast<std::size_t>(endFrame_ - firstFrame_);
    return functionNames(
        returnAddresses_.data() + firstFrame_, static_cast<int>(std::min(most, frames)));
}

std::string systemText(int code)
{
    // strerror's buffer may be shared between threads; the description table is not.
    const char* description = strerrordesc_np(code);
    return description ? description : "Unknown error " + std::to_string(code);
}

} // namespace platform
