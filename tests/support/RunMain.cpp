/*
 * Drives the real start-up under test: a 10 ms timer, made before _Main enters the event loop,
 * polls the caller's condition, then runs the follow-up or quits at the deadline.
 */
#include "RunMain.h"

#include "shell/App.h"
#include "shell/Startup.h"

#include <QDeadlineTimer>
#include <QTimer>

int runMain(const std::vector<std::string>& arguments, const std::function<bool()>& ready,
    const std::function<void()>& then, std::chrono::milliseconds patience)
{
    QTimer poll;
    const QDeadlineTimer deadline(patience);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (ready()) {
            poll.stop();
            then();
        } else if (deadline.hasExpired()) {
            poll.stop();
            quitTheApplication();
        }
    });
    poll.start(10);

    std::vector<std::string> words = { "attribute-editor" };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers stay valid because words outlives _Main; the null entry ends argv as C expects.
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return _Main(static_cast<int>(words.size()), argv.data());
}

void quitTheApplication()
{
    App::instance().quitApplication();
}
