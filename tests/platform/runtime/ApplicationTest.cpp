/*
 * Drives Application through its events with RecordingApplication, which appends each event to
 * events and each reported error to errors; its flags decide what its handlers return. The fixture
 * registers its application as current before every test. The tests cover registration, the
 * reporting of escaping errors through dispatch and the fallback to standard error, and how run()
 * turns its arguments into documents. They also cover how Quit meets a window that refuses to
 * close or a modal window, and that SIGTERM and SIGINT arrive as the quit Apple event on the main
 * thread.
 */
#include "TempFolder.h"

#include "platform/base/Dispatch.h"
#include "platform/errors/RuntimeException.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <stdexcept>

using namespace platform;

namespace {

// Records its events in order; what its handlers do next is up to each test.
class RecordingApplication : public Application {
public:
    void Event_Open() override
    {
        events.push_back("Open");
        if (onOpen)
            onOpen();
    }
    void Event_OpenDocument(const std::optional<FolderItem>& item) override
    {
        events.push_back("OpenDocument " + (item ? item->NativePath() : std::string("nil")));
    }
    bool Event_HandleAppleEvent(
        const AppleEvent& event, const std::string& eventClass, const std::string& eventID) override
    {
        events.push_back("AppleEvent " + event.eventClass + "/" + event.eventID + " " + eventClass
            + "/" + eventID);
        // Compares the calling thread with the Qt application's thread, so the signal test can
        // check where the event was delivered.
        appleEventOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        // Returning false leaves the event unhandled, as in the SIGINT case.
        if (!handlesAppleEvents)
            return false;
        // Quitting with 0 gives the code run() returns in the signal test.
        Quit(0);
        return true;
    }
    bool Event_UnhandledException(const RuntimeException* error) override
    {
        // A null error is recorded as "nil".
        errors.push_back(error ? error->className() + ": " + error->Message : "nil");
        // Throwing here lets a test check that the framework then reports this error, with number
        // 3, in place of the original.
        if (failReport)
            throw InvalidArgumentException("report failed", 3);
        // True tells the framework the error was dealt with, so nothing is written to standard
        // error.
        return reportHandles;
    }
    void Event_Close() override { events.push_back("Close"); }

    std::vector<std::string> events;
    std::vector<std::string> errors;
    std::function<void()> onOpen;
    bool reportHandles = true;
    bool failReport = false;
    bool appleEventOnMainThread = false;
    bool handlesAppleEvents = true;
};

// A window that may refuse to close while the application quits.
class GuardedWindow : public Window {
public:
    // Records whether the close comes from a quitting application; returning true refuses the
    // close.
    bool Event_CancelClose(bool appQuitting) override
    {
        asked.push_back(appQuitting);
        return refuse;
    }

    std::vector<bool> asked;
    bool refuse = false;
};

// Registering in the constructor makes application the current one in every test.
class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() { application.registerAsCurrent(); }

    RecordingApplication application;
};

TEST_F(ApplicationTest, TheRegisteredObjectIsTheCurrentOneUntilItGoes)
{
    {
        RecordingApplication other;
        other.registerAsCurrent();
        EXPECT_EQ(Application::current(), &other);
    }
    // Destroying the registered object leaves no current application; the fixture's one does not
    // come back by itself, hence the new registration.
    EXPECT_EQ(Application::current(), nullptr);
    application.registerAsCurrent();
    EXPECT_EQ(Application::current(), &application);
}

TEST_F(ApplicationTest, KeepsItsVersionAndOpensDocumentsAtOnce)
{
    // Version data is set and read without run(); only major and minor are checked.
    application.setVersionData(9, 1, 0, 0, 0, "", "", "");
    EXPECT_EQ(application.MajorVersion(), 9);
    EXPECT_EQ(application.MinorVersion(), 1);
    // OpenDocument delivers its event at once, without run(); std::nullopt arrives as no item and
    // is recorded as "nil".
    application.OpenDocument(FolderItem("/tmp"));
    application.OpenDocument(std::nullopt);
    EXPECT_EQ(
        application.events, (std::vector<std::string> { "OpenDocument /tmp", "OpenDocument nil" }));
}

TEST_F(ApplicationTest, AnEscapingErrorReachesTheReportAndDispatchReturns)
{
    // Platform errors keep their class name; a standard exception is reported as RuntimeException
    // with its what() text; a thrown int becomes a RuntimeException with a fixed message.
    const struct {
        std::function<void()> handler;
        std::string reported;
    } cases[] = {
        { [] { throw NilObjectException("nothing there"); }, "NilObjectException: nothing there" },
        { [] { throw std::out_of_range("vector::at"); }, "RuntimeException: vector::at" },
        { [] { throw 42; }, "RuntimeException: An error of unknown kind was raised." },
    };
    for (const auto& each : cases) {
        application.errors.clear();
        // dispatch hands what the handler throws to Event_UnhandledException; the loop carrying on
        // shows dispatch returns normally.
        dispatch(each.handler);
        EXPECT_EQ(application.errors, (std::vector<std::string> { each.reported }));
    }
    application.errors.clear();
    // A handler that throws nothing reports nothing.
    dispatch([] {});
    EXPECT_TRUE(application.errors.empty());
}

TEST_F(ApplicationTest, AnUnhandledReportFallsBackToTheFrameworksOwn)
{
    // Each case sets whether the report handles the error and whether it throws; stderrHas is the
    // block expected on standard error, empty when nothing may be written.
    const struct {
        bool handles;
        bool fails;
        std::string stderrHas;
    } cases[] = {
        { true, false, "" },
        { false, false, "Type: IOException\nNumber: 5\nMessage: read error\n" },
        // The report's own failure is what the framework reports.
        { true, true, "Type: InvalidArgumentException\nNumber: 3\nMessage: report failed\n" },
    };
    for (const auto& each : cases) {
        application.reportHandles = each.handles;
        application.failReport = each.fails;
        ::testing::internal::CaptureStderr();
        // When the report does not handle it, the framework prints this IOException as Type,
        // Number and Message lines.
        dispatch([] { throw IOException("read error", 5); });
        const std::string written = ::testing::internal::GetCapturedStderr();
        if (each.stderrHas.empty())
            EXPECT_EQ(written, "");
        else
            EXPECT_NE(written.find(each.stderrHas), std::string::npos) << written;
    }
}

TEST_F(ApplicationTest, WithoutAnApplicationTheFrameworkReportsOnStandardError)
{
    {
        // The registration ends with this scope, leaving no current application for the framework
        // to call.
        RecordingApplication temporary;
        temporary.registerAsCurrent();
    }
    ASSERT_EQ(Application::current(), nullptr);
    ::testing::internal::CaptureStderr();
    dispatch([] { throw UnsupportedOperationException("no way", -2); });
    // reportStartupError writes to standard error too, and a std::runtime_error appears as
    // RuntimeException with number 0.
    reportStartupError(std::runtime_error("menu bar"));
    const std::string written = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Type: UnsupportedOperationException\nNumber: -2\nMessage: no way"),
        std::string::npos)
        << written;
    EXPECT_NE(
        written.find("Type: RuntimeException\nNumber: 0\nMessage: menu bar"), std::string::npos)
        << written;
}

TEST_F(ApplicationTest, RunOpensThenOpensEachArgumentAsTheSystemResolvesItAndReturnsTheQuitCode)
{
    TempFolder temp;
    const std::string file = temp.file("there.txt");
    temp.folder("sub");
    temp.folder("sub/inner");
    // link points at sub/inner.
    temp.symlink("link", temp / "sub/inner");
    // ".." after a link leads beside the link's target, as ls sees it, not back to "a.txt" here.
    const std::string beside = temp.file("sub/a.txt");
    temp.file("a.txt");
    // Relative arguments are resolved against this working directory.
    ASSERT_EQ(chdir(temp.path().c_str()), 0);
    // A quit asked for during Open does not cut the run short: every argument is still opened
    // before Close, and run() returns 3.
    application.onOpen = [&] { application.Quit(3); };
    // Traced: "there.txt" becomes file; "link/../a.txt" goes to sub/inner and up to sub/a.txt;
    // "link" stays temp/link, unresolved; "sub/inner/.." becomes temp/sub; "./missing/../gone",
    // whose folder does not exist, is only made absolute; "" gives the folder itself.
    const int code = application.run(
        { file, "there.txt", "link/../a.txt", "link", "sub/inner/..", "./missing/../gone", "" });
    EXPECT_EQ(code, 3);
    EXPECT_EQ(application.events,
        (std::vector<std::string> { "Open", "OpenDocument " + file, "OpenDocument " + file,
            "OpenDocument " + beside, "OpenDocument " + temp / "link",
            "OpenDocument " + temp / "sub", "OpenDocument " + temp / "./missing/../gone",
            "OpenDocument " + temp.path(), "Close" }));
}

TEST_F(ApplicationTest, QuitAsksTheWindowsAndARefusalEndsIt)
{
    const auto window = Window::instance<GuardedWindow>();
    // The first Quit is refused by this window, which ends that quit: no Close event, and the loop
    // goes on.
    window->refuse = true;
    application.onOpen = [&] {
        application.Quit(0);
        // The zero timer runs from the event loop after the refused quit.
        QTimer::singleShot(0, [&] {
            window->refuse = false;
            // Asked twice before it runs, the quit runs once.
            application.Quit(7);
            // Quit(8) while Quit(7) is pending is dropped: run() returns 7, and the window is
            // asked once more, twice in all, both times with appQuitting true.
            application.Quit(8);
        });
    };
    EXPECT_EQ(application.run({}), 7);
    EXPECT_EQ(window->asked, (std::vector<bool> { true, true }));
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(application.events, (std::vector<std::string> { "Open", "Close" }));
}

TEST_F(ApplicationTest, AQuitWhileAModalWindowIsUpClosesItAndEndsTheLoop)
{
    const auto modal = Window::instance<GuardedWindow>();
    // Quit(5) is only requested here; the quit then runs inside ShowModal's loop, closes the modal
    // and sends Close before ShowModal returns, so "modal returned" comes last.
    application.onOpen = [&] {
        application.Quit(5);
        modal->ShowModal();
        application.events.push_back("modal returned");
    };
    EXPECT_EQ(application.run({}), 5);
    EXPECT_FALSE(modal->isOpen());
    EXPECT_EQ(application.events, (std::vector<std::string> { "Open", "Close", "modal returned" }));
}

TEST_F(ApplicationTest, QuitSignalsArriveAsTheQuitAppleEventOnTheMainThread)
{
    int argc = 2;
    char name[] = "attribute-editor";
    char argument[] = "caf\xe9";
    char* argv[] = { name, argument, nullptr };
    // Runtime takes argc and argv; arguments() leaves out the program name and gives the
    // argument's bytes back unchanged.
    Runtime runtime(argc, argv);
    EXPECT_EQ(runtime.arguments(), (std::vector<std::string> { "caf\xe9" }));

    // An application that leaves the event to the system is quit all the same.
    const std::pair<int, bool> cases[] = { { SIGTERM, true }, { SIGINT, false } };
    // With handles false, as for SIGINT, the event is left to the system, and the application
    // still quits with 0.
    for (const auto& [signalNumber, handles] : cases) {
        application.events.clear();
        // Reset for each case so that a value left by the SIGTERM run cannot satisfy the SIGINT
        // checks.
        application.appleEventOnMainThread = false;
        application.handlesAppleEvents = handles;
        application.onOpen = [signalNumber] {
            // Raising from a zero-delay timer delivers the signal while run()'s loop is going,
            // after Open.
            QTimer::singleShot(0, [signalNumber] { std::raise(signalNumber); });
        };
        EXPECT_EQ(application.run({}), 0) << signalNumber;
        EXPECT_TRUE(application.appleEventOnMainThread) << signalNumber;
        // The event itself and the class and ID arguments are all aevt/quit.
        EXPECT_EQ(application.events,
            (std::vector<std::string> { "Open", "AppleEvent aevt/quit aevt/quit", "Close" }))
            << signalNumber;
    }
}

} // namespace
