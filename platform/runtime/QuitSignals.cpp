/*
 * Turns SIGTERM, SIGINT and the session manager's commit-data request into the application's quit
 * Apple event through a self-pipe. The signal handler writes one byte into a non-blocking pipe. A
 * socket notifier on the read end wakes the Qt event loop, and its slot drains the pipe and
 * dispatches the event. The destructor restores the handlers saved at construction.
 */
#include "platform/runtime/QuitSignals.h"

#include "platform/base/Dispatch.h"
#include "platform/errors/RuntimeException.h"
#include "platform/runtime/Application.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {

namespace {

// The only state the signal handler reads; it is -1 when no QuitSignals object lives.
std::atomic<int> signalPipe { -1 };

extern "C" void onQuitSignal(int)
{
    // write may change errno, and the interrupted code may be about to read it.
    const int savedErrno = errno;
    const char byte = 1;
    if (write(signalPipe.load(), &byte, 1) < 0) {
        // A full pipe already holds a pending quit.
    }
    errno = savedErrno;
}

void raiseQuitAppleEvent()
{
    Application* application = Application::current();
    // Without a registered application the request is dropped.
    if (!application)
        return;
    dispatch([application] {
        // The system's default answer to a quit nobody handled is to quit.
        if (!application->Event_HandleAppleEvent(AppleEvent { "aevt", "quit" }, "aevt", "quit"))
            application->Quit(0);
    });
}

struct sigaction install(int signalNumber)
{
    struct sigaction action { };
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    struct sigaction previous { };
    sigaction(signalNumber, &action, &previous);
    return previous;
}

std::array<int, 2> openPipe()
{
    std::array<int, 2> ends {};
    // Non-blocking ends keep the handler from stalling on a full pipe and the drain loop from
    // waiting on an empty one.
    if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        throw systemError(errno, "quit signal pipe");
    return ends;
}

} // namespace

QuitSignals::QuitSignals()
    : QuitSignals(openPipe())
{
}

QuitSignals::QuitSignals(std::array<int, 2> pipeEnds)
    : readEnd_(pipeEnds[0])
    , writeEnd_(pipeEnds[1])
{
    signalPipe = writeEnd_.get();
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_.get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        char bytes[64];
        // Several signals may have queued several bytes; reading them all raises a single quit
        // event for the batch.
        while (read(readEnd_.get(), bytes, sizeof bytes) > 0) { }
        raiseQuitAppleEvent();
    });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, notifier_.get(),
        [](QSessionManager&) { raiseQuitAppleEvent(); });
    // Installed last, once the pipe and its notifier exist, so any caught signal already has a
    // reader.
    previousTerm_ = install(SIGTERM);
    previousInt_ = install(SIGINT);
}

QuitSignals::~QuitSignals()
{
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    signalPipe = -1;
}

} // namespace platform
