/*
 * Creates the process's Qt application unless one already exists and copies the arguments after
 * the program name. It then starts quit-signal handling, which needs that application.
 */
#include "platform/runtime/Runtime.h"

#include "platform/runtime/QuitSignals.h"

#include <QApplication>

namespace platform {

struct Runtime::Private {
    // Made here unless the process already has one (a test's).
    std::unique_ptr<QApplication> application;
    std::vector<std::string> arguments;
    std::unique_ptr<QuitSignals> quitSignals;
};

Runtime::Runtime(int& argc, char** argv)
    : d_(std::make_unique<Private>())
{
    // Copied before QApplication is made, since QApplication may remove the options it recognises
    // from argv.
    for (int i = 1; i < argc; ++i)
        d_->arguments.emplace_back(argv[i]);
    if (!QApplication::instance())
        d_->application = std::make_unique<QApplication>(argc, argv);
    d_->quitSignals = std::make_unique<QuitSignals>();
}

Runtime::~Runtime() = default;

std::vector<std::string> Runtime::arguments() const
{
    return d_->arguments;
}

} // namespace platform
