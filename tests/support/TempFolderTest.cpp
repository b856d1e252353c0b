/*
 * Checks that TempFolder's destructor removes what each leftBehind row leaves without following a
 * link out of the folder. It also checks that folders a new process leaks are removed along with
 * expectInNewProcess's own folder.
 */
#include "TempFolder.h"
#include "EnvironmentVariable.h"
#include "FileTestHelpers.h"
#include "NamedCase.h"
#include "NewProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <optional>

using files_test::entriesOf;
using files_test::exists;
using files_test::setImmutable;

namespace {

// What a test leaves in its folder, failed half-way, and whether leaving it needs locking.
struct LeftBehind : NamedCase {
    bool locks;
    std::function<void(const TempFolder&)> leave;
};

void setFlag(const std::string& path, int flag)
{
    const files_test::FlagHandle item(path);
    item.setFlags(item.flags() | flag);
}

const LeftBehind leftBehind[] = {
    { { "NamesThatAreNotUtf8" }, false,
        [](const TempFolder& temp) {
            temp.folder("caf\xe9");
            temp.file("caf\xe9/\xff\xfe.txt", "x");
        } },
    { { "FoldersShutToTheirOwner" }, false,
        [](const TempFolder& temp) {
            temp.folder("outer");
            temp.folder("outer/inner");
            temp.file("outer/inner/file", "x");
            // Shut innermost first: once a folder's mode is 0, an ordinary account can no longer
            // reach paths through it.
            chmod((temp / "outer/inner/file").c_str(), 0);
            chmod((temp / "outer/inner").c_str(), 0);
            chmod((temp / "outer").c_str(), 0);
        } },
    { { "LockedItems" }, true,
        [](const TempFolder& temp) {
            temp.folder("locked");
            temp.file("locked/file", "x");
            setImmutable(temp / "locked/file", true);
            setImmutable(temp / "locked", true);
            setFlag(temp.file("appendOnly", "x"), FS_APPEND_FL);
        } },
};

class TempFolderRemovalTest : public ::testing::TestWithParam<LeftBehind> { };

} // namespace

TEST_P(TempFolderRemovalTest, TakesEverythingAndFollowsNoLink)
{
    const TempFolder outside;
    const std::string kept = outside.file("kept", "x");
    std::optional<TempFolder> temp(std::in_place);
    const std::string path = temp->path();
    // Locking needs privilege and file-system support; without them the row is skipped.
    if (GetParam().locks) {
        SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(path);
    }
    // The link points at a folder outside; if removal followed it, kept would be deleted.
    temp->symlink("link", outside.path());
    GetParam().leave(*temp);

    // Destroyed here, so the checks below see the folder after its removal.
    temp.reset();
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(exists(kept));
}

INSTANTIATE_TEST_SUITE_P(Left, TempFolderRemovalTest, ::testing::ValuesIn(leftBehind), CaseName());

// A new process ends without running its destructors.
TEST(NewProcessTest, TheFoldersTheNewProcessMadeGoWhenItsChecksAreOver)
{
    const TempFolder base;
    const EnvironmentVariable temporary("TMPDIR", base.path());
    expectInNewProcess([] {
        const auto* left = new TempFolder;
        EXPECT_TRUE(exists(left->file("left")));
    });
    // The new process's TMPDIR pointed into a folder that expectInNewProcess made in base and
    // removed afterwards, so base ends empty.
    EXPECT_EQ(entriesOf(base.path()), std::vector<std::string> {});
}
