#pragma once

#include "DeferredDeletions.h"

#include "platform/runtime/Application.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <string>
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
