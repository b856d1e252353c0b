// "Set to now" and "Apply modifications" driven through the main window, checked against the real
// file system with stat, getxattr and the inode flags.
#include "EditorFixture.h"
#include "FileTestHelpers.h"
#include "OrdinaryAccount.h"
#include "ScratchMount.h"

#include "platform/text/DateTime.h"

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

using files_test::attributeOf;
using files_test::changeTime;
using files_test::contentsOf;
using files_test::exists;
using files_test::isImmutable;
using files_test::setImmutable;

namespace {

constexpr const char* creationAttribute = "user.creation_time";
constexpr const char* extensionAttribute = "user.extension_hidden";

struct stat statOf(const std::string& path)
{
    struct stat status { };
    if (lstat(path.c_str(), &status) != 0)
        throw files_test::failure("cannot stat " + path);
    return status;
}

// Seconds since the epoch of a local date and time, as the fields mean it.
std::int64_t localTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return mktime(&fields);
}

void setModified(const std::string& path, std::int64_t seconds, long nanoseconds)
{
    const timespec times[2] = { { 0, UTIME_OMIT }, { seconds, nanoseconds } };
    if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot date " + path);
}

// What Apply may write of an item, read straight from the file system.
struct OnDisk {
    std::vector<std::string> entries; // of the item's folder
    std::int64_t modified = 0;
    long nanoseconds = 0;
    std::optional<std::string> creation;
    std::optional<std::string> extensionHidden;
    unsigned mode = 0;
    bool locked = false;
    bool operator==(const OnDisk&) const = default;
};

[[maybe_unused]] void PrintTo(const OnDisk& d, std::ostream* out)
{
    *out << "{";
    for (const auto& entry : d.entries)
        *out << "\"" << entry << "\" ";
    *out << "modified " << d.modified << "." << d.nanoseconds << ", creation "
         << d.creation.value_or("none") << ", extension hidden " << d.extensionHidden.value_or("no")
         << ", mode " << std::oct << d.mode << std::dec << (d.locked ? ", locked" : "") << "}";
}

OnDisk onDisk(const std::string& folder, const std::string& item)
{
    const struct stat status = statOf(item);
    // Pipes and links carry no flags.
    const bool flags = S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
    return { files_test::entriesOf(folder), status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
        attributeOf(item, creationAttribute), attributeOf(item, extensionAttribute),
        status.st_mode & 07777, flags && isImmutable(item) };
}

} // namespace

class MainWindowApplyTest : public EditorFixture {
protected:
    // A locked item cannot be removed with its temporary folder.
    ~MainWindowApplyTest() override
    {
        namespace fs = std::filesystem;
        const auto unlock = [](const fs::path& path) {
            if (!fs::is_symlink(path) && isImmutable(path))
                setImmutable(path, false);
        };
        unlock(temp.path());
        for (const auto& entry : fs::recursive_directory_iterator(temp.path()))
            unlock(entry.path());
    }

    // Lists the temporary folder and selects the item's row, which displays it.
    void show(const std::string& name)
    {
        listTemp();
        selectRow(name);
    }

    // Between the cases of a table.
    void emptyTemp() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
            std::filesystem::remove_all(entry.path());
    }

    void setDates(const std::string& creationDate, const std::string& creationTime,
        const std::string& modificationDate, const std::string& modificationTime)
    {
        window().CreationDateTextField().setText(creationDate);
        window().CreationTimeTextField().setText(creationTime);
        window().ModificationDateTextField().setText(modificationDate);
        window().ModificationTimeTextField().setText(modificationTime);
    }

    void apply() { window().ApplyPushButton().Push(); }

    // The "Message: " line of the one report of an unhandled error shown so far.
    std::string reportedMessage() const
    {
        EXPECT_EQ(messages.size(), 1u);
        if (messages.empty())
            return {};
        std::istringstream lines(messages.front());
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("Message: "))
                return line;
        }
        return {};
    }

    std::int64_t selectedRows() const
    {
        std::int64_t count = 0;
        for (std::int64_t row = 0; row < window().MainListBox().RowCount(); ++row)
            count += window().MainListBox().Selected(row) ? 1 : 0;
        return count;
    }
};

TEST_F(MainWindowApplyTest, SetToNowFillsOnePairFromOneClockReading)
{
    struct Case {
        const char* button;
        platform::BevelButton& (MainWindow::*press)() const;
        platform::TextField& (MainWindow::*date)() const;
        platform::TextField& (MainWindow::*time)() const;
        platform::TextField& (MainWindow::*otherDate)() const;
    };
    const Case cases[] = {
        { "creation", &MainWindow::CreationDateTimeBevelButton, &MainWindow::CreationDateTextField,
            &MainWindow::CreationTimeTextField, &MainWindow::ModificationDateTextField },
        { "modification", &MainWindow::ModificationDateTimeBevelButton,
            &MainWindow::ModificationDateTextField, &MainWindow::ModificationTimeTextField,
            &MainWindow::CreationDateTextField },
    };
    const std::string item = temp.file("item.txt", "x", localTime(2020, 1, 2, 3, 4, 5));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.button);
        show("item.txt");
        const std::string otherDate = (window().*test.otherDate)().Text();
        const std::int64_t before = changeTime(item);
        // A second reading would land on the next day.
        int readings = 0;
        const platform::SeamOverride<platform::DateTime()> clock(
            platform::DateTime::clock(), [&readings] {
                return ++readings == 1 ? platform::DateTime(2024, 12, 31, 23, 59, 59)
                                       : platform::DateTime(2025, 1, 1, 0, 0, 0);
            });

        (window().*test.press)().Push();

        EXPECT_EQ(readings, 1);
        EXPECT_EQ((window().*test.date)().Text(), "31/12/2024");
        EXPECT_EQ((window().*test.time)().Text(), "23:59:59");
        EXPECT_EQ((window().*test.otherDate)().Text(), otherDate);
        EXPECT_EQ(changeTime(item), before);
        EXPECT_EQ(statOf(item).st_mtim.tv_sec, localTime(2020, 1, 2, 3, 4, 5));
        EXPECT_FALSE(attributeOf(item, creationAttribute));
    }
    EXPECT_TRUE(messages.empty());
}

// Apply writes only what the user changed.

TEST_F(MainWindowApplyTest, ApplyingWhatIsShownChangesNothingOnDiskInAnyTimeZone)
{
    // Zone rules that need no time zone database: UTC, central Europe, whose autumn hour comes
    // twice, and a zone three quarters of an hour off.
    const char* zones[] = { "UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "<+0545>-5:45" };
    temp.file("a.txt", "a");
    const std::string item = temp.file("b.txt", "b");
    temp.file("c.txt", "c");
    // 01:30 UTC on 31 October 2021: the second 02:30 of that night in central Europe.
    const std::int64_t repeatedHour = 1635643800;
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        setModified(item, repeatedHour, 987654321);
        show("b.txt");
        const std::int64_t itemChanged = changeTime(item);
        const std::int64_t folderChanged = changeTime(temp.path());

        apply();

        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(changeTime(item), itemChanged);
        EXPECT_EQ(changeTime(temp.path()), folderChanged);
        EXPECT_EQ(statOf(item).st_mtim.tv_sec, repeatedHour);
        EXPECT_EQ(statOf(item).st_mtim.tv_nsec, 987654321);
        EXPECT_FALSE(attributeOf(item, creationAttribute));
        // Listed anew, the item applied selected and shown.
        EXPECT_EQ(selectedRows(), 1);
        EXPECT_TRUE(window().MainListBox().Selected(rowOf("b.txt")));
        EXPECT_EQ(window().NameTextField().Text(), "b.txt");
        EXPECT_TRUE(window().ApplyPushButton().Enabled());
    }
}

TEST_F(MainWindowApplyTest, OnlyTheChangedFieldIsWrittenOverWhatAnotherProgramChanged)
{
    struct Case {
        const char* field;
        std::function<void(MainWindow&)> edit;
        std::function<void(OnDisk&)> written;
    };
    const std::vector<Case> cases = {
        { "name", [](MainWindow& w) { w.NameTextField().setText("renamed.txt"); },
            [](OnDisk& d) { d.entries = { "renamed.txt" }; } },
        { "creation date",
            [](MainWindow& w) {
                w.CreationDateTextField().setText("05/03/2021");
                w.CreationTimeTextField().setText("09:07:03");
            },
            [](OnDisk& d) { d.creation = std::to_string(localTime(2021, 3, 5, 9, 7, 3)); } },
        // The date as shown goes with the changed time.
        { "modification time",
            [](MainWindow& w) { w.ModificationTimeTextField().setText("10:11:12"); },
            [](OnDisk& d) {
                d.modified = localTime(2020, 6, 1, 10, 11, 12);
                d.nanoseconds = 0;
            } },
        { "visible", [](MainWindow& w) { w.VisibleCheckBox().setValue(false); },
            [](OnDisk& d) {
                d.entries = { ".hidden", "item.txt" };
            } },
        { "writable", [](MainWindow& w) { w.WritableCheckBox().setValue(false); },
            [](OnDisk& d) { d.mode = 0440; } },
        { "extension visible", [](MainWindow& w) { w.ExtensionCheckBox().setValue(false); },
            [](OnDisk& d) { d.extensionHidden = "1"; } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.field);
        TempFolder folder;
        const std::string item = folder.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
        chmod(item.c_str(), 0644);
        window().processFolder(platform::FolderItem(folder.path()));
        selectRow("item.txt");
        test.edit(window());
        // Another program changes the item while it is shown.
        setModified(item, localTime(2001, 1, 1, 0, 0, 0), 123456789);
        chmod(item.c_str(), 0640);
        OnDisk expected = onDisk(folder.path(), item);

        apply();

        EXPECT_TRUE(messages.empty()) << messages.front();
        test.written(expected);
        const std::string now = folder / expected.entries.back();
        EXPECT_EQ(onDisk(folder.path(), now), expected);
    }
}

TEST_F(MainWindowApplyTest, OnAFileSystemWithoutExtendedAttributesOnlyWhatNeedsThemFails)
{
    ScratchMount disk(temp / "disk", "ramfs");
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const std::string item = disk.path() + "/item.txt";
    std::ofstream(item) << "x";
    const auto showItem = [&](const std::string& name) {
        window().processFolder(platform::FolderItem(disk.path()));
        selectRow(name);
    };
    showItem("item.txt");
    window().NameTextField().setText("renamed.txt");
    apply();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(files_test::entriesOf(disk.path()), std::vector<std::string> { "renamed.txt" });

    showItem("renamed.txt");
    window().NameTextField().setText("again.txt");
    window().CreationDateTextField().setText("05/03/2021");
    apply();
    EXPECT_NE(reportedMessage().find("the creation date could not be written"), std::string::npos)
        << messages.front();
    EXPECT_EQ(files_test::entriesOf(disk.path()), std::vector<std::string> { "renamed.txt" });
}

// FAT, on USB sticks and SD cards, keeps modification times in steps of two seconds and no
// permissions.
TEST_F(MainWindowApplyTest, OnAFatDiskATimeTakesItsStepAndPermissionsAreRefusedChangingNothing)
{
    ScratchMount disk(temp / "disk", "vfat");
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    const std::string item = disk.path() + "/item.txt";
    std::ofstream(item) << "x";
    const auto showItem = [&] {
        window().processFolder(platform::FolderItem(disk.path()));
        selectRow("item.txt");
    };
    showItem();
    window().ModificationDateTextField().setText("06/03/2021");
    window().ModificationTimeTextField().setText("09:07:03");

    apply();

    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(statOf(item).st_mtim.tv_sec, localTime(2021, 3, 6, 9, 7, 2));
    EXPECT_EQ(window().ModificationTimeTextField().Text(), "09:07:02");

    showItem();
    window().WritableCheckBox().setValue(false);
    const struct stat before = statOf(item);

    apply();

    EXPECT_EQ(reportedMessage().rfind("Message: Nothing was changed: the permissions could not be "
                                      "written (\""
                      + item + "\" cannot be given permissions: its file system keeps none (",
                  0),
        0u)
        << messages.front();
    EXPECT_EQ(statOf(item).st_mode, before.st_mode);
    EXPECT_EQ(statOf(item).st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST_F(MainWindowApplyTest, ApplyWritesEveryEditedField)
{
    // An account that may not lock items leaves the lock as it is.
    const bool lock = !files_test::whyItemsCannotBeLocked(temp.path());
    const std::string item = temp.file("item.txt", "contents");
    chmod(item.c_str(), 0755);
    show("item.txt");
    auto& w = window();
    w.NameTextField().setText("renamed.txt");
    setDates("05/03/2021", "09:07:03", "06/03/2021", "10:00:00");
    w.LockedCheckBox().setValue(lock);
    w.VisibleCheckBox().setValue(false);
    w.WritableCheckBox().setValue(false);
    w.ExtensionCheckBox().setValue(false);

    apply();

    EXPECT_TRUE(messages.empty()) << messages.front();
    const std::string renamed = temp / "renamed.txt";
    EXPECT_FALSE(exists(item));
    ASSERT_TRUE(exists(renamed));
    EXPECT_EQ(contentsOf(renamed), "contents");
    EXPECT_EQ(
        attributeOf(renamed, creationAttribute), std::to_string(localTime(2021, 3, 5, 9, 7, 3)));
    EXPECT_EQ(statOf(renamed).st_mtim.tv_sec, localTime(2021, 3, 6, 10, 0, 0));
    EXPECT_EQ(isImmutable(renamed), lock);
    EXPECT_EQ(contentsOf(temp / ".hidden"), "renamed.txt\n");
    EXPECT_EQ(statOf(renamed).st_mode & 07777, 0555u);
    EXPECT_TRUE(attributeOf(renamed, extensionAttribute));
    EXPECT_NE(rowOf("renamed.txt"), -1);
    EXPECT_EQ(rowOf("item.txt"), -1);
}

TEST_F(MainWindowApplyTest, PermissionsChangeOnlyTheOwnerReadAndWriteBits)
{
    struct Case {
        unsigned mode;
        bool readable;
        bool writable;
        unsigned written;
    };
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
        const std::string item = temp.file(name);
        chmod(item.c_str(), test.mode);
        show(name);
        window().ReadableCheckBox().setValue(test.readable);
        window().WritableCheckBox().setValue(test.writable);

        apply();

        EXPECT_EQ(statOf(item).st_mode & 07777, test.written);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowApplyTest, AnItemOfOnesOwnWithModeZeroShowsWithoutErrorAndTakesReadAndWrite)
{
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    const std::string stored = std::to_string(localTime(2001, 9, 9, 1, 46, 40));
    ASSERT_EQ(setxattr(item.c_str(), creationAttribute, stored.data(), stored.size(), 0), 0);
    ASSERT_EQ(setxattr(item.c_str(), extensionAttribute, "", 0, 0), 0);
    ASSERT_EQ(chmod(item.c_str(), 0), 0);
    const OrdinaryAccount account;

    show("item.txt");

    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(window().ApplyPushButton().Enabled());
    // Attributes the account may not read show their fallbacks: the birth time, a visible
    // extension.
    EXPECT_NE(window().CreationDateTextField().Text(), "09/09/2001");
    EXPECT_EQ(window().ModificationDateTextField().Text(), "01/06/2020");
    EXPECT_TRUE(window().ExtensionCheckBox().Value());
    EXPECT_FALSE(window().ReadableCheckBox().Value());
    EXPECT_FALSE(window().WritableCheckBox().Value());
    window().ReadableCheckBox().setValue(true);
    window().WritableCheckBox().setValue(true);

    apply();

    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(statOf(item).st_mode & 07777, 0600u);
    EXPECT_EQ(statOf(item).st_mtim.tv_sec, localTime(2020, 6, 1, 12, 0, 0));
    EXPECT_EQ(contentsOf(item), "x");
}

TEST_F(MainWindowApplyTest, LockWithoutThePrivilegeIsRefusedBeforeAnythingIsWritten)
{
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    chmod(item.c_str(), 0644);
    show("item.txt");
    window().NameTextField().setText("renamed.txt");
    setDates("01/02/2003", "04:05:06", "01/02/2003", "04:05:06");
    window().VisibleCheckBox().setValue(false);
    window().WritableCheckBox().setValue(false);
    window().ExtensionCheckBox().setValue(false);
    window().LockedCheckBox().setValue(true);
    const std::int64_t itemChanged = changeTime(item);
    const std::int64_t folderChanged = changeTime(temp.path());
    const OrdinaryAccount account;

    apply();

    EXPECT_EQ(reportedMessage(),
        "Message: \"" + item
            + "\" cannot be locked: locking and unlocking need the privilege CAP_LINUX_IMMUTABLE, "
              "which this account does not have (Operation not permitted).");
    EXPECT_EQ(changeTime(item), itemChanged);
    EXPECT_EQ(changeTime(temp.path()), folderChanged);
    EXPECT_FALSE(exists(temp / "renamed.txt"));
    EXPECT_FALSE(isImmutable(item));
    EXPECT_EQ(statOf(item).st_mode & 07777, 0644u);
    EXPECT_FALSE(attributeOf(item, creationAttribute));
    EXPECT_FALSE(exists(temp / ".hidden"));
}

TEST_F(MainWindowApplyTest, ALockedItemThatMayNotBeUnlockedIsRefusedBeforeAnythingIsWritten)
{
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    setImmutable(item, true);
    show("item.txt");
    // The box stays ticked, but the rename needs the lock off for a moment.
    window().NameTextField().setText("renamed.txt");
    const OnDisk before = onDisk(temp.path(), item);
    const OrdinaryAccount account;

    apply();

    EXPECT_EQ(reportedMessage(),
        "Message: \"" + item
            + "\" cannot be unlocked: locking and unlocking need the privilege "
              "CAP_LINUX_IMMUTABLE, which this account does not have (Operation not permitted).");
    EXPECT_EQ(onDisk(temp.path(), item), before);
}

TEST_F(MainWindowApplyTest, HidingALockedItemLeavesItsLockAlone)
{
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    const std::string item = temp.file("item.txt");
    setImmutable(item, true);
    show("item.txt");
    window().VisibleCheckBox().setValue(false);
    // Only the folder's list is written: no privilege is needed for it.
    const OrdinaryAccount account;

    apply();

    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(contentsOf(temp / ".hidden"), "item.txt\n");
    EXPECT_TRUE(isImmutable(item));
}

TEST_F(MainWindowApplyTest, LockedItemIsUnlockedForTheWritesAndLockedAgain)
{
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    const std::string item = temp.file("locked.txt", "x");
    chmod(item.c_str(), 0644);
    setImmutable(item, true);
    show("locked.txt");
    ASSERT_TRUE(window().LockedCheckBox().Value());
    window().NameTextField().setText("still locked.txt");
    setDates("01/02/2003", "04:05:06", "07/08/2009", "10:11:12");
    // The system takes no mode or attribute change on a locked item: the lock goes on last.
    window().WritableCheckBox().setValue(false);
    window().ExtensionCheckBox().setValue(false);

    apply();

    EXPECT_TRUE(messages.empty()) << messages.front();
    const std::string renamed = temp / "still locked.txt";
    ASSERT_TRUE(exists(renamed));
    EXPECT_TRUE(isImmutable(renamed));
    EXPECT_EQ(
        attributeOf(renamed, creationAttribute), std::to_string(localTime(2003, 2, 1, 4, 5, 6)));
    EXPECT_EQ(statOf(renamed).st_mtim.tv_sec, localTime(2009, 8, 7, 10, 11, 12));
    EXPECT_EQ(statOf(renamed).st_mode & 07777, 0444u);
    EXPECT_TRUE(attributeOf(renamed, extensionAttribute));
}

TEST_F(MainWindowApplyTest, BadDateOrTimeIsReportedAndNothingIsWritten)
{
    struct Case {
        const char* creationDate;
        const char* creationTime;
        const char* modificationDate;
        const char* modificationTime;
        const char* message;
    };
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
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    // Where it may, the item is locked too, so that an unlock would show.
    const bool locked = !files_test::whyItemsCannotBeLocked(temp.path());
    if (locked)
        setImmutable(item, true);
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.creationDate) + " " + test.creationTime + " / "
            + test.modificationDate + " " + test.modificationTime);
        show("item.txt");
        window().NameTextField().setText("renamed.txt");
        window().LockedCheckBox().setValue(false);
        window().WritableCheckBox().setValue(false);
        setDates(
            test.creationDate, test.creationTime, test.modificationDate, test.modificationTime);
        const std::int64_t itemChanged = changeTime(item);
        const std::int64_t folderChanged = changeTime(temp.path());
        messages.clear();

        apply();

        EXPECT_EQ(reportedMessage(), std::string("Message: ") + test.message);
        EXPECT_NE(messages.front().find("Type: InvalidArgumentException"), std::string::npos);
        EXPECT_EQ(changeTime(item), itemChanged);
        EXPECT_EQ(changeTime(temp.path()), folderChanged);
        EXPECT_EQ(isImmutable(item), locked);
        EXPECT_FALSE(exists(temp / "renamed.txt"));
        EXPECT_FALSE(attributeOf(item, creationAttribute));
        EXPECT_EQ(statOf(item).st_mtim.tv_sec, localTime(2020, 6, 1, 12, 0, 0));
        // The fields keep what was typed.
        EXPECT_EQ(window().NameTextField().Text(), "renamed.txt");
    }
}

TEST_F(MainWindowApplyTest, DatesAndTimesAreReadDayFirst)
{
    struct Case {
        const char* date;
        const char* time;
        std::int64_t written;
    };
    const Case cases[] = {
        { "29/02/2000", "", localTime(2000, 2, 29, 0, 0, 0) },
        { "1/2/2020", "5:7", localTime(2020, 2, 1, 5, 7, 0) },
        { "31/12/2024", "23:59:59", localTime(2024, 12, 31, 23, 59, 59) },
        { " 05 / 03 / 2021 ", " 09 : 07 : 03 ", localTime(2021, 3, 5, 9, 7, 3) },
        { "05/03/2021/99", "09:07:03:99", localTime(2021, 3, 5, 9, 7, 3) },
        { "05/03/2021", "09:07:03.9", localTime(2021, 3, 5, 9, 7, 3) },
    };
    const std::string item = temp.file("item.txt");
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.date) + " " + test.time);
        show("item.txt");
        setDates(test.date, test.time, test.date, test.time);

        apply();

        EXPECT_EQ(attributeOf(item, creationAttribute), std::to_string(test.written));
        EXPECT_EQ(statOf(item).st_mtim.tv_sec, test.written);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowApplyTest, TwoDigitYearIsAYearOfTheFirstCentury)
{
    const std::string item = temp.file("item.txt");
    show("item.txt");
    window().CreationDateTextField().setText("1/2/20");
    window().CreationTimeTextField().setText("");

    apply();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(attributeOf(item, creationAttribute), std::to_string(localTime(20, 2, 1, 0, 0, 0)));
    EXPECT_EQ(window().CreationDateTextField().Text(), "01/02/0020");
}

TEST_F(MainWindowApplyTest, NamesAreWrittenAsTyped)
{
    const std::string names[] = {
        "caf\xe9 latin-1.txt",
        " leading and trailing spaces ",
        std::string(255, 'n'),
        "item.txt",
        "\xe2\x82\xac euro.txt",
    };
    std::string current = "item.txt";
    temp.file(current, "contents");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        show(current);
        window().NameTextField().setText(name);
        setDates("01/02/2003", "04:05:06", "01/02/2003", "04:05:06");

        apply();

        ASSERT_TRUE(exists(temp / name));
        if (name != current) {
            EXPECT_FALSE(exists(temp / current));
        }
        EXPECT_EQ(contentsOf(temp / name), "contents");
        EXPECT_EQ(statOf(temp / name).st_mtim.tv_sec, localTime(2003, 2, 1, 4, 5, 6));
        EXPECT_NE(rowOf(name), -1);
        current = name;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowApplyTest, NameTheSystemRefusesIsReportedAndNothingIsWritten)
{
    struct Case {
        std::string name;
        std::string message;
    };
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    temp.file("other.txt", "other");
    temp.file(".hidden", "item.txt\n");
    const bool locked = !files_test::whyItemsCannotBeLocked(temp.path());
    const Case cases[] = {
        { "", "Message: A name cannot be empty." },
        { ".", "Message: The name \".\" is reserved for a folder's own entries." },
        { "..", "Message: The name \"..\" is reserved for a folder's own entries." },
        { "a/b", "Message: A name cannot hold \"/\" or a NUL character." },
        { "other.txt", "Message: An item named \"other.txt\" already exists." },
        // The list of hidden names holds one a line.
        { "x\ny2",
            "Message: \"item.txt\" is hidden, and its name cannot hold a line break: \".hidden\" "
            "lists one name a line." },
        // The system's own limit, found by looking the name up before the unlock.
        { std::string(256, 'n'),
            "Message: " + (temp / std::string(256, 'n')) + ": " + std::strerror(ENAMETOOLONG) },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Every refusal comes before the unlock, so a locked item stays locked.
        if (locked)
            setImmutable(item, true);
        show("item.txt");
        window().NameTextField().setText(test.name);
        window().LockedCheckBox().setValue(false);
        setDates("01/02/2003", "04:05:06", "01/02/2003", "04:05:06");
        const std::int64_t itemChanged = changeTime(item);
        const std::int64_t folderChanged = changeTime(temp.path());
        messages.clear();

        apply();

        EXPECT_EQ(reportedMessage(), test.message);
        EXPECT_NE(messages.front().find("Type: IOException"), std::string::npos);
        EXPECT_EQ(changeTime(item), itemChanged);
        EXPECT_EQ(changeTime(temp.path()), folderChanged);
        EXPECT_EQ(isImmutable(item), locked);
        EXPECT_FALSE(attributeOf(item, creationAttribute));
        EXPECT_EQ(statOf(item).st_mtim.tv_sec, localTime(2020, 6, 1, 12, 0, 0));
        EXPECT_EQ(contentsOf(temp / "other.txt"), "other");
        EXPECT_EQ(contentsOf(temp / ".hidden"), "item.txt\n");
    }
}

// After Apply, the list, the selection and the fields agree.

TEST_F(MainWindowApplyTest, ARenamedItemIsSelectedAndShownAtItsNewPlace)
{
    for (const char* name : { "a.txt", "b.txt", "c.txt" })
        temp.file(name);
    show("b.txt");
    window().NameTextField().setText("Z.txt");

    apply();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(rows(), (std::vector<std::string> { "a.txt", "c.txt", "Z.txt" }));
    EXPECT_EQ(selectedRows(), 1);
    EXPECT_TRUE(window().MainListBox().Selected(2));
    EXPECT_EQ(window().NameTextField().Text(), "Z.txt");
    EXPECT_EQ(window().NameTextField().HelpTag(), temp / "Z.txt");
    EXPECT_TRUE(window().NameTextField().Enabled());
}

// Apply writes only to the item shown.

TEST_F(MainWindowApplyTest, AnItemGoneOrReplacedSinceItWasShownIsReportedAndNotWritten)
{
    struct Case {
        const char* what;
        std::function<void()> elsewhere;
        std::string message;
        std::string left; // the entry another program left, which must stay untouched
    };
    const std::vector<Case> cases = {
        { "removed", [&] { unlink((temp / "item.txt").c_str()); },
            "Message: \"item.txt\" no longer exists.", "" },
        { "renamed", [&] { rename((temp / "item.txt").c_str(), (temp / "moved.txt").c_str()); },
            "Message: \"item.txt\" no longer exists.", "moved.txt" },
        // Made before the old one goes, so it cannot get the old one's inode.
        { "replaced",
            [&] {
                temp.file("new.txt", "new");
                rename((temp / "new.txt").c_str(), (temp / "item.txt").c_str());
            },
            "Message: \"item.txt\" is no longer the item that was shown: another item has taken "
            "its place.",
            "item.txt" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        emptyTemp();
        temp.file("item.txt", "old");
        temp.file("other.txt");
        show("item.txt");
        const std::vector<std::string> listed = rows();
        test.elsewhere();
        const std::int64_t folderChanged = changeTime(temp.path());
        const std::int64_t leftChanged = test.left.empty() ? 0 : changeTime(temp / test.left);
        window().NameTextField().setText("typed.txt");
        setDates("01/02/2003", "04:05:06", "01/02/2003", "04:05:06");
        messages.clear();

        apply();

        EXPECT_EQ(reportedMessage(), test.message);
        EXPECT_EQ(changeTime(temp.path()), folderChanged);
        if (!test.left.empty()) {
            EXPECT_EQ(changeTime(temp / test.left), leftChanged);
            EXPECT_FALSE(attributeOf(temp / test.left, creationAttribute));
        }
        // Nothing listed again: the typed values stay for the user to use.
        EXPECT_EQ(rows(), listed);
        EXPECT_EQ(window().NameTextField().Text(), "typed.txt");
        EXPECT_EQ(window().CreationDateTextField().Text(), "01/02/2003");
    }
}

TEST_F(MainWindowApplyTest, TheItemAppliedIsFoundByItsNameInAListingThatChanged)
{
    temp.file("a.txt");
    temp.file("b.txt");
    show("b.txt");
    // Another program removes the other item: the applied item moves up a row.
    ASSERT_EQ(unlink((temp / "a.txt").c_str()), 0);

    apply();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(rows(), std::vector<std::string> { "b.txt" });
    EXPECT_TRUE(window().MainListBox().Selected(0));
    EXPECT_EQ(window().NameTextField().Text(), "b.txt");
    EXPECT_TRUE(window().ApplyPushButton().Enabled());
}

TEST_F(MainWindowApplyTest, AFolderSwappedForALinkSinceItWasListedIsReportedAndNotWritten)
{
    const std::string listed = temp.folder("listed");
    temp.file("listed/item.txt", "shown");
    temp.folder("other");
    const std::string other = temp.file("other/item.txt", "other");
    window().processFolder(platform::FolderItem(listed));
    selectRow("item.txt");
    window().NameTextField().setText("typed.txt");
    setDates("01/02/2003", "04:05:06", "01/02/2003", "04:05:06");
    window().VisibleCheckBox().setValue(false);
    window().WritableCheckBox().setValue(false);
    files_test::swapForLink(listed, temp / "moved", temp / "other");
    const std::string shown = temp / "moved/item.txt";
    const std::vector<std::int64_t> before = { changeTime(shown), changeTime(temp / "moved"),
        changeTime(other), changeTime(temp / "other") };

    apply();

    EXPECT_EQ(reportedMessage(),
        "Message: \"" + listed + "\" no longer leads to the folder that was listed.");
    EXPECT_EQ((std::vector<std::int64_t> { changeTime(shown), changeTime(temp / "moved"),
                  changeTime(other), changeTime(temp / "other") }),
        before);
    EXPECT_EQ(window().NameTextField().Text(), "typed.txt");
}

TEST_F(MainWindowApplyTest, AnItemLockedSinceItWasShownIsWrittenAndStaysLocked)
{
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    const char* names[] = { "item.txt", "renamed.txt" };
    const std::string item = temp.file("item.txt");
    for (const char* name : names) {
        SCOPED_TRACE(name);
        show("item.txt");
        ASSERT_FALSE(window().LockedCheckBox().Value());
        setImmutable(item, true);
        window().NameTextField().setText(name);
        setDates("01/02/2003", "04:05:06", "01/02/2003", "04:05:06");

        apply();

        EXPECT_TRUE(messages.empty()) << messages.front();
        const std::string written = temp / name;
        ASSERT_TRUE(exists(written));
        // The box was not changed, so the lock another program set stays.
        EXPECT_TRUE(isImmutable(written));
        EXPECT_EQ(statOf(written).st_mtim.tv_sec, localTime(2003, 2, 1, 4, 5, 6));
        setImmutable(written, false);
    }
}

TEST_F(MainWindowApplyTest, RenameRefusedInALockedFolderWritesNothingElse)
{
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    chmod(item.c_str(), 0644);
    show("item.txt");
    window().NameTextField().setText("renamed.txt");
    setDates("01/02/2003", "04:05:06", "01/02/2003", "04:05:06");
    window().WritableCheckBox().setValue(false);
    window().ExtensionCheckBox().setValue(false);
    window().LockedCheckBox().setValue(true);
    const std::int64_t changed = changeTime(item);
    setImmutable(temp.path(), true);

    apply();

    setImmutable(temp.path(), false);
    EXPECT_NE(reportedMessage().find(std::strerror(EPERM)), std::string::npos);
    EXPECT_NE(messages.front().find("Type: IOException"), std::string::npos);
    EXPECT_EQ(changeTime(item), changed);
    EXPECT_FALSE(exists(temp / "renamed.txt"));
    EXPECT_FALSE(isImmutable(item));
    EXPECT_FALSE(attributeOf(item, creationAttribute));
    EXPECT_EQ(statOf(item).st_mode & 07777, 0644u);
    // The handler stopped at the rename: the fields still hold what was typed.
    EXPECT_EQ(window().NameTextField().Text(), "renamed.txt");
}

// Apply is all or nothing.

TEST_F(MainWindowApplyTest, AWriteRefusedMidwayPutsBackWhatWasWrittenAndNamesTheAttribute)
{
    const TempFolder outside;
    const std::string names = outside.file("names", "other\n");
    struct Case {
        const char* what;
        std::function<std::string()> make; // returns the item's path
        std::function<void(MainWindow&)> edit;
        const char* failed;
    };
    const auto pipe = [&] {
        mkfifo((temp / "pipe").c_str(), 0644);
        return std::string("pipe");
    };
    std::vector<Case> cases = {
        // The extension's mark goes on after the rename and the date; a pipe takes no attribute.
        { "a pipe carries no attribute", pipe,
            [](MainWindow& w) { w.ExtensionCheckBox().setValue(false); }, "extension visibility" },
        { "the hidden list leads out of the folder",
            [&] {
                temp.symlink(".hidden", names);
                return temp.file("item.txt", "x");
            },
            [](MainWindow& w) {
                w.CreationDateTextField().setText("05/03/2021");
                w.WritableCheckBox().setValue(false);
                w.ExtensionCheckBox().setValue(false);
                w.VisibleCheckBox().setValue(false);
            },
            "visibility" },
    };
    // A lock goes on last of all. Without the privilege it is refused before the first write.
    if (!files_test::whyItemsCannotBeLocked(temp.path()))
        cases.push_back({ "a pipe carries no lock", pipe,
            [](MainWindow& w) { w.LockedCheckBox().setValue(true); }, "lock" });
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        emptyTemp();
        const std::string name = std::filesystem::path(test.make()).filename();
        setModified(temp / name, localTime(2020, 6, 1, 12, 0, 0), 555);
        show(name);
        window().NameTextField().setText("renamed");
        window().ModificationDateTextField().setText("06/03/2021");
        test.edit(window());
        const OnDisk before = onDisk(temp.path(), temp / name);
        messages.clear();

        apply();

        EXPECT_NE(reportedMessage().find("Message: Nothing was changed: the "
                      + std::string(test.failed) + " could not be written ("),
            std::string::npos)
            << messages.front();
        EXPECT_EQ(onDisk(temp.path(), temp / name), before);
        EXPECT_EQ(contentsOf(names), "other\n");
        // Stopped before listing again: the typed values stay.
        EXPECT_EQ(window().NameTextField().Text(), "renamed");
        EXPECT_NE(rowOf(name), -1);
    }
}

TEST_F(MainWindowApplyTest, ALockedItemStaysLockedUnderItsNameAfterAFailedApply)
{
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    const TempFolder outside;
    temp.symlink(".hidden", outside.file("names", "other\n"));
    setImmutable(item, true);
    show("item.txt");
    ASSERT_TRUE(window().LockedCheckBox().Value());
    window().NameTextField().setText("renamed.txt");
    setDates("01/02/2003", "04:05:06", "07/08/2009", "10:11:12");
    window().VisibleCheckBox().setValue(false);
    const OnDisk before = onDisk(temp.path(), item);

    apply();

    EXPECT_NE(reportedMessage().find("the visibility could not be written"), std::string::npos);
    EXPECT_EQ(onDisk(temp.path(), item), before);
    EXPECT_TRUE(before.locked);
}

// A link row renames the link itself.

TEST_F(MainWindowApplyTest, ALinkRowRenamesTheLinkAndWritesTheRestToItsTarget)
{
    const TempFolder elsewhere;
    const std::string target = elsewhere.file("target.txt", "target");
    chmod(target.c_str(), 0644);
    temp.symlink("link", target);
    temp.file("taken.txt", "taken");
    show("link");
    ASSERT_EQ(window().NameTextField().Text(), "link");

    // The name is checked where the link lies.
    window().NameTextField().setText("taken.txt");
    apply();
    EXPECT_EQ(reportedMessage(), "Message: An item named \"taken.txt\" already exists.");

    messages.clear();
    show("link");
    window().NameTextField().setText("renamed link");
    setDates("01/02/2003", "04:05:06", "07/08/2009", "10:11:12");
    window().WritableCheckBox().setValue(false);
    apply();

    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_FALSE(exists(temp / "link"));
    EXPECT_EQ(std::filesystem::read_symlink(temp / "renamed link"), target);
    EXPECT_EQ(files_test::entriesOf(elsewhere.path()), std::vector<std::string> { "target.txt" });
    EXPECT_EQ(statOf(target).st_mtim.tv_sec, localTime(2009, 8, 7, 10, 11, 12));
    EXPECT_EQ(
        attributeOf(target, creationAttribute), std::to_string(localTime(2003, 2, 1, 4, 5, 6)));
    EXPECT_EQ(statOf(target).st_mode & 07777, 0444u);
    EXPECT_EQ(contentsOf(temp / "taken.txt"), "taken");
    EXPECT_NE(rowOf("renamed link"), -1);

    // Hidden or shown is the link's own, in this folder's list; the target's folder is untouched.
    show("renamed link");
    ASSERT_TRUE(window().VisibleCheckBox().Value());
    window().VisibleCheckBox().setValue(false);
    apply();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(contentsOf(temp / ".hidden"), "renamed link\n");
    EXPECT_EQ(files_test::entriesOf(elsewhere.path()), std::vector<std::string> { "target.txt" });
    show("renamed link");
    EXPECT_FALSE(window().VisibleCheckBox().Value());
}

TEST_F(MainWindowApplyTest, AnEditRightAfterApplyIsWrittenTooAndTheListHasTheFocus)
{
    temp.file("item.txt");
    temp.file("other.txt");
    show("item.txt");
    window().NameTextField().setText("renamed.txt");
    apply();
    ASSERT_TRUE(messages.empty());
    window().NameTextField().setText("again.txt");
    window().ModificationDateTextField().setText("01/02/2003");
    window().ModificationTimeTextField().setText("04:05:06");
    window().NameTextField().SetFocus();

    apply();

    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(files_test::entriesOf(temp.path()),
        (std::vector<std::string> { "again.txt", "other.txt" }));
    EXPECT_EQ(statOf(temp / "again.txt").st_mtim.tv_sec, localTime(2003, 2, 1, 4, 5, 6));
    EXPECT_TRUE(window().MainListBox().Selected(rowOf("again.txt")));
    EXPECT_EQ(window().NameTextField().Text(), "again.txt");
    EXPECT_TRUE(window().MainListBox().hasFocus());
}

TEST_F(MainWindowApplyTest, ReturnPressesApply)
{
    temp.file("item.txt");
    show("item.txt");
    window().NameTextField().setText("renamed.txt");
    window().NameTextField().SetFocus();

    QTest::keyClick(window().NameTextField().widget(), Qt::Key_Return);

    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(exists(temp / "renamed.txt"));
    EXPECT_EQ(rows(), std::vector<std::string> { "renamed.txt" });
}
