// Apply's rules without a window: the fields as shown and as typed, applied to real items in
// temporary folders and checked with stat, getxattr and the inode flags.
#include "ItemOnDisk.h"
#include "NamedCase.h"
#include "OrdinaryAccount.h"
#include "ScratchMount.h"
#include "TempFolder.h"

#include "editor/ApplyPlan.h"

#include "platform/errors/RuntimeException.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using apply_test::creationAttribute;
using apply_test::localTime;
using apply_test::OnDisk;
using apply_test::onDisk;
using apply_test::statOf;
using files_test::attributeOf;
using files_test::changeTime;
using files_test::contentsOf;
using files_test::entriesOf;
using files_test::exists;
using files_test::isImmutable;
using files_test::setImmutable;

namespace {

// Changes the fields as the user would.
using Edit = std::function<void(AttributeFields&)>;

// Sets both date-and-time pairs in one call. Tests pass the same pair twice when the creation and
// modification dates should be equal.
void setDates(AttributeFields& fields, const std::string& creationDate,
    const std::string& creationTime, const std::string& modificationDate,
    const std::string& modificationTime)
{
    fields.creationDate = creationDate;
    fields.creationTime = creationTime;
    fields.modificationDate = modificationDate;
    fields.modificationTime = modificationTime;
}

// The item that the row `name` of the listed folder stands for, reached as the window reaches
// it: through the folder held, aliases resolved.
platform::FolderItem rowItem(const std::string& folder, const std::string& name)
{
    // held() and Child(name, true) follow the folder and the row's link the way the window does.
    // value() expects the row's item to exist.
    return platform::FolderItem(folder).held().Child(name, true).value();
}

// Applies to the item the fields as `edit` leaves those shown; the class and message of what
// that raises, empty when it raises nothing.
std::string applied(
    const AttributeFields& shown, const Edit& edit, const platform::FolderItem& item)
{
    // The edit works on a copy, so ApplyPlan gets the fields both before and after the edit and
    // can write only what differs.
    AttributeFields typed = shown;
    edit(typed);
    try {
        ApplyPlan(shown, typed, item).write();
    } catch (const platform::RuntimeException& error) {
        return error.className() + ": " + error.Message;
    }
    return {};
}

// The same over what the row's item shows now.
std::string appliedIn(const std::string& folder, const std::string& name, const Edit& edit)
{
    const platform::FolderItem item = rowItem(folder, name);
    // The shown fields are read from disk just before the Apply, so nothing can change between
    // reading and writing.
    return applied(AttributeFields::of(item), edit, item);
}

} // namespace

class ApplyPlanTest : public ::testing::Test {
protected:
    std::string apply(const std::string& name, const Edit& edit) const
    {
        return appliedIn(temp.path(), name, edit);
    }

    // Each test gets its own fresh temporary folder.
    TempFolder temp;
};

// Only what the user changed is written.

TEST_F(ApplyPlanTest, OnlyWhatChangedIsWrittenOverWhatAnotherProgramChanged)
{
    struct Case {
        const char* field;
        Edit edit;
        std::function<void(OnDisk&)> written;
    };
    const std::vector<Case> cases = {
        { "nothing", [](AttributeFields&) {}, [](OnDisk&) {} },
        { "name", [](AttributeFields& f) { f.name = "renamed.txt"; },
            [](OnDisk& d) { d.entries = { "renamed.txt" }; } },
        { "creation date",
            [](AttributeFields& f) {
                f.creationDate = "05/03/2021";
                f.creationTime = "09:07:03";
            },
            [](OnDisk& d) { d.creation = std::to_string(localTime(2021, 3, 5, 9, 7, 3)); } },
        // The date as shown goes with the changed time.
        { "modification time", [](AttributeFields& f) { f.modificationTime = "10:11:12"; },
            [](OnDisk& d) {
                // The date comes from the shown fields, 2020-06-01, and not from the 2001 date the
                // other program put on disk. The nanoseconds are written as zero.
                d.modified = localTime(2020, 6, 1, 10, 11, 12);
                d.nanoseconds = 0;
            } },
        { "visible", [](AttributeFields& f) { f.visible = false; },
            [](OnDisk& d) {
                // Hiding adds a .hidden list to the folder with the item's name on its own line,
                // and the item keeps its name.
                d.entries = { ".hidden", "item.txt" };
                d.hiddenList = "item.txt\n";
            } },
        { "readable", [](AttributeFields& f) { f.readable = false; },
            [](OnDisk& d) { d.mode = 0240; } },
        { "writable", [](AttributeFields& f) { f.writable = false; },
            [](OnDisk& d) { d.mode = 0440; } },
        { "extension visible", [](AttributeFields& f) { f.extensionVisible = false; },
            [](OnDisk& d) { d.extensionHidden = "1"; } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.field);
        // Each case gets a fresh folder, so one case's rename or .hidden list cannot carry over
        // into the next.
        const TempFolder folder;
        const std::string item = folder.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
        chmod(item.c_str(), 0644);
        // The fields are captured while the item still has its 2020-06-01 12:00 time and mode
        // 0644, before the other program's changes.
        const AttributeFields shown = AttributeFields::of(rowItem(folder.path(), "item.txt"));
        // Another program changes the item while it is shown.
        apply_test::setModified(item, localTime(2001, 1, 1, 0, 0, 0), 123456789);
        chmod(item.c_str(), 0640);
        // expected starts as the disk after the other program's changes: a 2001 time with
        // 123456789 ns and mode 0640. Each case then alters only what its own edit writes.
        OnDisk expected = onDisk(folder.path(), item);

        EXPECT_EQ(applied(shown, test.edit, rowItem(folder.path(), "item.txt")), "");

        // For example, unticking readable clears only the owner's read bit of the 0640 set since
        // showing, which gives 0240 and not 0244 from the shown 0644.
        test.written(expected);
        // The item is looked up under the last expected entry. After a rename that is the new
        // name, and after hiding, sorting puts item.txt after .hidden.
        EXPECT_EQ(onDisk(folder.path(), folder / expected.entries.back()), expected);
    }
}

TEST_F(ApplyPlanTest, PermissionsChangeOnlyTheOwnerReadAndWriteBits)
{
    struct Case {
        unsigned mode;
        bool readable;
        bool writable;
        unsigned written;
    };
    // Only bits 0400 and 0200 follow the boxes; the group, other, setuid, setgid and sticky bits
    // stay. For example, 04755 with both boxes unticked loses 0600 and becomes 04155.
    const Case cases[] = {
        { 0755, true, false, 0555 },
        { 0644, false, true, 0244 },
        { 0600, false, false, 0000 },
        { 0000, true, true, 0600 },
        { 04755, false, false, 04155 },
        { 02770, true, true, 02770 },
        { 01777, true, false, 01577 },
    };
    for (const Case& test : cases) {
        const std::string name = "mode" + std::to_string(test.mode);
        SCOPED_TRACE(name);
        // Each case gets its own item, named after its mode, so no case inherits another's bits.
        const std::string item = temp.file(name);
        chmod(item.c_str(), test.mode);

        EXPECT_EQ(apply(name,
                      [&](AttributeFields& f) {
                          f.readable = test.readable;
                          f.writable = test.writable;
                      }),
            "");

        // Masking with 07777 drops the file-type bits of st_mode.
        EXPECT_EQ(statOf(item).st_mode & 07777, test.written);
    }
}

TEST_F(ApplyPlanTest, DatesAndTimesAreReadDayFirst)
{
    struct Case {
        const char* date;
        const char* time;
        std::int64_t written;
    };
    // The day comes before the month. Single digits, spaces around parts, an empty time
    // (midnight), missing seconds, extra trailing parts and a fraction of a second are all
    // accepted, and the extras are ignored. For example, "1/2/2020" with "5:7" is 1 February 2020
    // at 05:07:00.
    const Case cases[] = {
        { "29/02/2000", "", localTime(2000, 2, 29, 0, 0, 0) },
        { "1/2/2020", "5:7", localTime(2020, 2, 1, 5, 7, 0) },
        { "31/12/2024", "23:59:59", localTime(2024, 12, 31, 23, 59, 59) },
        { " 05 / 03 / 2021 ", " 09 : 07 : 03 ", localTime(2021, 3, 5, 9, 7, 3) },
        { "05/03/2021/99", "09:07:03:99", localTime(2021, 3, 5, 9, 7, 3) },
        { "05/03/2021", "09:07:03.9", localTime(2021, 3, 5, 9, 7, 3) },
    };
    // One item serves every case. Each Apply writes both dates and rereads the shown fields, so
    // the order of the cases does not matter.
    const std::string item = temp.file("item.txt");
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.date) + " " + test.time);

        EXPECT_EQ(apply("item.txt",
                      [&](AttributeFields& f) {
                          setDates(f, test.date, test.time, test.date, test.time);
                      }),
            "");

        // The creation date is kept in an extended attribute as decimal seconds. It is checked
        // alongside the modification time.
        EXPECT_EQ(attributeOf(item, creationAttribute), std::to_string(test.written));
        EXPECT_EQ(statOf(item).st_mtim.tv_sec, test.written);
    }
}

TEST_F(ApplyPlanTest, NamesAreWrittenAsTyped)
{
    // Names are written byte for byte. The list holds a Latin-1 byte that is not UTF-8, leading
    // and trailing spaces, 255 bytes, the starting name again, and UTF-8.
    const std::string names[] = {
        "caf\xe9 latin-1.txt",
        " leading and trailing spaces ",
        std::string(255, 'n'),
        "item.txt",
        "\xe2\x82\xac euro.txt",
    };
    // Each case renames the item the previous case left, so the chain runs from item.txt round to
    // item.txt and on to the last name.
    std::string current = "item.txt";
    temp.file(current, "contents");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);

        EXPECT_EQ(apply(current,
                      [&](AttributeFields& f) {
                          f.name = name;
                          setDates(f, "01/02/2003", "04:05:06", "01/02/2003", "04:05:06");
                      }),
            "");

        ASSERT_TRUE(exists(temp / name));
        if (name != current) {
            // The old name must be gone, which shows the item was moved rather than copied.
            EXPECT_FALSE(exists(temp / current));
        }
        EXPECT_EQ(contentsOf(temp / name), "contents");
        // The modification date typed in the same Apply lands on the renamed item.
        EXPECT_EQ(statOf(temp / name).st_mtim.tv_sec, localTime(2003, 2, 1, 4, 5, 6));
        current = name;
    }
}

// Everything typed is checked before the first write.

TEST_F(ApplyPlanTest, BadDateOrTimeIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* creationDate;
        const char* creationTime;
        const char* modificationDate;
        const char* modificationTime;
        const char* message;
    };
    // Every case also renames, unlocks and unticks writable, so any partial write would show. The
    // month is checked before the day: "00/00/0000" reports the month, and "12/31/2024" fails on
    // month 31. "31/04/2024" fails because April has 30 days, and "29/02/1900" because 1900 is not
    // a leap year.
    const Case cases[] = {
        // The creation pair.
        { "12/31/2024", "12:00:00", "01/01/2024", "12:00:00", "Month out of range" },
        { "", "12:00:00", "01/01/2024", "12:00:00", "Month out of range" },
        { "   ", "12:00:00", "01/01/2024", "12:00:00", "Month out of range" },
        { "00/00/0000", "", "01/01/2024", "12:00:00", "Month out of range" },
        { "dd/mm/yyyy", "12:00:00", "01/01/2024", "12:00:00", "Month out of range" },
        { "31/-12/2024", "12:00:00", "01/01/2024", "12:00:00", "Month out of range" },
        { "31/12/20x4", "12:00:00", "01/01/2024", "12:00:00", "Year out of range" },
        { "31/12/-2024", "12:00:00", "01/01/2024", "12:00:00", "Year out of range" },
        { "31/12/99999999999999999999", "12:00:00", "01/01/2024", "12:00:00", "Year out of range" },
        { "99999999999/12/2024", "12:00:00", "01/01/2024", "12:00:00", "Day out of range" },
        { "-1/12/2024", "12:00:00", "01/01/2024", "12:00:00", "Day out of range" },
        { "31/04/2024", "12:00:00", "01/01/2024", "12:00:00", "Day out of range" },
        { "29/02/1900", "12:00:00", "01/01/2024", "12:00:00", "Day out of range" },
        { "31/12/2024", "24:00:00", "01/01/2024", "12:00:00", "Hour out of range" },
        { "31/12/2024", "-1:00:00", "01/01/2024", "12:00:00", "Hour out of range" },
        { "31/12/2024", "noon", "01/01/2024", "12:00:00", "Hour out of range" },
        { "31/12/2024", "12:60:00", "01/01/2024", "12:00:00", "Minute out of range" },
        { "31/12/2024", "12:00:60", "01/01/2024", "12:00:00", "Second out of range" },
        { "31/12/2024", "12:00:1e30", "01/01/2024", "12:00:00", "Second out of range" },
        // The modification pair is checked before the creation date is written.
        { "31/12/2024", "12:00:00", "31/04/2024", "12:00:00", "Day out of range" },
        { "31/12/2024", "12:00:00", "", "", "Month out of range" },
        { "31/12/2024", "12:00:00", "01/01/2024", "24:00:00", "Hour out of range" },
        // The creation pair's error comes first.
        { "31/12/2024", "25:00:00", "31/13/2024", "12:00:00", "Hour out of range" },
    };
    // The item is dated 2020-06-01 12:00 so that an untouched modification time can be checked
    // after each refusal.
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    // Where it may, the item is locked too, so that an unlock would show.
    const bool locked = !files_test::whyItemsCannotBeLocked(temp.path());
    if (locked)
        setImmutable(item, true);
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.creationDate) + " " + test.creationTime + " / "
            + test.modificationDate + " " + test.modificationTime);
        // Any metadata write, rename or new .hidden list would move these change times, so equal
        // values show that nothing was written.
        const std::int64_t itemChanged = changeTime(item);
        const std::int64_t folderChanged = changeTime(temp.path());

        EXPECT_EQ(apply("item.txt",
                      [&](AttributeFields& f) {
                          f.name = "renamed.txt";
                          f.locked = false;
                          f.writable = false;
                          setDates(f, test.creationDate, test.creationTime, test.modificationDate,
                              test.modificationTime);
                      }),
            std::string("InvalidArgumentException: ") + test.message);

        EXPECT_EQ(changeTime(item), itemChanged);
        EXPECT_EQ(changeTime(temp.path()), folderChanged);
        // The lock must still be on after the refusal, although the edit asked for it to be
        // lifted.
        EXPECT_EQ(isImmutable(item), locked);
        EXPECT_FALSE(exists(temp / "renamed.txt"));
        // The item had no creation attribute before, so finding none shows that none was written.
        EXPECT_FALSE(attributeOf(item, creationAttribute));
        EXPECT_EQ(statOf(item).st_mtim.tv_sec, localTime(2020, 6, 1, 12, 0, 0));
    }
}

TEST_F(ApplyPlanTest, NameTheSystemRefusesIsRefusedBeforeAnythingIsWritten)
{
    struct Case {
        std::string name;
        std::string message;
    };
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    // other.txt gives a name to collide with. .hidden already lists item.txt, so the item counts
    // as hidden and the line-break rule applies.
    temp.file("other.txt", "other");
    temp.file(".hidden", "item.txt\n");
    const bool locked = !files_test::whyItemsCannotBeLocked(temp.path());
    if (locked)
        setImmutable(item, true);
    // Empty, ".", "..", "/", an existing name and a line break in a hidden item's name are all
    // refused by the plan's own checks before anything is unlocked.
    const Case cases[] = {
        { "", "A name cannot be empty." },
        { ".", "The name \".\" is reserved for a folder's own entries." },
        { "..", "The name \"..\" is reserved for a folder's own entries." },
        { "a/b", "A name cannot hold \"/\" or a NUL character." },
        { "other.txt", "An item named \"other.txt\" already exists." },
        // The list of hidden names holds one a line.
        { "x\ny2",
            "\"item.txt\" is hidden, and its name cannot hold a line break: \".hidden\" lists one "
            "name a line." },
        // The system's own limit, found by looking the name up before the unlock.
        { std::string(256, 'n'),
            (temp / std::string(256, 'n')) + ": " + std::strerror(ENAMETOOLONG) },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::int64_t itemChanged = changeTime(item);
        const std::int64_t folderChanged = changeTime(temp.path());

        EXPECT_EQ(apply("item.txt",
                      [&](AttributeFields& f) {
                          f.name = test.name;
                          f.locked = false;
                          setDates(f, "01/02/2003", "04:05:06", "01/02/2003", "04:05:06");
                      }),
            "IOException: " + test.message);

        EXPECT_EQ(changeTime(item), itemChanged);
        EXPECT_EQ(changeTime(temp.path()), folderChanged);
        EXPECT_EQ(isImmutable(item), locked);
        EXPECT_FALSE(attributeOf(item, creationAttribute));
        EXPECT_EQ(statOf(item).st_mtim.tv_sec, localTime(2020, 6, 1, 12, 0, 0));
        // Neither the item the name collides with nor the hidden list may be written.
        EXPECT_EQ(contentsOf(temp / "other.txt"), "other");
        EXPECT_EQ(contentsOf(temp / ".hidden"), "item.txt\n");
    }
}

// A locked (immutable) item is unlocked only for the writes it would refuse, and locked again
// last; a lock this account may not change is refused before anything is written.

struct LockCase : NamedCase {
    const char* row; // "item.txt", or "link", which leads to it
    bool lockedWhenShown;
    bool lockedSinceShown; // by another program, while the fields showed it unlocked
    // true for the cases named WithoutThePrivilege: the Apply runs while an OrdinaryAccount is in
    // scope.
    bool asOrdinaryAccount;
    Edit edit;
    // What follows the item's quoted path in the refusal; nil when the Apply goes through.
    const char* refusal;
    std::function<void(OnDisk&)> written;
    // The entry the item is found under afterwards, compared with expected.
    const char* itemAfter;
};

// Shares temp and apply with ApplyPlanTest; each LockCase runs as one instance.
class ApplyPlanLockTest : public ApplyPlanTest, public ::testing::WithParamInterface<LockCase> { };

TEST_P(ApplyPlanLockTest, TheLockIsLiftedOnlyForTheWritesItBlocksAndOnlyWithThePrivilege)
{
    const LockCase& test = GetParam();
    if (test.lockedWhenShown || test.lockedSinceShown) {
        // Only the cases that set a lock need a file system and account that can lock.
        SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    }
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    chmod(item.c_str(), 0644);
    if (std::string(test.row) == "link")
        temp.symlink("link", item);
    if (test.lockedWhenShown)
        setImmutable(item, true);
    const AttributeFields shown = AttributeFields::of(rowItem(temp.path(), test.row));
    // Locked after the fields were read, so the fields show the item unlocked while the disk has
    // it locked.
    if (test.lockedSinceShown)
        setImmutable(item, true);
    // The disk just before the Apply; a refused case must leave it exactly like this.
    OnDisk expected = onDisk(temp.path(), item);

    std::string raised;
    {
        // The optional ends with the block, so the ordinary account is in scope only around the
        // Apply.
        std::optional<OrdinaryAccount> account;
        if (test.asOrdinaryAccount)
            account.emplace();
        // A fresh rowItem, so any lock set since showing is on the item that is reached.
        raised = applied(shown, test.edit, rowItem(temp.path(), test.row));
    }

    if (test.refusal) {
        EXPECT_EQ(raised, "IOException: \"" + item + "\"" + test.refusal);
    } else {
        EXPECT_EQ(raised, "");
        test.written(expected);
    }
    // Compared in both outcomes, so a refused Apply is also shown to have written nothing.
    EXPECT_EQ(onDisk(temp.path(), temp / test.itemAfter), expected);
}

namespace {

// The two refusals differ only in the verb. Both end with strerror(EPERM)'s text in parentheses.
const char* const lockRefused = " cannot be locked: locking and unlocking need the privilege "
                                "CAP_LINUX_IMMUTABLE, which this account does not have "
                                "(Operation not permitted).";
const char* const unlockRefused = " cannot be unlocked: locking and unlocking need the privilege "
                                  "CAP_LINUX_IMMUTABLE, which this account does not have "
                                  "(Operation not permitted).";

// Changes every field except visibility and the lock, whose effects vary from case to case.
void editEverything(AttributeFields& f)
{
    f.name = "renamed.txt";
    setDates(f, "01/02/2003", "04:05:06", "07/08/2009", "10:11:12");
    f.writable = false;
    f.extensionVisible = false;
}

void datesWritten(OnDisk& d)
{
    d.creation = std::to_string(localTime(2003, 2, 1, 4, 5, 6));
    d.modified = localTime(2009, 8, 7, 10, 11, 12);
    d.nanoseconds = 0;
}

// Unticking writable on a 0644 item clears the owner's write bit, giving 0444. The extension mark
// is written as "1".
void everythingWritten(OnDisk& d)
{
    datesWritten(d);
    d.entries = { "renamed.txt" };
    d.mode = 0444;
    d.extensionHidden = "1";
}

} // namespace

// Without the privilege, locking, or a rename that needs an unlock, is refused as a whole. With
// it, a locked item takes every change and stays locked. A lock another program set stays, because
// the box was not changed. Hiding and renaming a link need no unlock.
INSTANTIATE_TEST_SUITE_P(Locks, ApplyPlanLockTest,
    ::testing::Values(LockCase { { "LockingWithoutThePrivilege" }, "item.txt", false, false, true,
                          [](AttributeFields& f) {
                              editEverything(f);
                              f.visible = false;
                              // Locking needs the privilege, so the whole Apply is refused, the
                              // name, dates and hiding included.
                              f.locked = true;
                          },
                          lockRefused, nullptr, "item.txt" },
        // The box stays ticked, but the rename needs the lock off for a moment.
        LockCase { { "UnlockingForARenameWithoutThePrivilege" }, "item.txt", true, false, true,
            [](AttributeFields& f) { f.name = "renamed.txt"; }, unlockRefused, nullptr,
            "item.txt" },
        LockCase { { "ALockedItemTakesEveryChangeAndStaysLocked" }, "item.txt", true, false, false,
            editEverything, nullptr, everythingWritten, "renamed.txt" },
        // The box was not changed, so the lock another program set stays.
        LockCase { { "ALockSetSinceShownStaysThroughNewDates" }, "item.txt", false, true, false,
            [](AttributeFields& f) {
                setDates(f, "01/02/2003", "04:05:06", "07/08/2009", "10:11:12");
            },
            nullptr, datesWritten, "item.txt" },
        LockCase { { "ALockSetSinceShownStaysThroughARename" }, "item.txt", false, true, false,
            [](AttributeFields& f) { f.name = "renamed.txt"; }, nullptr,
            [](OnDisk& d) { d.entries = { "renamed.txt" }; }, "renamed.txt" },
        // Only the folder's list is written, and a link's own name: neither needs the privilege.
        LockCase { { "HidingALockedItemWithoutThePrivilege" }, "item.txt", true, false, true,
            [](AttributeFields& f) { f.visible = false; }, nullptr,
            [](OnDisk& d) {
                d.entries = { ".hidden", "item.txt" };
                d.hiddenList = "item.txt\n";
            },
            "item.txt" },
        LockCase { { "RenamingALinkToALockedItemWithoutThePrivilege" }, "link", true, false, true,
            [](AttributeFields& f) { f.name = "renamed link"; }, nullptr,
            [](OnDisk& d) {
                d.entries = { "item.txt", "renamed link" };
            },
            "item.txt" }),
    CaseName());

// A write that fails puts back what was written before it.

struct PutBackCase : NamedCase {
    bool locks; // needs the privilege to lock items
    // Makes the item in the folder, beside a list of names that lies outside it; its name.
    std::function<std::string(const TempFolder& folder, const std::string& outsideNames)> make;
    bool lockedItem; // once made and dated
    // After a new name and modification date.
    Edit edit;
    // The attribute named in the "Nothing was changed" message.
    const char* failed;
};

class ApplyPlanPutBackTest : public ApplyPlanTest,
                             public ::testing::WithParamInterface<PutBackCase> { };

TEST_P(ApplyPlanPutBackTest, AWriteRefusedMidwayLeavesTheItemAsItWasAndNamesTheAttribute)
{
    const PutBackCase& test = GetParam();
    if (test.locks) {
        SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    }
    // A second folder holds a names file outside temp, which is the target of the outward .hidden
    // link.
    const TempFolder outside;
    const std::string names = outside.file("names", "other\n");
    const std::string name = test.make(temp, names);
    // The 555 ns make this a time that the put-back must restore exactly, not just to the second.
    apply_test::setModified(temp / name, localTime(2020, 6, 1, 12, 0, 0), 555);
    if (test.lockedItem)
        setImmutable(temp / name, true);
    const OnDisk before = onDisk(temp.path(), temp / name);

    // Every case also renames and redates. In all but the locked-folder case, that means something
    // is written before the failing step and has to be put back.
    const std::string raised = apply(name, [&](AttributeFields& f) {
        f.name = "renamed";
        f.modificationDate = "06/03/2021";
        test.edit(f);
    });

    EXPECT_TRUE(raised.starts_with("IOException: Nothing was changed: the "
        + std::string(test.failed) + " could not be written ("))
        << raised;
    // before was taken after dating and locking, so equality shows that the rename, the date and
    // any unlock were all undone.
    EXPECT_EQ(onDisk(temp.path(), temp / name), before);
    EXPECT_EQ(contentsOf(names), "other\n");
}

namespace {

std::string makePipe(const TempFolder& folder, const std::string&)
{
    // A named pipe, made without opening it, so the test never blocks on it.
    mkfifo((folder / "pipe").c_str(), 0644);
    return "pipe";
}

// Its ".hidden" a link that leads out of the folder, which is never written through.
std::string hiddenListLeadingOut(const TempFolder& folder, const std::string& outsideNames)
{
    folder.symlink(".hidden", outsideNames);
    folder.file("item.txt", "x");
    return "item.txt";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Failures, ApplyPlanPutBackTest,
    ::testing::Values(
        // The extension's mark goes on after the rename and the date; a pipe takes no attribute.
        PutBackCase { { "APipeCarriesNoExtensionMark" }, false, makePipe, false,
            [](AttributeFields& f) { f.extensionVisible = false; }, "extension visibility" },
        PutBackCase { { "TheHiddenListLeadsOutOfTheFolder" }, false, hiddenListLeadingOut, false,
            [](AttributeFields& f) {
                f.creationDate = "05/03/2021";
                f.writable = false;
                f.extensionVisible = false;
                f.visible = false;
            },
            "visibility" },
        // A lock goes on last of all.
        PutBackCase { { "APipeCarriesNoLock" }, true, makePipe, false,
            [](AttributeFields& f) { f.locked = true; }, "lock" },
        // Unlocked for the rename and the dates, then locked again by the put-back.
        PutBackCase { { "ALockedItemStaysLockedUnderItsName" }, true, hiddenListLeadingOut, true,
            [](AttributeFields& f) {
                f.creationDate = "01/02/2003";
                f.visible = false;
            },
            "visibility" },
        // The first write fails: nothing that comes after it, the lock included, is written.
        PutBackCase { { "ARenameRefusedInALockedFolder" }, true,
            [](const TempFolder& folder, const std::string&) {
                const std::string item = folder.file("item.txt", "x");
                chmod(item.c_str(), 0644);
                // Locking the folder makes the rename, the first write, fail. The item itself
                // stays unlocked.
                setImmutable(folder.path(), true);
                return std::string("item.txt");
            },
            false,
            [](AttributeFields& f) {
                f.creationDate = "01/02/2003";
                f.writable = false;
                f.extensionVisible = false;
                f.locked = true;
            },
            "name" }),
    CaseName());

// A link row renames the link itself.

TEST_F(ApplyPlanTest, ALinkRowRenamesTheLinkAndWritesTheRestToItsTarget)
{
    // The target lies in another folder, so writes to it can be told apart from writes in the
    // link's folder.
    const TempFolder elsewhere;
    const std::string target = elsewhere.file("target.txt", "target");
    chmod(target.c_str(), 0644);
    temp.symlink("link", target);
    temp.file("taken.txt", "taken");
    // The row shows the link's own name, not the target's.
    ASSERT_EQ(AttributeFields::of(rowItem(temp.path(), "link")).name, "link");

    // The name is checked where the link lies.
    EXPECT_EQ(apply("link", [](AttributeFields& f) { f.name = "taken.txt"; }),
        "IOException: An item named \"taken.txt\" already exists.");

    EXPECT_EQ(apply("link",
                  [](AttributeFields& f) {
                      f.name = "renamed link";
                      setDates(f, "01/02/2003", "04:05:06", "07/08/2009", "10:11:12");
                      f.writable = false;
                  }),
        "");
    EXPECT_FALSE(exists(temp / "link"));
    // The renamed link still points at the same target path.
    EXPECT_EQ(std::filesystem::read_symlink(temp / "renamed link"), target);
    EXPECT_EQ(entriesOf(elsewhere.path()), std::vector<std::string> { "target.txt" });
    // The dates and permissions went to the target: mode 0644 with writable unticked becomes 0444.
    EXPECT_EQ(statOf(target).st_mtim.tv_sec, localTime(2009, 8, 7, 10, 11, 12));
    EXPECT_EQ(
        attributeOf(target, creationAttribute), std::to_string(localTime(2003, 2, 1, 4, 5, 6)));
    EXPECT_EQ(statOf(target).st_mode & 07777, 0444u);
    EXPECT_EQ(contentsOf(temp / "taken.txt"), "taken");

    // Hidden or shown is the link's own, in this folder's list; the target's folder is untouched.
    EXPECT_EQ(apply("renamed link", [](AttributeFields& f) { f.visible = false; }), "");
    // The list in temp names the link, not the target.
    EXPECT_EQ(contentsOf(temp / ".hidden"), "renamed link\n");
    EXPECT_EQ(entriesOf(elsewhere.path()), std::vector<std::string> { "target.txt" });
    // Read back through the row, the link now shows as hidden.
    EXPECT_FALSE(AttributeFields::of(rowItem(temp.path(), "renamed link")).visible);
}

// Disks that keep less than the fields show.

TEST_F(ApplyPlanTest, OnAFileSystemWithoutExtendedAttributesOnlyWhatNeedsThemFails)
{
    // ramfs serves as a file system without the extended attributes that hold the creation date.
    // The test is skipped where it cannot be mounted.
    ScratchMount disk(temp / "disk", "ramfs");
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    std::ofstream(disk.path() + "/item.txt") << "x";

    // A plain rename needs no attribute, so it goes through.
    EXPECT_EQ(
        appliedIn(disk.path(), "item.txt", [](AttributeFields& f) { f.name = "renamed.txt"; }), "");
    EXPECT_EQ(entriesOf(disk.path()), std::vector<std::string> { "renamed.txt" });

    const std::string raised = appliedIn(disk.path(), "renamed.txt", [](AttributeFields& f) {
        f.name = "again.txt";
        f.creationDate = "05/03/2021";
    });
    EXPECT_NE(raised.find("the creation date could not be written"), std::string::npos) << raised;
    // The rename written before the failed creation date is put back, leaving renamed.txt.
    EXPECT_EQ(entriesOf(disk.path()), std::vector<std::string> { "renamed.txt" });
}

// FAT, on USB sticks and SD cards, keeps modification times in steps of two seconds and no
// permissions.
TEST_F(ApplyPlanTest, OnAFatDiskATimeTakesItsStepAndPermissionsAreRefusedChangingNothing)
{
    // Skipped where vfat cannot be mounted.
    ScratchMount disk(temp / "disk", "vfat");
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const std::string item = disk.path() + "/item.txt";
    std::ofstream(item) << "x";

    EXPECT_EQ(appliedIn(disk.path(), "item.txt",
                  [](AttributeFields& f) {
                      f.modificationDate = "06/03/2021";
                      f.modificationTime = "09:07:03";
                  }),
        "");
    // The two-second step takes 09:07:03 down to 09:07:02.
    EXPECT_EQ(statOf(item).st_mtim.tv_sec, localTime(2021, 3, 6, 9, 7, 2));

    // Taken after the dated write, to show that the refused permission change touches neither the
    // mode nor the time.
    const struct stat before = statOf(item);
    const std::string raised
        = appliedIn(disk.path(), "item.txt", [](AttributeFields& f) { f.writable = false; });
    EXPECT_TRUE(raised.starts_with("IOException: Nothing was changed: the permissions could not be "
                                   "written (\""
        + item + "\" cannot be given permissions: its file system keeps none ("))
        << raised;
    // The whole st_mode, type bits included, stays as it was.
    EXPECT_EQ(statOf(item).st_mode, before.st_mode);
    EXPECT_EQ(statOf(item).st_mtim.tv_sec, before.st_mtim.tv_sec);
}
