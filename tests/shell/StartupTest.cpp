#include "shell/Startup.h"
#include "AppHarness.h"
#include "FileTestHelpers.h"
#include "TempFolder.h"
#include "editor/MainWindow.h"
#include "shell/App.h"
#include "shell/FileTypes.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(StartupTest, EarlyStartupBuildsTheFileTypesAndRegistersTheApp)
{
    EXPECT_THROW(App::instance(), platform::NilObjectException);
    _EarlyStartup();
    ASSERT_NE(FileTypes::AnyFile(), nullptr);
    EXPECT_TRUE(FileTypes::AnyFile()->isRegistered());
    App& app = App::instance();
    EXPECT_EQ(app.MajorVersion(), 9);
    EXPECT_EQ(app.MinorVersion(), 1);
    EXPECT_FALSE(app.isQuitting());
}

TEST(StartupTest, MainOpensTheArgumentsAndRunsUntilTheQuit)
{
    // The harness stands the executable in a bundle and records message boxes; _Main registers
    // its own App.
    AppHarness harness;
    TempFolder opened;
    opened.file("item");

    bool listed = false;
    QTimer poll;
    const QDeadlineTimer deadline(10000);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        const auto window = MainWindow::instance();
        listed = window->Visible() && window->folder()
            && window->folder()->NativePath() == opened.path()
            && window->MainListBox().RowCount() == 1;
        if (listed || deadline.hasExpired()) {
            poll.stop();
            App::instance().quitApplication();
        }
    });
    poll.start(10);

    std::string program = "attribute-editor";
    std::string argument = opened.path();
    char* argv[] = { program.data(), argument.data(), nullptr };
    EXPECT_EQ(_Main(2, argv), 0);

    EXPECT_TRUE(listed);
    EXPECT_NE(&App::instance(), &harness.app);
    EXPECT_TRUE(harness.messages.empty());
    const std::string saved
        = files_test::contentsOf(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Attribute Editor");
    EXPECT_EQ(saved.substr(0, saved.find('\n')), "APPLICATIONNAME = Attribute Editor");
}

} // namespace
