/*
 * Checks FolderItem's writes: renaming through setName and checkName, writing dates, locking,
 * hiding through the folder's ".hidden" list, permissions, extension visibility, and removal,
 * either to the trash with Remove or at once with Delete. Most cases make a write, capture the
 * IOException it raises with refusalOf, and then check the exception's ErrorNumber and Message and
 * that the disk is left as it was. Cases that need the immutable attribute, a scratch mount or
 * files given to another account skip themselves where these are not available. Steps placed in
 * the scope of an OrdinaryAccount are the ones meant to run without root's privileges.
 */
#include "FileTestHelpers.h"
#include "OrdinaryAccount.h"
#include "ScratchMount.h"
#include "TempFolder.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FolderItem.h"
#include "platform/files/TextOutputStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <utility>

using namespace platform;
using files_test::contentsOf;
using files_test::entriesOf;
using files_test::exists;
using files_test::Immutable;

namespace {

// Runs `write` and returns the IOException it must raise.
template <typename Write> IOException refusalOf(Write write)
{
    try {
        write();
    } catch (const IOException& error) {
        return error;
    }
    ADD_FAILURE() << "no IOException";
    return IOException();
}

using Names = std::vector<std::string>;

} // namespace

// setName renames the item on disk and updates the item's path, so later calls on the same
// FolderItem reach the new name.
TEST(FolderItemRenameTest, RenamesInPlaceAndTheReferenceFollows)
{
    TempFolder temp;
    FolderItem item(temp.file("old", "contents"));
    item.setName("new name");
    EXPECT_EQ(item.NativePath(), temp / "new name");
    EXPECT_EQ(item.Name(), "new name");
    EXPECT_EQ(entriesOf(temp.path()), Names { "new name" });
    EXPECT_EQ(contentsOf(temp / "new name"), "contents");

    // Names are bytes: one that is not UTF-8 goes there and back unchanged.
    item.setName("caf\xe9");
    EXPECT_EQ(entriesOf(temp.path()), Names { "caf\xe9" });
    item.setName("back");
    EXPECT_EQ(entriesOf(temp.path()), Names { "back" });

    // Writing the name it has is no change.
    item.setName("back");
    EXPECT_EQ(entriesOf(temp.path()), Names { "back" });

    FolderItem folder(temp.folder("folder"));
    temp.file("folder/inside");
    // Renaming a folder moves it whole, contents included.
    folder.setName("renamed folder");
    EXPECT_EQ(entriesOf(temp / "renamed folder"), Names { "inside" });
}

// Each bad name is refused with EINVAL, and the item keeps its path and name on disk.
TEST(FolderItemRenameTest, ANameThatCannotNameAnItemIsRefusedBeforeAnythingChanges)
{
    TempFolder temp;
    FolderItem item(temp.file("item", "kept"));
    for (const std::string& name : { std::string(), std::string("."), std::string(".."),
             std::string("a/b"), std::string("/"), std::string("a\0b", 3) }) {
        const IOException error = refusalOf([&] { item.setName(name); });
        EXPECT_EQ(error.ErrorNumber, EINVAL) << name;
        EXPECT_FALSE(error.Message.empty());
        EXPECT_EQ(item.NativePath(), temp / "item");
        EXPECT_EQ(entriesOf(temp.path()), Names { "item" });
    }
}

// Each name in the table is given both to checkName and to setName, and both must raise the same
// errno. 256 bytes is one more than the usual 255-byte name limit, hence ENAMETOOLONG. Afterwards
// checkName passes for the current name and for a free one, and nothing on disk has changed.
TEST(FolderItemRenameTest, CheckingANameRaisesWhatTheRenameWouldAndChangesNothing)
{
    TempFolder temp;
    FolderItem item(temp.file("item", "kept"));
    temp.file("taken");
    const struct {
        std::string name;
        int number;
    } refusals[] = {
        { "", EINVAL },
        { "..", EINVAL },
        { "a/b", EINVAL },
        { "taken", EEXIST },
        { std::string(256, 'n'), ENAMETOOLONG },
    };
    for (const auto& refusal : refusals) {
        EXPECT_EQ(refusalOf([&] { item.checkName(refusal.name); }).ErrorNumber, refusal.number)
            << refusal.name;
        EXPECT_EQ(refusalOf([&] { item.setName(refusal.name); }).ErrorNumber, refusal.number)
            << refusal.name;
    }
    EXPECT_NO_THROW(item.checkName("item"));
    EXPECT_NO_THROW(item.checkName("free"));
    EXPECT_EQ(entriesOf(temp.path()), (Names { "item", "taken" }));
}

TEST(FolderItemRenameTest, AHiddenListThatIsNoRegularFileIsLeftAlone)
{
    TempFolder temp;
    const TempFolder outside;
    const std::string elsewhere = outside.file("names", "item\n");
    // ".hidden" is a folder on one pass and a link on the other. The rename must still happen and
    // must not write through the link: the file it points to would otherwise have "item" changed
    // to "renamed".
    for (const bool link : { false, true }) {
        SCOPED_TRACE(link ? "link" : "folder");
        if (link)
            temp.symlink(".hidden", elsewhere);
        else
            temp.folder(".hidden");
        FolderItem item(temp.file("item"));

        item.setName("renamed");

        EXPECT_EQ(entriesOf(temp.path()), (Names { ".hidden", "renamed" }));
        EXPECT_EQ(contentsOf(elsewhere), "item\n");
        // Both entries are removed so the next pass starts from an empty folder.
        std::filesystem::remove(temp / "renamed");
        std::filesystem::remove(temp / ".hidden");
    }
}

// The rename is refused and neither side is lost, even when the existing entry is a folder.
TEST(FolderItemRenameTest, AnExistingNameIsNeverReplaced)
{
    TempFolder temp;
    FolderItem item(temp.file("item", "mine"));
    temp.file("taken", "theirs");
    temp.folder("taken folder");
    for (const char* name : { "taken", "taken folder" }) {
        const IOException error = refusalOf([&] { item.setName(name); });
        EXPECT_EQ(error.Message, "An item named \"" + std::string(name) + "\" already exists.");
        EXPECT_EQ(error.ErrorNumber, EEXIST);
    }
    EXPECT_EQ(item.NativePath(), temp / "item");
    EXPECT_EQ(contentsOf(temp / "item"), "mine");
    EXPECT_EQ(contentsOf(temp / "taken"), "theirs");
}

// The immutable attribute makes the system refuse the rename. The errno and the system's text are
// passed on, and the item keeps its old path.
TEST(FolderItemRenameTest, ARefusedRenameCarriesTheSystemsCodeAndText)
{
    TempFolder temp;
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    FolderItem item(temp.file("locked"));
    const Immutable lock(item.NativePath());
    const IOException error = refusalOf([&] { item.setName("free"); });
    EXPECT_EQ(error.ErrorNumber, EPERM);
    EXPECT_NE(error.Message.find(std::strerror(EPERM)), std::string::npos) << error.Message;
    EXPECT_EQ(item.NativePath(), temp / "locked");
}

// The listed line is rewritten in place, keeping the other lines and their order, so the item
// stays hidden under its new name.
TEST(FolderItemRenameTest, AHiddenItemStaysHiddenUnderItsNewName)
{
    TempFolder temp;
    temp.file(".hidden", "before\nsecret\nafter\n");
    FolderItem item(temp.file("secret"));
    item.setName("still secret");
    EXPECT_EQ(contentsOf(temp / ".hidden"), "before\nstill secret\nafter\n");
    EXPECT_FALSE(item.Visible());
    // An item that was not listed leaves the file alone.
    FolderItem other(temp.file("other"));
    other.setName("other2");
    EXPECT_EQ(contentsOf(temp / ".hidden"), "before\nstill secret\nafter\n");
}

// ".hidden" lists one name a line: a listed name with a line break would split in two, showing
// the item and hiding whatever bears the first part.
TEST(FolderItemRenameTest, AHiddenItemTakesNoNameTheListCannotHold)
{
    // Three ways to put a line break into a listed name: renaming a hidden item, checking that
    // rename, and hiding an item that already has one. Each is refused with EINVAL before
    // ".hidden" or the item changes.
    TempFolder temp;
    temp.file(".hidden", "hidden\n");
    FolderItem hidden(temp.file("hidden"));
    FolderItem shown(temp.file("shown"));
    temp.file("x");
    const std::string refused = "\"hidden\" is hidden, and its name cannot hold a line break: "
                                "\".hidden\" lists one name a line.";
    const struct {
        const char* what;
        std::function<void()> change;
        std::string message;
    } cases[] = {
        { "rename", [&] { hidden.setName("x\ny2"); }, refused },
        { "check the rename", [&] { hidden.checkName("x\ny2"); }, refused },
        { "hide", [&] { FolderItem(temp.file("a\nb")).setVisible(false); },
            "\"a\nb\" cannot be hidden: its name cannot be listed in \".hidden\"." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const IOException error = refusalOf(c.change);
        EXPECT_EQ(error.ErrorNumber, EINVAL);
        EXPECT_EQ(error.Message, c.message);
        EXPECT_EQ(contentsOf(temp / ".hidden"), "hidden\n");
        EXPECT_TRUE(exists(temp / "hidden"));
    }
    // An item the list does not hold may bear such a name.
    shown.setName("shown\nagain");
    EXPECT_EQ(entriesOf(temp.path()), (Names { ".hidden", "a\nb", "hidden", "shown\nagain", "x" }));
    EXPECT_EQ(contentsOf(temp / ".hidden"), "hidden\n");
}

// utimensat sets the access time to 1000000000 and, through UTIME_OMIT, leaves the modification
// time as it was. setModificationDate must then write the seconds with zero nanoseconds and keep
// that access time, for a negative date as well.
TEST(FolderItemDatesTest, ModificationDateIsWrittenAndTheAccessTimeLeftAlone)
{
    TempFolder temp;
    const std::string path = temp.file("file");
    const timespec accessed[2] = { { 1000000000, 0 }, { 0, UTIME_OMIT } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), accessed, 0), 0);
    FolderItem item(path);
    for (const std::int64_t seconds : { std::int64_t(1614935223), std::int64_t(-86400) }) {
        item.setModificationDate(Date { seconds, 0 });
        EXPECT_EQ(item.ModificationDateTime().secondsSinceEpoch(), seconds);
        struct stat status { };
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mtim.tv_sec, seconds);
        EXPECT_EQ(status.st_mtim.tv_nsec, 0);
        EXPECT_EQ(status.st_atim.tv_sec, 1000000000);
    }
}

// A time outside the file system's range must raise EOVERFLOW instead of being stored clamped, and
// the earlier time stays.
TEST(FolderItemDatesTest, ADateTheFileSystemCannotStoreRaisesAndKeepsTheOldTime)
{
    TempFolder temp;
    const std::string path = temp.file("file", {}, 1614935223);
    FolderItem item(path);
    // 1 February of the year 20: ext4 would clamp it to 1901 without a word.
    const IOException error = refusalOf([&] {
        item.setModificationDate(Date { -61504531200, 0 });
    });
    EXPECT_EQ(error.ErrorNumber, EOVERFLOW);
    EXPECT_EQ(item.ModificationDateTime().secondsSinceEpoch(), 1614935223);
}

// FAT, on USB sticks and SD cards, keeps modification times in steps of two seconds and its
// years from 1980.
TEST(FolderItemDatesTest, OnFatATimeTakesItsStepAndADateOutOfItsRangeIsRefused)
{
    TempFolder temp;
    const ScratchMount disk(temp / "disk", "vfat");
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const std::string path = disk.path() + "/file";
    std::ofstream(path) << "x";
    FolderItem item(path);

    // 1614935223 is odd, and FAT keeps 1614935222, the even second below it.
    item.setModificationDate(Date { 1614935223, 0 }); // an odd second
    EXPECT_EQ(item.ModificationDateTime().secondsSinceEpoch(), 1614935222);

    // A 1975 date falls before FAT's 1980 start and is refused. The two-second-rounded time from
    // before stays.
    const IOException error = refusalOf([&] {
        item.setModificationDate(Date { 168'000'000, 0 }); // 1975
    });
    EXPECT_EQ(error.ErrorNumber, EOVERFLOW);
    EXPECT_EQ(item.ModificationDateTime().secondsSinceEpoch(), 1614935222);
}

// The date is stored as decimal text without a trailing NUL: "946684800" is 9 bytes. The buffer
// starts zeroed, so EXPECT_STREQ can read it.
TEST(FolderItemDatesTest, CreationDateIsStoredInItsAttribute)
{
    TempFolder temp;
    FolderItem item(temp.file("file", "", 1614935223));
    item.setCreationDate(Date { 946684800, 0 });
    EXPECT_EQ(item.CreationDateTime().secondsSinceEpoch(), 946684800);
    char value[32] = {};
    ASSERT_EQ(getxattr(item.NativePath().c_str(), "user.creation_time", value, sizeof value), 9);
    EXPECT_STREQ(value, "946684800");
    // The modification time is another attribute.
    EXPECT_EQ(item.ModificationDateTime().secondsSinceEpoch(), 1614935223);
}

// The immutable attribute refuses both the modification time and the creation attribute, and the
// old time stays.
TEST(FolderItemDatesTest, ADateALockedItemRefusesRaises)
{
    TempFolder temp;
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    FolderItem item(temp.file("file", "", 1614935223));
    const Immutable lock(item.NativePath());
    EXPECT_EQ(refusalOf([&] { item.setModificationDate(Date { 0, 0 }); }).ErrorNumber, EPERM);
    EXPECT_EQ(refusalOf([&] { item.setCreationDate(Date { 0, 0 }); }).ErrorNumber, EPERM);
    EXPECT_EQ(item.ModificationDateTime().secondsSinceEpoch(), 1614935223);
}

// Locking a file and a folder sets and clears the attribute. Asking for the state an item already
// has must not raise.
TEST(FolderItemLockTest, LockingSetsAndClearsTheImmutableAttribute)
{
    TempFolder temp;
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    for (const std::string& path : { temp.file("file", "kept"), temp.folder("folder") }) {
        FolderItem item(path);
        item.setLocked(true);
        EXPECT_TRUE(files_test::isImmutable(path)) << path;
        EXPECT_TRUE(item.Locked());
        item.setLocked(true); // already locked: nothing to do
        item.setLocked(false);
        EXPECT_FALSE(files_test::isImmutable(path)) << path;
        EXPECT_FALSE(item.Locked());
    }
    // While locked, nothing changes the file.
    FolderItem file(temp / "file");
    file.setLocked(true);
    // A separate FolderItem is used for the rename, so the refusal comes from the disk and not
    // from state held by `file`.
    EXPECT_THROW(FolderItem(temp / "file").setName("other"), IOException);
    file.setLocked(false);
    EXPECT_EQ(contentsOf(temp / "file"), "kept");
}

// The file is made 0444 and the folder 0555 before the ordinary account writes their attributes.
// Afterwards the creation value (10 bytes for "1000000000") and the extension attribute must be
// present, then the attribute is removed. The mode is checked unchanged at the end, so any write
// permission added for the write must have been taken away again.
TEST(FolderItemDatesTest, AnItemOfOnesOwnWithoutWritePermissionTakesItsAttributesAndKeepsItsMode)
{
    // The system asks for write permission to store an extended attribute, even of the owner.
    TempFolder temp;
    const struct {
        std::string path;
        mode_t mode;
    } items[] = { { temp.file("file"), 0444 }, { temp.folder("folder"), 0555 } };
    for (const auto& c : items) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(chmod(c.path.c_str(), c.mode), 0);
        FolderItem item(c.path);
        {
            const OrdinaryAccount account;
            item.setCreationDate(Date { 1000000000, 0 });
            item.setExtensionVisible(false);
        }
        char value[32] = {};
        EXPECT_EQ(getxattr(c.path.c_str(), "user.creation_time", value, sizeof value), 10);
        EXPECT_STREQ(value, "1000000000");
        EXPECT_GE(getxattr(c.path.c_str(), "user.extension_hidden", nullptr, 0), 0);
        {
            const OrdinaryAccount account;
            item.setExtensionVisible(true);
        }
        // getxattr returns a negative size once the attribute has been removed.
        EXPECT_LT(getxattr(c.path.c_str(), "user.extension_hidden", nullptr, 0), 0);
        struct stat status { };
        ASSERT_EQ(stat(c.path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
    }
}

// Without the privilege, unlocking an unlocked item passes checkLock. A lock asked through
// checkLock or setLocked raises EPERM with a message naming the missing capability, and the
// attribute stays clear.
TEST(FolderItemLockTest, WithoutThePrivilegeALockIsRefusedSayingWhatIsMissing)
{
    TempFolder temp;
    for (const std::string& path : { temp.file("file"), temp.folder("folder") }) {
        SCOPED_TRACE(path);
        FolderItem item(path);
        const OrdinaryAccount account;
        EXPECT_NO_THROW(item.checkLock(false));
        for (const auto& lock : { std::function<void()>([&] { item.checkLock(true); }),
                 std::function<void()>([&] { item.setLocked(true); }) }) {
            const IOException error = refusalOf(lock);
            EXPECT_EQ(error.ErrorNumber, EPERM);
            EXPECT_EQ(error.Message,
                "\"" + path
                    + "\" cannot be locked: locking and unlocking need the privilege "
                      "CAP_LINUX_IMMUTABLE, which this account does not have (Operation not "
                      "permitted).");
        }
        EXPECT_FALSE(files_test::isImmutable(path));
    }
}

// A FIFO reads as unlocked. Asking to lock it raises ENOTTY with the system's text.
TEST(FolderItemLockTest, AnItemWithoutFlagsReadsUnlockedAndRefusesALock)
{
    TempFolder temp;
    const std::string fifo = temp / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FolderItem item(fifo);
    EXPECT_FALSE(item.Locked());
    item.setLocked(false); // the value it has: no call is made, so nothing fails
    // Only files and folders carry flags: a pipe, socket or device is never opened for them.
    const IOException error = refusalOf([&] { item.setLocked(true); });
    EXPECT_EQ(error.ErrorNumber, ENOTTY);
    EXPECT_NE(error.Message.find(std::strerror(int(error.ErrorNumber))), std::string::npos);
}

// Hiding appends each name as a line, in call order and byte for byte. Showing removes that line,
// and the file is removed once no names are left. Showing an item that is already visible creates
// no file.
TEST(FolderItemVisibleTest, HidingListsTheNameInDotHiddenAndShowingRemovesIt)
{
    TempFolder temp;
    FolderItem first(temp.file("first"));
    FolderItem second(temp.file("second\xff"));
    FolderItem folder(temp.folder("folder"));

    first.setVisible(true); // already visible: nothing is written
    EXPECT_FALSE(exists(temp / ".hidden"));

    first.setVisible(false);
    second.setVisible(false);
    folder.setVisible(false);
    EXPECT_EQ(contentsOf(temp / ".hidden"), "first\nsecond\xff\nfolder\n");
    EXPECT_FALSE(first.Visible());
    EXPECT_FALSE(folder.Visible());

    second.setVisible(true);
    EXPECT_EQ(contentsOf(temp / ".hidden"), "first\nfolder\n");
    EXPECT_TRUE(second.Visible());
    first.setVisible(true);
    folder.setVisible(true);
    EXPECT_FALSE(exists(temp / ".hidden"));
    // The file was replaced each time, never left half-written beside a temporary file.
    EXPECT_EQ(entriesOf(temp.path()), (Names { "first", "folder", "second\xff" }));
}

// Each kind of ".hidden" (a link, a pipe, a folder, or a file over 1 MiB) is treated as unusable.
// The item reads visible, hiding it raises a message naming the list's path, and neither the list,
// its change time nor the linked file changes.
TEST(FolderItemVisibleTest, AListThatIsNoRegularFileIsNeitherFollowedNorWritten)
{
    const TempFolder outside;
    const std::string elsewhere = outside.file("names", "item\n");
    const std::vector<std::pair<const char*, std::function<void(const TempFolder&)>>> kinds = {
        { "link", [&](const TempFolder& temp) { temp.symlink(".hidden", elsewhere); } },
        { "pipe",
            [](const TempFolder& temp) {
                ASSERT_EQ(mkfifo((temp / ".hidden").c_str(), 0600), 0);
            } },
        { "folder", [](const TempFolder& temp) { temp.folder(".hidden"); } },
        { "over a megabyte",
            [](const TempFolder& temp) {
                // "item\n" plus 1 << 20 bytes makes the file just over one mebibyte.
                temp.file(".hidden", "item\n" + std::string(1 << 20, 'x'));
            } },
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        TempFolder temp;
        make(temp);
        FolderItem item(temp.file("item"));
        // The change time is taken before the hide attempt, to show that the entry was not
        // touched, not even through a metadata update.
        const std::int64_t changed = files_test::changeTime(temp / ".hidden");

        EXPECT_TRUE(item.Visible());
        const IOException error = refusalOf([&] { item.setVisible(false); });

        EXPECT_NE(error.Message.find(temp / ".hidden"), std::string::npos) << error.Message;
        EXPECT_EQ(files_test::changeTime(temp / ".hidden"), changed);
        EXPECT_EQ(entriesOf(temp.path()), (Names { ".hidden", "item" }));
        EXPECT_EQ(contentsOf(elsewhere), "item\n");
    }
}

// Root changing what another account's folder hides leaves that account its own list.
TEST(FolderItemVisibleTest, InAnotherAccountsFolderTheListStaysTheirs)
{
    SKIP_UNLESS_ITEMS_CAN_BE_GIVEN_AWAY();
    TempFolder temp;
    const std::string folder = temp.folder("theirs");
    const std::string list = temp.file("theirs/.hidden", "listed\n");
    temp.file("theirs/item");
    for (const std::string& path : { folder, list, folder + "/item" })
        files_test::giveToOtherAccount(path);
    ASSERT_EQ(chmod(list.c_str(), 0640), 0);

    FolderItem(folder + "/item").setVisible(false);

    EXPECT_EQ(contentsOf(list), "listed\nitem\n");
    struct stat status { };
    ASSERT_EQ(lstat(list.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, files_test::otherAccount);
    EXPECT_EQ(status.st_gid, files_test::otherGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Hiding a dot-name is already true and passes. Showing it raises an error naming the item, and no
// ".hidden" is created.
TEST(FolderItemVisibleTest, ADotNameCannotBeMadeVisible)
{
    TempFolder temp;
    FolderItem item(temp.file(".profile"));
    item.setVisible(false); // it is hidden already
    const IOException error = refusalOf([&] { item.setVisible(true); });
    EXPECT_NE(error.Message.find(".profile"), std::string::npos) << error.Message;
    EXPECT_NE(error.ErrorNumber, 0);
    EXPECT_EQ(entriesOf(temp.path()), Names { ".profile" });
}

// With the folder immutable, the new list cannot be put in place: EPERM, the old list keeps its
// contents, and no other entry is left beside it.
TEST(FolderItemVisibleTest, AFolderThatRefusesTheListRaisesAndKeepsIt)
{
    TempFolder temp;
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    temp.file(".hidden", "other\n");
    FolderItem item(temp.file("item"));
    {
        const Immutable lock(temp.path());
        EXPECT_EQ(refusalOf([&] { item.setVisible(false); }).ErrorNumber, EPERM);
    }
    EXPECT_EQ(contentsOf(temp / ".hidden"), "other\n");
    EXPECT_EQ(entriesOf(temp.path()), (Names { ".hidden", "item" }));
}

// Clearing the owner's write bit from 0755 leaves 0555. Writing 02640 keeps the setgid bit, so all
// twelve mode bits are set.
TEST(FolderItemPermissionsTest, TheWholeModeIsWritten)
{
    TempFolder temp;
    const std::string path = temp.file("script");
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    FolderItem item(path);
    Permissions permissions(item.PermissionsMode());
    permissions.setOwnerWrite(false);
    item.setPermissions(permissions);
    EXPECT_EQ(item.PermissionsMode(), 0555u);

    item.setPermissions(Permissions(02640));
    struct stat status { };
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 02640u);
}

// Hiding the extension sets an attribute and showing it removes it. Each call that repeats the
// current state must pass.
TEST(FolderItemExtensionTest, HidingTheExtensionSetsItsAttributeAndShowingRemovesIt)
{
    TempFolder temp;
    FolderItem item(temp.file("file.txt"));
    const auto present = [&] {
        return getxattr(item.NativePath().c_str(), "user.extension_hidden", nullptr, 0) >= 0;
    };
    item.setExtensionVisible(true); // visible already: nothing to remove
    item.setExtensionVisible(false);
    EXPECT_TRUE(present());
    EXPECT_FALSE(item.ExtensionVisible());
    item.setExtensionVisible(false);
    item.setExtensionVisible(true);
    EXPECT_FALSE(present());
    EXPECT_TRUE(item.ExtensionVisible());
}

// The trash of $XDG_DATA_HOME, which the test main points at a temporary folder.
class FolderItemRemoveTest : public ::testing::Test {
protected:
    // Builds the path of a part of the home trash from XDG_DATA_HOME as it is at call time, so
    // cases that change the variable get the new location.
    static std::string trash(const std::string& part)
    {
        const char* data = std::getenv("XDG_DATA_HOME");
        return std::string(data ? data : "") + "/Trash/" + part;
    }

    TempFolder temp;
};

// The file is moved under "files" with its name, and the info file under "info" holds the Trash
// Info header, a deletion date and the absolute original path.
TEST_F(FolderItemRemoveTest, AFileGoesToTheTrashWithItsInformation)
{
    const std::string name = "doomed-file";
    FolderItem item(temp.file(name, "contents"));
    item.Remove();
    EXPECT_FALSE(exists(temp / name));
    EXPECT_FALSE(item.Exists());
    EXPECT_EQ(contentsOf(trash("files/" + name)), "contents");
    const std::string info = contentsOf(trash("info/" + name + ".trashinfo"));
    EXPECT_NE(info.find("[Trash Info]"), std::string::npos) << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos) << info;
    EXPECT_NE(info.find("\nPath=" + temp / name + "\n"), std::string::npos) << info;
}

TEST_F(FolderItemRemoveTest, AFolderGoesToTheTrashWhole)
{
    const std::string name = "doomed folder";
    temp.folder(name);
    temp.file(name + "/inside", "kept");
    // The folder is moved whole, and its contents are found under the trashed folder.
    FolderItem(temp / name).Remove();
    EXPECT_FALSE(exists(temp / name));
    EXPECT_EQ(contentsOf(trash("files/" + name + "/inside")), "kept");
    EXPECT_TRUE(exists(trash("info/" + name + ".trashinfo")));
}

// With the parent immutable, the move is refused with EPERM and an error naming the item, and
// nothing reaches the trash. A missing item gives ENOENT.
TEST_F(FolderItemRemoveTest, ARefusedRemovalRaisesAndLosesNothing)
{
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    FolderItem item(temp.file("kept", "contents"));
    {
        const Immutable lock(temp.path());
        const IOException error = refusalOf([&] { item.Remove(); });
        EXPECT_EQ(error.ErrorNumber, EPERM);
        EXPECT_NE(error.Message.find("kept"), std::string::npos) << error.Message;
    }
    EXPECT_EQ(contentsOf(temp / "kept"), "contents");
    EXPECT_FALSE(exists(trash("files/kept")));

    EXPECT_EQ(refusalOf([&] { FolderItem(temp / "missing").Remove(); }).ErrorNumber, ENOENT);
}

TEST_F(FolderItemRemoveTest, NamesKeepTheirBytesAndNeverReplaceWhatTheTrashHolds)
{
    // "caf\xe9" is not UTF-8; read as text it would become "caf\ufffd", another item.
    temp.file("caf\xef\xbf\xbd", "other");
    // The second removal of the same name finds "caf\xe9" taken in the trash and uses "caf\xe9.2".
    // The info file's Path percent-encodes the byte as %E9.
    for (const char* contents : { "first", "second" }) {
        temp.file("caf\xe9", contents);
        FolderItem(temp / "caf\xe9").Remove();
    }
    const std::string longest(NAME_MAX, 'n');
    temp.file(longest, "long");
    FolderItem(temp / longest).Remove();

    EXPECT_EQ(contentsOf(temp / "caf\xef\xbf\xbd"), "other");
    EXPECT_EQ(contentsOf(trash("files/caf\xe9")), "first");
    EXPECT_EQ(contentsOf(trash("files/caf\xe9.2")), "second");
    EXPECT_NE(contentsOf(trash("info/caf\xe9.2.trashinfo")).find("\nPath=" + temp / "caf%E9\n"),
        std::string::npos);
    // The info file's name must fit too: the name in the trash is cut, the path it keeps is not.
    const std::string kept = longest.substr(0, NAME_MAX - 10);
    EXPECT_EQ(contentsOf(trash("files/" + kept)), "long");
    EXPECT_NE(contentsOf(trash("info/" + kept + ".trashinfo")).find("\nPath=" + temp / longest),
        std::string::npos);
}

// Two unusable home trashes: a data folder below a regular file, and a trash whose "files" is a
// link out of it. Either way Remove must raise and the item must stay.
TEST_F(FolderItemRemoveTest, AHomeTrashThatCannotBeUsedRefusesAndTheItemStays)
{
    const TempFolder home;
    const TempFolder elsewhere;
    const std::vector<std::pair<const char*, std::string>> cases = {
        // A folder below a regular file can never be made.
        { "cannot be made", home.file("plain") + "/data" },
        // Its "files" folder leads out of the trash.
        { "leads elsewhere", home.folder("data") },
    };
    // These two lines prepare the second case: "data/Trash/files" links to the `elsewhere` folder.
    home.folder("data/Trash");
    home.symlink("data/Trash/files", elsewhere.path());
    // A trash that cannot be had must never send the item to the working folder instead.
    const std::string workingFolder = std::filesystem::current_path();
    // The working folder is moved to temp, so a trash path read relative to it would leave entries
    // there, which the check of entriesOf would catch.
    std::filesystem::current_path(temp.path());
    const std::string saved = std::getenv("XDG_DATA_HOME");
    for (const auto& [what, dataHome] : cases) {
        SCOPED_TRACE(what);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        const std::string path = temp.file("kept", "contents");

        const IOException error = refusalOf([&] { FolderItem(path).Remove(); });

        EXPECT_NE(
            error.Message.find("\"" + path + "\" cannot be moved to the trash"), std::string::npos)
            << error.Message;
        EXPECT_EQ(contentsOf(path), "contents");
        EXPECT_EQ(entriesOf(temp.path()), Names { "kept" });
        EXPECT_TRUE(entriesOf(elsewhere.path()).empty());
    }
    // The variable and the working folder are restored for the cases that follow.
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
    std::filesystem::current_path(workingFolder);
}

// An item on a disk of its own goes to the trash at the top of that disk.
class FolderItemRemoveOnAnotherDiskTest : public FolderItemRemoveTest {
protected:
    // Without the mount, the case is skipped. Otherwise "sub" is made so items sit below the
    // disk's top.
    void SetUp() override
    {
        if (!disk.mounted())
            GTEST_SKIP() << disk.reason();
        folder = disk.path() + "/sub";
        mkdir(folder.c_str(), 0755);
    }

    // Removes a new file "sub/item" and returns the trash folder it went to, "" when refused.
    std::string removeItem()
    {
        // The item is written fresh on each call, so one case can remove items more than once.
        // Both trash locations are looked at, the shared ".Trash/<uid>" first and then
        // ".Trash-<uid>". The info Path is relative to the disk's top: "sub/item".
        const std::string path = folder + "/item";
        std::ofstream(path) << "contents";
        try {
            FolderItem(path).Remove();
        } catch (const IOException& error) {
            EXPECT_NE(error.Message.find("no trash"), std::string::npos) << error.Message;
            EXPECT_EQ(contentsOf(path), "contents");
            return {};
        }
        for (const std::string& trash : { ".Trash/" + uid, ".Trash-" + uid }) {
            if (exists(disk.path() + "/" + trash + "/files/item")) {
                EXPECT_EQ(contentsOf(disk.path() + "/" + trash + "/files/item"), "contents");
                EXPECT_NE(contentsOf(disk.path() + "/" + trash + "/info/item.trashinfo")
                              .find("\nPath=sub/item\n"),
                    std::string::npos);
                return trash;
            }
        }
        ADD_FAILURE() << "the item went to no trash of its disk";
        return {};
    }

    // Members are built in declaration order: uid, then the mount (which uses temp, built earlier
    // in the base class), then folder, which SetUp fills.
    const std::string uid = std::to_string(getuid());
    ScratchMount disk { temp / "disk", "tmpfs" };
    std::string folder;
};

// With no shared trash, ".Trash-<uid>" is made with mode 0700, and the home trash gets nothing.
TEST_F(FolderItemRemoveOnAnotherDiskTest, ItsOwnTrashIsMadeForTheUserAlone)
{
    EXPECT_EQ(removeItem(), ".Trash-" + uid);
    struct stat status { };
    ASSERT_EQ(lstat((disk.path() + "/.Trash-" + uid).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_FALSE(exists(trash("files/item")));
}

TEST_F(FolderItemRemoveOnAnotherDiskTest, ASharedTrashIsUsedOnlyWithItsStickyBit)
{
    const std::string shared = disk.path() + "/.Trash";
    // chmod follows mkdir because the umask can clear bits from mkdir's mode. Without the sticky
    // bit the shared trash is passed over; with 01777 it is used.
    mkdir(shared.c_str(), 0777);
    chmod(shared.c_str(), 0777);
    EXPECT_EQ(removeItem(), ".Trash-" + uid);
    chmod(shared.c_str(), 01777);
    EXPECT_EQ(removeItem(), ".Trash/" + uid);
}

TEST_F(FolderItemRemoveOnAnotherDiskTest, ATrashThatIsALinkOrAnotherUsersIsNeverUsed)
{
    // ".Trash-<uid>" is made a link to a folder on the disk. The removal must be refused and
    // nothing must reach the link's target.
    const std::string outside = folder + "/outside";
    mkdir(outside.c_str(), 0777);
    const std::string own = disk.path() + "/.Trash-" + uid;
    ASSERT_EQ(symlink(outside.c_str(), own.c_str()), 0);
    EXPECT_EQ(removeItem(), "");
    EXPECT_TRUE(entriesOf(outside).empty());

    // A folder that another user made in the shared trash, or in the user's own trash's place.
    unlink(own.c_str());
    const std::string shared = disk.path() + "/.Trash";
    mkdir(shared.c_str(), 01777);
    chmod(shared.c_str(), 01777);
    mkdir((shared + "/" + uid).c_str(), 0777);
    mkdir(own.c_str(), 0777);
    // The skip sits here so the link half still runs where items cannot be given away.
    SKIP_UNLESS_ITEMS_CAN_BE_GIVEN_AWAY();
    files_test::giveToOtherAccount(shared + "/" + uid);
    files_test::giveToOtherAccount(own);
    // Both candidate trash folders now belong to another account, so neither is used, the removal
    // is refused, and both stay empty.
    EXPECT_EQ(removeItem(), "");
    EXPECT_TRUE(entriesOf(shared + "/" + uid).empty());
    EXPECT_TRUE(entriesOf(own).empty());
}

// The disk's own top cannot be trashed, and no ".Trash-<uid>" appears in the folder above it.
TEST_F(FolderItemRemoveOnAnotherDiskTest, ADisksOwnTopIsRefusedAndNoTrashIsLeftAboveIt)
{
    EXPECT_THROW(FolderItem(disk.path()).Remove(), IOException);
    EXPECT_TRUE(exists(folder));
    EXPECT_FALSE(exists(temp / (".Trash-" + uid)));
}

// Removing an unresolved child moves the link itself, which is still a link in the trash, and the
// targets keep their contents.
TEST_F(FolderItemRemoveTest, AnAliasGoesToTheTrashAndItsTargetStays)
{
    const std::string target = temp.folder("target folder");
    temp.file("target folder/inside", "kept");
    temp.symlink("to folder", target);
    temp.symlink("to file", temp.file("target file", "kept too"));
    FolderItem folder(temp.path());
    for (const char* name : { "to folder", "to file" }) {
        folder.Child(name, false)->Remove();
        EXPECT_FALSE(exists(temp / name)) << name;
        struct stat status { };
        EXPECT_EQ(lstat(trash(std::string("files/") + name).c_str(), &status), 0) << name;
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << name;
    }
    EXPECT_EQ(contentsOf(temp / "target folder/inside"), "kept");
    EXPECT_EQ(contentsOf(temp / "target file"), "kept too");
}

// Delete unlinks at once without using the trash. For a link, it unlinks the link and not its
// target.
TEST_F(FolderItemRemoveTest, DeleteErasesAFileAtOnceAndALinkNotItsTarget)
{
    FolderItem(temp.file("own file", "settings")).Delete();
    temp.symlink("link", temp.file("target", "kept"));
    FolderItem(temp.path()).Child("link", false)->Delete();
    EXPECT_EQ(entriesOf(temp.path()), Names { "target" });
    EXPECT_EQ(contentsOf(temp / "target"), "kept");
    EXPECT_FALSE(exists(trash("files")));
}

// Delete refuses a folder with EISDIR, keeping its contents, and a missing item with ENOENT. The
// resolved dangling alias names nothing, so it too gives ENOENT and the link stays.
TEST_F(FolderItemRemoveTest, DeleteRefusesAFolderAndWhatIsNotThere)
{
    temp.folder("folder");
    temp.file("folder/inside", "kept");
    EXPECT_EQ(refusalOf([&] { FolderItem(temp / "folder").Delete(); }).ErrorNumber, EISDIR);
    EXPECT_EQ(contentsOf(temp / "folder/inside"), "kept");

    EXPECT_EQ(refusalOf([&] { FolderItem(temp / "missing").Delete(); }).ErrorNumber, ENOENT);
    // An alias whose target is missing stands for nothing: the link itself stays.
    temp.symlink("dangling", temp / "nowhere");
    EXPECT_EQ(
        refusalOf([&] { FolderItem(temp.path()).Child("dangling", true)->Delete(); }).ErrorNumber,
        ENOENT);
    EXPECT_TRUE(exists(temp / "dangling"));
}

// What the system refuses an ordinary account, and root never: each refusal says what the account
// may not do, and nothing changes.
using FolderItemRefusalTest = FolderItemRemoveTest;

// Each case is refused with EACCES and an exact message naming what the account may not do.
// Afterwards the modes are restored so the folders can be read and compared with their starting
// contents.
TEST_F(FolderItemRefusalTest, EachRefusalSaysWhatThisAccountMayNotDoAndChangesNothing)
{
    const std::string shut = temp.folder("shut");
    temp.file("shut/item", "kept");
    temp.file("shut/listed");
    temp.file("shut/.hidden", "listed\n");
    const std::string closed = temp.folder("closed");
    const std::string secret = temp.folder("secret");
    temp.file("secret/item");
    temp.file("secret/.hidden", "other\n");
    temp.folder("open");
    temp.file("open/item");
    // The trash folders are made first, so the refusal into the trash comes from "files" being
    // 0555 and not from a trash that is missing.
    const std::string trashFiles = trash("files");
    std::filesystem::create_directories(trashFiles);
    std::filesystem::create_directories(trash("info"));
    // shut (0555) allows no changes, closed (0300) cannot be read, secret/.hidden (0) cannot be
    // opened, and the trash's "files" (0555) takes no new entries.
    for (const auto& [path, mode] : std::initializer_list<std::pair<std::string, mode_t>> {
             { shut, 0555 }, { closed, 0300 }, { secret + "/.hidden", 0 }, { trashFiles, 0555 } })
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    // Builds the message for a change refused by a folder, given the item, the verb for what
    // failed, and the folder that refused it.
    const auto inFolder = [](const std::string& path, const std::string& failed,
                              const std::string& folder) {
        return "\"" + path + "\" cannot be " + failed
            + ": this account may not change the items of \"" + folder + "\" (Permission denied).";
    };
    const std::string hiddenUnread = "\"" + secret
        + "/.hidden\" cannot be read: this account may not read the folder's list of hidden names "
          "(Permission denied).";
    const struct {
        const char* what;
        std::function<void()> refused;
        std::string message;
    } cases[] = {
        { "rename", [&] { FolderItem(shut + "/item").setName("renamed"); },
            inFolder(shut + "/item", "renamed", shut) },
        { "hide", [&] { FolderItem(shut + "/item").setVisible(false); },
            inFolder(shut + "/.hidden", "written", shut) },
        { "show the last hidden", [&] { FolderItem(shut + "/listed").setVisible(true); },
            inFolder(shut + "/.hidden", "removed", shut) },
        { "trash from the folder", [&] { FolderItem(shut + "/item").Remove(); },
            inFolder(shut + "/item", "moved to the trash", shut) },
        { "trash into the trash", [&] { FolderItem(temp / "open/item").Remove(); },
            inFolder(temp / "open/item", "moved to the trash", trashFiles) },
        { "write a file", [&] { TextOutputStream::Create(FolderItem(shut + "/prefs")); },
            inFolder(shut + "/prefs", "written", shut) },
        { "list", [&] { FolderItem(closed).Count(); },
            "\"" + closed
                + "\" cannot be listed: this account may not read it (Permission denied)." },
        { "hide beside an unreadable list", [&] { FolderItem(secret + "/item").setVisible(false); },
            hiddenUnread },
        { "rename beside an unreadable list", [&] { FolderItem(secret + "/item").setName("new"); },
            hiddenUnread },
    };
    {
        const OrdinaryAccount account;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            const IOException error = refusalOf(c.refused);
            EXPECT_EQ(error.ErrorNumber, EACCES);
            EXPECT_EQ(error.Message, c.message);
        }
    }
    // The list and the trash are opened again, so the checks below can read them.
    ASSERT_EQ(chmod((secret + "/.hidden").c_str(), 0600), 0);
    ASSERT_EQ(chmod(trashFiles.c_str(), 0700), 0);
    EXPECT_EQ(entriesOf(shut), (Names { ".hidden", "item", "listed" }));
    EXPECT_EQ(contentsOf(shut + "/.hidden"), "listed\n");
    EXPECT_EQ(entriesOf(secret), (Names { ".hidden", "item" }));
    EXPECT_EQ(contentsOf(secret + "/.hidden"), "other\n");
    EXPECT_EQ(entriesOf(temp / "open"), Names { "item" });
    EXPECT_TRUE(entriesOf(trashFiles).empty());
    EXPECT_TRUE(entriesOf(trash("info")).empty());
}
