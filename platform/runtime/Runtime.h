#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The process's runtime: owns the Qt application object and turns the quit signals (SIGTERM,
// SIGINT) and the desktop session's quit request into the quit Apple event on the main thread.
class Runtime {
public:
    Runtime(int& argc, char** argv);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The process's arguments after the program's own name.
    std::vector<std::string> arguments() const;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace platform
