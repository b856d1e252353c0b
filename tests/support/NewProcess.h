#pragma once

#include <functional>

// Runs the checks in a new process of the test program, where no earlier test has left state that
// lasts for the life of a process; their failures are reported by the calling test.
void expectInNewProcess(const std::function<void()>& checks);
