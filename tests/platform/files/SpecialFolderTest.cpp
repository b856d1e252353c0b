/*
 * Tests SpecialFolder::Preferences while EnvironmentVariable guards set XDG_CONFIG_HOME and HOME:
 * an absolute value is used and created with its missing parents, an empty or relative value falls
 * back to .config in HOME, and a path that cannot become a folder gives no folder.
 */
#include "EnvironmentVariable.h"
#include "TempFolder.h"

#include "platform/files/SpecialFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

namespace {

// Returns 0 when stat fails, so the type and permission checks fail instead of reading an unset
// mode.
mode_t modeOf(const std::string& path)
{
    struct stat status { };
    return stat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

} // namespace

TEST(SpecialFolderTest, PreferencesIsTheConfigurationHomeMadeWhenMissing)
{
    TempFolder temp;
    const EnvironmentVariable config("XDG_CONFIG_HOME", temp / "made/config");
    const auto folder = SpecialFolder::Preferences();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->NativePath(), temp / "made/config");
    EXPECT_TRUE(S_ISDIR(modeOf(temp / "made/config")));
    // Both the new folder and the missing parent made on the way get permissions 0700.
    EXPECT_EQ(modeOf(temp / "made/config") & 0777, 0700u);
    EXPECT_EQ(modeOf(temp / "made") & 0777, 0700u);
    // Asked again, the folder is there.
    EXPECT_EQ(SpecialFolder::Preferences()->NativePath(), temp / "made/config");
}

TEST(SpecialFolderTest, PreferencesFallsBackToDotConfigInTheHomeFolder)
{
    TempFolder temp;
    const EnvironmentVariable home("HOME", temp.path());
    // An empty value and a relative path are both passed over in favour of HOME.
    for (const char* value : { "", "relative/config" }) {
        const EnvironmentVariable config("XDG_CONFIG_HOME", value);
        const auto folder = SpecialFolder::Preferences();
        ASSERT_TRUE(folder) << value;
        EXPECT_EQ(folder->NativePath(), temp / ".config") << value;
        EXPECT_TRUE(folder->IsFolder());
    }
}

TEST(SpecialFolderTest, PreferencesIsNilWhenItCannotBeHad)
{
    TempFolder temp;
    temp.file("file");
    // "file" is a regular file, so no folder can be made under it, and naming the file itself
    // gives nothing either.
    const EnvironmentVariable config("XDG_CONFIG_HOME", temp / "file/config");
    EXPECT_FALSE(SpecialFolder::Preferences());
    const EnvironmentVariable taken("XDG_CONFIG_HOME", temp / "file");
    EXPECT_FALSE(SpecialFolder::Preferences());
}
