/*
 * Tests FolderItemChanges as a run of writes to items that is undone as a whole when one write
 * fails. Each set call notes the item's state and then writes. When a write raises IOException,
 * the earlier writes are put back, and the message starts with "Nothing was changed:" or, if some
 * undo fails too, "Not everything could be put back:" and names each one. The failures are caused
 * by a folder named .hidden, a FAT mount, an item already gone, and an ordinary account.
 */
#include "FileTestHelpers.h"
#include "OrdinaryAccount.h"
#include "ScratchMount.h"
#include "TempFolder.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FolderItemChanges.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using files_test::attributeOf;
using files_test::entriesOf;

namespace {

using Names = std::vector<std::string>;

// Runs the writes, which must fail, and returns the message.
template <typename Writes> std::string failureOf(Writes writes)
{
    try {
        writes();
    } catch (const IOException& error) {
        return error.Message;
    }
    ADD_FAILURE() << "no IOException";
    return {};
}

} // namespace

TEST(FolderItemChangesTest, AFailedWritePutsBackEverythingExactly)
{
    TempFolder temp;
    const std::string path = temp.file("item", "x");
    // The values are distinctive, so exact restoration can be checked afterwards.
    ASSERT_EQ(setxattr(path.c_str(), "user.creation_time", "100", 3, 0), 0);
    ASSERT_EQ(setxattr(path.c_str(), "user.extension_hidden", "1", 1, 0), 0);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    // UTIME_OMIT leaves the access time alone; the modification time gets nanoseconds, so
    // restoration must keep them too.
    const timespec times[2] = { { 0, UTIME_OMIT }, { 1'000'000'000, 123456789 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // A folder in the hidden list's place refuses the last write.
    temp.folder(".hidden");
    FolderItem item(path);
    FolderItemChanges changes;

    // Five writes succeed before the sixth is refused, so all five must be undone.
    const std::string message = failureOf([&] {
        changes.setName(item, "renamed");
        changes.setCreationDate(item, { 2'000'000'000, 0 });
        changes.setModificationDate(item, { 2'000'000'000, 0 });
        changes.setPermissions(item, Permissions(0644));
        changes.setExtensionVisible(item, true);
        changes.setVisible(item, false);
    });

    EXPECT_EQ(message.rfind("Nothing was changed: the visibility could not be written (", 0), 0u)
        << message;
    // No "renamed" entry: the item has its old name again.
    EXPECT_EQ(entriesOf(temp.path()), (Names { ".hidden", "item" }));
    EXPECT_EQ(item.NativePath(), path);
    EXPECT_EQ(attributeOf(path, "user.creation_time"), "100");
    EXPECT_EQ(attributeOf(path, "user.extension_hidden"), "1");
    struct stat status { };
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask keeps the permission bits together with the setuid, setgid and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(status.st_mtim.tv_sec, 1'000'000'000);
    EXPECT_EQ(status.st_mtim.tv_nsec, 123456789);
}

TEST(FolderItemChangesTest, WhatCannotBePutBackIsNamedToo)
{
    TempFolder temp;
    temp.folder(".hidden");
    FolderItem item(temp.file("item"));
    FolderItemChanges changes;

    const std::string message = failureOf([&] {
        changes.setName(item, "renamed");
        // Another program takes the old name meanwhile.
        temp.file("item", "theirs");
        changes.setVisible(item, false);
    });

    // The write that failed comes first, then each undo that failed, with its own reason in
    // parentheses.
    EXPECT_EQ(message.rfind("Not everything could be put back: the visibility could not be "
                            "written (",
                  0),
        0u)
        << message;
    EXPECT_NE(message.find(", and the name could not be put back (An item named \"item\" already "
                           "exists.)."),
        std::string::npos)
        << message;
    EXPECT_EQ(files_test::contentsOf(temp / "item"), "theirs");
    // The rename back is refused, so the item stays as "renamed" and the other program's file is
    // left untouched.
    EXPECT_EQ(entriesOf(temp.path()), (Names { ".hidden", "item", "renamed" }));
}

// FAT keeps no permissions: a write it refuses leaves the item as it was, so there is nothing to
// put back, and the write before it is put back as usual.
TEST(FolderItemChangesTest, AWriteThatChangedNothingIsNotPutBack)
{
    TempFolder temp;
    const ScratchMount disk(temp / "disk", "vfat");
    // Mounting can be impossible where this runs; the test is then skipped with the reason.
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const std::string path = disk.path() + "/item";
    std::ofstream(path) << "x";
    struct stat before { };
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    FolderItem item(path);
    FolderItemChanges changes;

    const std::string message = failureOf([&] {
        changes.setModificationDate(item, { 1'000'000'000, 0 });
        // Dropping the write bits makes this a real change that FAT cannot store; it fails with
        // ENOSYS, so only the date is undone.
        changes.setPermissions(item, Permissions(before.st_mode & 0555));
    });

    EXPECT_EQ(message,
        "Nothing was changed: the permissions could not be written (\"" + path
            + "\" cannot be given permissions: its file system keeps none (" + std::strerror(ENOSYS)
            + ").).");
    struct stat after { };
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // The date is back as it was, and the mode was never changed.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

TEST(FolderItemChangesTest, AnItemOfOnesOwnThatOneMayNotReadIsPutBackExactly)
{
    TempFolder temp;
    const std::string path = temp.file("item", "x");
    ASSERT_EQ(setxattr(path.c_str(), "user.creation_time", "100", 3, 0), 0);
    // Mode 0 leaves even the owner unable to read the item, including its user attributes.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    temp.folder(".hidden");
    FolderItem item(path);
    std::string message;
    {
        // Scoped, so the writes and their undo run without privilege and the privilege returns
        // before the checks below.
        const OrdinaryAccount account;
        FolderItemChanges changes;
        message = failureOf([&] {
            changes.setCreationDate(item, { 2'000'000'000, 0 });
            changes.setExtensionVisible(item, false);
            changes.setVisible(item, false);
        });
    }

    EXPECT_EQ(message.rfind("Nothing was changed: the visibility could not be written (", 0), 0u)
        << message;
    struct stat status { };
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mode is put back to 0 too.
    EXPECT_EQ(status.st_mode & 07777, 0u);
    // Readable again, for an ordinary account to look.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(attributeOf(path, "user.creation_time"), "100");
    // The attribute did not exist before, so undoing removes it rather than leaving it with a
    // value.
    EXPECT_FALSE(attributeOf(path, "user.extension_hidden"));
}

TEST(FolderItemChangesTest, ANoteThatCannotBeTakenPutsBackWhatWasWrittenBefore)
{
    TempFolder temp;
    FolderItem first(temp.file("first"));
    FolderItem second(temp.file("second"));
    FolderItemChanges changes;

    const std::string message = failureOf([&] {
        changes.setName(first, "renamed");
        // Another program removes the second item before its date is noted.
        unlink(second.NativePath().c_str());
        // Noting the second item's date fails because the item is gone, and the rename of the
        // first is undone.
        changes.setModificationDate(second, { 2'000'000'000, 0 });
    });

    EXPECT_EQ(
        message.rfind("Nothing was changed: the modification date could not be written (", 0), 0u)
        << message;
    // Only "first" remains: the rename was put back, and the second item stays removed.
    EXPECT_EQ(entriesOf(temp.path()), Names { "first" });
}
