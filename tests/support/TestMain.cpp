// Every test program runs headless, with its settings, data and trash in a temporary folder of its
// own, so no test touches the user's files, and without the machine's proxy, so HTTP requests reach
// the tests' own servers.
#include "DeferredDeletions.h"
#include "TempFolder.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace {

// After each test, once its fixture is gone: the windows it left open are closed and everything
// closed is deleted while the application still exists, so the leak check sees only real leaks.
class DeleteClosedWindows : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { closeAllWindows(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Removed at the end with whatever the tests left in it, names that are not UTF-8 too.
    const TempFolder home;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    // Qt's own runtime folder, which it would otherwise make in $TMPDIR and leave there.
    const std::string runtime = home.folder("runtime");
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TZ", "UTC", 0);
    for (const char* proxy : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
             "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY" })
        unsetenv(proxy);
    QApplication application(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeleteClosedWindows);
    return RUN_ALL_TESTS();
}
