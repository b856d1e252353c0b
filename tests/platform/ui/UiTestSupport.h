#pragma once

#include "DeferredDeletions.h"

#include "platform/runtime/Application.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

// An application object that records every error handed to it as "Class: message".
class RecordingApplication : public platform::Application {
public:
    bool Event_UnhandledException(const platform::RuntimeException* error) override
    {
        errors.push_back(error ? error->className() + ": " + error->Message : "nil");
        return true;
    }

    std::vector<std::string> errors;
};

// Each test of the ui kit: a registered application that records errors. At the end the windows
// left open close while errors are still recorded, and no error may have been reported.
class UiTest : public ::testing::Test {
protected:
    UiTest() { application.registerAsCurrent(); }
    ~UiTest() override
    {
        closeAllWindows();
        EXPECT_TRUE(application.errors.empty()) << application.errors.front();
    }

    // Runs the events waiting, closed windows' deferred releases included.
    static void settle()
    {
        QCoreApplication::processEvents();
        runDeferredDeletions();
    }

    RecordingApplication application;
};

// The named widgets that Tab reaches, in the order it reaches them, from `start` round to it.
inline std::vector<std::string> tabOrder(
    const std::map<QWidget*, std::string>& names, QWidget* start)
{
    std::vector<std::string> order;
    QWidget* at = start;
    do {
        const auto named = names.find(at);
        if (named != names.end() && (at->focusPolicy() & Qt::TabFocus))
            order.push_back(named->second);
        at = at->nextInFocusChain();
    } while (at != start);
    return order;
}

// What the ui kit says to a thread other than the main one.
inline const std::string refusedOffTheMainThread = "ThreadAccessingUIException: A thread has "
                                                   "attempted to manipulate a user interface "
                                                   "element. This can only be done from the "
                                                   "application's main thread.";

// Runs the operation on a worker thread and gives the error it raised there as "Class: message";
// empty when it raised none.
inline std::string errorOnAWorker(const std::function<void()>& operation)
{
    std::string error;
    std::thread worker([&] {
        try {
            operation();
        } catch (const platform::RuntimeException& raised) {
            error = raised.className() + ": " + raised.Message;
        }
    });
    worker.join();
    return error;
}
