#pragma once

#include "DeferredDeletions.h"

#include "platform/runtime/Application.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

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

// Each test of the ui kit: a registered application that records errors, and every window left
// open closed and destroyed at the end.
class UiTest : public ::testing::Test {
protected:
    UiTest() { application.registerAsCurrent(); }
    ~UiTest() override
    {
        for (const auto& window : platform::Window::openWindows())
            window->Close();
        settle();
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
