/*
 * Runs event handlers so that no exception escapes them. dispatch counts nested handlers on the
 * current thread and turns any throw into a RuntimeException. That exception goes to the installed
 * ErrorReport, or to the stderr report when none is installed. Actions given to afterHandlers
 * while a handler runs wait in a per-thread queue and run only once the outermost handler has
 * ended.
 */
#include "platform/base/Dispatch.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The handlers running on this thread, nested by modal loops; and what waits for them to end.
thread_local int runningHandlers = 0;
thread_local std::vector<std::function<void()>> afterRunningHandlers;

ErrorReport* installedReport = nullptr;

void report(const RuntimeException& error) noexcept
{
    if (installedReport)
        installedReport->reportUnhandled(&error);
    else
        writeFrameworkReport(&error);
}

void asRuntimeException(
    const std::exception& error, const std::function<void(const RuntimeException&)>& sink)
{
    // A RuntimeException keeps its own type and number; any other std::exception is rewrapped with
    // its message only.
    if (const auto* runtimeError = dynamic_cast<const RuntimeException*>(&error))
        sink(*runtimeError);
    else
        sink(RuntimeException(error.what()));
}

} // namespace

void dispatch(const std::function<void()>& handler) noexcept
{
    ++runningHandlers;
    catchAsRuntimeException(handler, report);
    // Only the outermost handler drains the queue: with two nested, the inner one brings the count
    // from 2 to 1 and returns.
    if (--runningHandlers > 0)
        return;
    // The queue is swapped out before the walk, so a dispatch run by one of the actions drains its
    // own list and never touches the one being walked.
    for (const auto& action : std::exchange(afterRunningHandlers, {}))
        action();
}

void afterHandlers(std::function<void()> action)
{
    if (runningHandlers > 0)
        afterRunningHandlers.push_back(std::move(action));
    else
        action();
}

void installErrorReport(ErrorReport* report)
{
    installedReport = report;
}

void writeFrameworkReport(const RuntimeException* error) noexcept
{
    if (!error) {
        std::fputs("Unhandled exception\n", stderr);
        return;
    }
    try {
        std::fprintf(stderr, "Unhandled exception\nType: %s\nNumber: %lld\nMessage: %s\n",
            error->className().c_str(), static_cast<long long>(error->ErrorNumber),
            error->Message.c_str());
    } catch (...) {
        std::fputs("Unhandled exception\n", stderr);
    }
}

void catchAsRuntimeException(const std::function<void()>& body,
    const std::function<void(const RuntimeException&)>& sink) noexcept
{
    try {
        body();
    } catch (const std::exception& error) {
        asRuntimeException(error, sink);
    } catch (...) {
        sink(RuntimeException("An error of unknown kind was raised."));
    }
}

void reportStartupError(const std::exception& error)
{
    asRuntimeException(
        error, [](const RuntimeException& raised) { writeFrameworkReport(&raised); });
}

} // namespace platform
