#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Runs the program's start-up sequence (_Main) with the launch arguments. Every 10 ms it asks
// `ready`; the first time that answers true it runs `then`. When `ready` has not answered true
// after `patience`, it quits the application. Returns _Main's result.
int runMain(const std::vector<std::string>& arguments, const std::function<bool()>& ready,
    const std::function<void()>& then, std::chrono::milliseconds patience);

// The application quitting, as a `then`.
void quitTheApplication();
