#include "platform/runtime/Application.h"

#include "platform/files/FileSystem.h"
#include "platform/thread/Thread.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Window.h"

#include <QGuiApplication>
#include <QObject>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

namespace {

Application* registered = nullptr;

// The handlers running on this thread, nested by modal loops; and what waits for them to end.
thread_local int runningHandlers = 0;
thread_local std::vector<std::function<void()>> afterRunningHandlers;

// The framework's own report of an error, on standard error.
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

void report(const RuntimeException& error) noexcept
{
    if (Application* application = Application::current())
        application->reportUnhandled(&error);
    else
        writeFrameworkReport(&error);
}

void writeFrameworkReportOf(const RuntimeException& error) noexcept
{
    writeFrameworkReport(&error);
}

// Hands the error to `sink` as a RuntimeException: another std::exception becomes one with
// its text as the message.
template <class Sink> void asRuntimeException(const std::exception& error, const Sink& sink)
{
    if (const auto* runtimeError = dynamic_cast<const RuntimeException*>(&error))
        sink(*runtimeError);
    else
        sink(RuntimeException(error.what()));
}

// Runs `body`; an escaping error goes to `sink`.
template <class Body, class Sink>
void catchAsRuntimeException(const Body& body, const Sink& sink) noexcept
{
    try {
        body();
    } catch (const std::exception& error) {
        asRuntimeException(error, sink);
    } catch (...) {
        sink(RuntimeException("An error of unknown kind was raised."));
    }
}

std::optional<FolderItem> runningExecutable()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return std::nullopt;
    path.resize(static_cast<std::size_t>(length));
    return FolderItem(path);
}

} // namespace

Application::Application()
    : context_(std::make_unique<QObject>())
{
}

Application::~Application()
{
    if (registered == this)
        registered = nullptr;
}

Application* Application::current()
{
    return registered;
}

void Application::registerAsCurrent()
{
    registered = this;
}

void Application::OpenDocument(const std::optional<FolderItem>& item)
{
    Event_OpenDocument(item);
}

void Application::setVersionData(std::int64_t major, std::int64_t minor, std::int64_t bug,
    std::int64_t stage, std::int64_t nonRelease, const std::string& shortVersion,
    const std::string& longVersion, const std::string& packageInfo)
{
    (void)bug, (void)stage, (void)nonRelease, (void)shortVersion, (void)longVersion,
        (void)packageInfo;
    majorVersion_ = major;
    minorVersion_ = minor;
}

void Application::setDisplayName(const std::string& name)
{
    requireMainThread();
    QGuiApplication::setApplicationDisplayName(toQString(name));
}

void Application::setMenuBar(std::shared_ptr<platform::MenuBar> menuBar)
{
    requireMainThread();
    menuBar_ = std::move(menuBar);
}

void Application::_AddMenuHandler(const std::string& itemName, std::function<bool()> handler)
{
    requireMainThread();
    menuHandlers_.bind(itemName, std::move(handler));
}

const std::function<bool()>* Application::menuHandler(const std::string& itemName) const
{
    return menuHandlers_.find(itemName);
}

std::optional<FolderItem> Application::ExecutableFile()
{
    return executableFileSeam()();
}

Seam<std::optional<FolderItem>()>& Application::executableFileSeam()
{
    static Seam<std::optional<FolderItem>()> seam(runningExecutable);
    return seam;
}

void Application::Quit(int exitCode)
{
    if (quitPending_)
        return;
    quitPending_ = true;
    QMetaObject::invokeMethod(
        context_.get(), [this, exitCode] { dispatch([&] { runQuitSequence(exitCode); }); },
        Qt::QueuedConnection);
}

void Application::runQuitSequence(int exitCode)
{
    quitPending_ = false;
    for (const auto& window : Window::openWindows()) {
        if (!window->requestClose(true))
            return;
    }
    dispatch([this] { Event_Close(); });
    QCoreApplication::exit(exitCode);
}

int Application::run(const std::vector<std::string>& launchArguments)
{
    QGuiApplication::setQuitOnLastWindowClosed(false);
    std::vector<std::string> paths;
    for (const auto& argument : launchArguments)
        paths.push_back(files::resolvedPath(argument));
    // One call, so that the documents follow Open even when Open runs a modal loop.
    QMetaObject::invokeMethod(
        context_.get(),
        [this, paths] {
            dispatch([this] { Event_Open(); });
            for (const auto& path : paths)
                dispatch([this, &path] { Event_OpenDocument(FolderItem(path)); });
        },
        Qt::QueuedConnection);
    const int exitCode = QCoreApplication::exec();
    // A worker may still wait on the network: it is stopped, not waited out, before the objects
    // it reads go away.
    Thread::stopAll();
    return exitCode;
}

void Application::reportUnhandled(const RuntimeException* error)
{
    bool handled = false;
    bool raised = false;
    catchAsRuntimeException([&] { handled = Event_UnhandledException(error); },
        [&](const RuntimeException& newError) {
            // The report itself failed: the framework reports the new error.
            raised = true;
            writeFrameworkReportOf(newError);
        });
    if (!handled && !raised)
        writeFrameworkReport(error);
}

void dispatch(const std::function<void()>& handler) noexcept
{
    ++runningHandlers;
    catchAsRuntimeException(handler, report);
    if (--runningHandlers > 0)
        return;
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

void reportStartupError(const std::exception& error)
{
    asRuntimeException(error, writeFrameworkReportOf);
}

} // namespace platform
