/*
 * Tests finding the running executable, the bundle folder three levels above it, and resources
 * under the bundle's Contents/Resources. executableFileSeam replaces the executable, so a bundle
 * built in a temporary folder stands in for the real one. Resources that cannot be located raise
 * NilObjectException.
 */
#include "NamedCase.h"
#include "TempFolder.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/Bundle.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>
#include <string>

using namespace platform;

namespace {

TEST(ExecutableFileTest, IsTheRunningProgramUnlessATestStandsInAnother)
{
    const auto executable = ExecutableFile();
    ASSERT_TRUE(executable.has_value());
    char path[4096] = {};
    // readlink writes no terminating NUL, so the buffer is zeroed and one byte is kept free.
    ASSERT_GT(readlink("/proc/self/exe", path, sizeof path - 1), 0);
    EXPECT_EQ(executable->NativePath(), path);
    SeamOverride<std::optional<FolderItem>()> none(
        executableFileSeam(), [] { return std::optional<FolderItem>(); });
    EXPECT_FALSE(ExecutableFile().has_value());
}

// Tool.app/Contents/MacOS/tool in a temporary folder, its Resources folder a link to a folder
// beside the bundle.
class BundleTest : public ::testing::Test {
protected:
    BundleTest()
    {
        for (const char* inside : { "", "/Contents", "/Contents/MacOS" })
            folder.folder(std::string("Tool.app") + inside);
        folder.folder("shared");
        folder.file("shared/Script.scpt");
        // Resources is a link, so a resource path is expected to be resolved through it into
        // shared.
        folder.symlink("Tool.app/Contents/Resources", folder / "shared");
    }

    // The executable at `path` inside the temporary folder, or at an absolute path; none for nil.
    SeamOverride<std::optional<FolderItem>()> executableAt(std::optional<std::string> path) const
    {
        // A relative path is joined onto the temporary folder, an absolute one is kept, and
        // nullopt means no executable is known.
        if (path && !path->starts_with("/"))
            path = folder / *path;
        // path is captured by value, so the returned override keeps working after this call; the
        // caller must keep it alive.
        return { executableFileSeam(), [path]() -> std::optional<FolderItem> {
                    if (!path)
                        return std::nullopt;
                    return FolderItem(*path);
                } };
    }

    TempFolder folder;
};

TEST_F(BundleTest, TheBundleLiesThreeFoldersUpAndItsResourcesInContentsThroughLinks)
{
    const auto executable = executableAt("Tool.app/Contents/MacOS/tool");
    // Tool.app/Contents/MacOS/tool, three folders up, gives Tool.app.
    EXPECT_EQ(bundleFolder().NativePath(), folder / "Tool.app");
    const FolderItem script = bundleResource("Script.scpt");
    EXPECT_EQ(script.NativePath(), folder / "shared/Script.scpt");
    EXPECT_TRUE(script.Exists());
    const FolderItem missing = bundleResource("Missing.scpt");
    // A missing resource still gets its path; only Exists tells that it is absent.
    EXPECT_EQ(missing.NativePath(), folder / "shared/Missing.scpt");
    EXPECT_FALSE(missing.Exists());
}

struct NoResourceCase : NamedCase {
    std::optional<std::string> executable;
    std::string resource = "Script.scpt";
};

class NoResourceTest : public BundleTest, public ::testing::WithParamInterface<NoResourceCase> { };

TEST_P(NoResourceTest, IsANilObject)
{
    const auto executable = executableAt(GetParam().executable);
    EXPECT_THROW(bundleResource(GetParam().resource), NilObjectException);
}

// No executable; /tool, which has no three folders above it; a name that climbs out with ".."; and
// an empty name.
INSTANTIATE_TEST_SUITE_P(Bundles, NoResourceTest,
    ::testing::Values(NoResourceCase { "NoExecutable", std::nullopt },
        NoResourceCase { "ExecutableAtTheRoot", "/tool" },
        NoResourceCase { "NameOutsideTheFolder", "Tool.app/Contents/MacOS/tool", "../Script.scpt" },
        NoResourceCase { "NoName", "Tool.app/Contents/MacOS/tool", "" }),
    CaseName());

} // namespace
