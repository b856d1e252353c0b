// The built tree installed with cmake --install into a prefix of the test's own, and looked at as
// a desktop looks at it: the desktop entry, the icon in the hicolor theme, the command in bin/.
#include "ChildProcess.h"
#include "FileTestHelpers.h"
#include "HttpTestServer.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

const std::string bundleExecutable
    = "/lib/attribute-editor/Attribute Editor.app/Contents/MacOS/attribute-editor";

struct Finished {
    bool ended = false;
    int status = -1;
    std::string output;
};

// Runs a program to its end, a minute at most; what it wrote to either stream is kept, and why it
// did not end when it did not.
Finished run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Finished finished;
    finished.ended = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
    finished.status = process.exitCode();
    finished.output = process.readAll().toStdString();
    if (!finished.ended)
        finished.output += process.errorString().toStdString();
    return finished;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // cmake --install records what it installed in the build folder.
        if (access(ATTRIBUTE_EDITOR_BUILD, W_OK) != 0)
            GTEST_SKIP() << "cmake --install writes its manifest into the build folder, which "
                            "this account may not write";
        const Finished install = run(CMAKE_COMMAND,
            { "--install", ATTRIBUTE_EDITOR_BUILD, "--prefix", QString::fromStdString(prefix()) });
        ASSERT_TRUE(install.ended && install.status == 0) << install.output;
    }

    std::string prefix() const { return installed.path(); }
    std::string desktopEntry() const
    {
        return prefix() + "/share/applications/attribute-editor.desktop";
    }

    TempFolder installed;
};

TEST_F(InstallTest, TheDesktopEntryPassesTheValidator)
{
    const Finished validation
        = run("desktop-file-validate", { QString::fromStdString(desktopEntry()) });
    EXPECT_TRUE(validation.ended) << validation.output;
    EXPECT_EQ(validation.status, 0);
    // Hints and warnings too: the entry gives the validator nothing to say.
    EXPECT_EQ(validation.output, "");
}

// Its icon and the types it opens, any file and any folder, and the installed command run on the
// items handed to it.
TEST_F(InstallTest, TheDesktopEntryOpensAnyFileOrFolderWithTheInstalledCommand)
{
    EXPECT_EQ(files_test::contentsOf(desktopEntry()),
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Attribute Editor\n"
        "Comment=Show and edit the attributes of files and folders\n"
        "Icon=attribute-editor\n"
        "Exec=\""
            + prefix()
            + "/bin/attribute-editor\" %F\n"
              "Terminal=false\n"
              "MimeType=application/octet-stream;inode/directory;\n"
              "Categories=Utility;FileTools;\n");
}

// The command on the PATH starts the installed bundle's executable, which still finds its bundle:
// the name it saves its preferences under is read from the bundle folder.
TEST_F(InstallTest, TheCommandStartsTheInstalledApplication)
{
    TempFolder config;
    config.file("Attribute Editor", "CHECKFORUPDATE = True\n");
    // The update request tells that the application has started; it is never answered.
    HttpTestServer server;
    server.behave(HttpTestServer::Behaviour::Silent);
    ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", config.path());
    environment.set("http_proxy", server.address());

    const ChildProcess application(
        { prefix() + "/bin/attribute-editor" }, ChildStreams::errorsTo(config / "stderr"));
    ASSERT_TRUE(server.waitForRequests(1)) << files_test::contentsOf(config / "stderr");
    const auto running = "/proc/" + std::to_string(application.pid()) + "/exe";
    EXPECT_EQ(std::filesystem::read_symlink(running).string(), prefix() + bundleExecutable);

    kill(application.pid(), SIGTERM);
    ASSERT_EQ(application.waitForExit(std::chrono::seconds(20)), "exit 0")
        << files_test::contentsOf(config / "stderr");
    const std::string saved = files_test::contentsOf(config / "Attribute Editor");
    EXPECT_EQ(saved.substr(0, saved.find('\n') + 1), "APPLICATIONNAME = Attribute Editor\n");
}

// The icon at each size a desktop asks for, in the hicolor theme that every icon theme falls back
// on: a PNG of that size, with transparency around the drawing.
class InstalledIconTest : public InstallTest, public ::testing::WithParamInterface<int> { };

TEST_P(InstalledIconTest, IsAPngOfItsSize)
{
    const int size = GetParam();
    const std::string side = std::to_string(size);
    const QString path = QString::fromStdString(
        prefix() + "/share/icons/hicolor/" + side + "x" + side + "/apps/attribute-editor.png");
    QImageReader reader(path);
    // Told by the file's contents, whatever its name says; asked before the reading ends.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    const QImage icon = reader.read();
    ASSERT_FALSE(icon.isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
    EXPECT_EQ(format, "png");
    EXPECT_EQ(icon.size(), QSize(size, size));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InstalledIconTest, ::testing::Values(16, 32, 48, 64, 128, 256));

} // namespace
