// "Set to now" and "Apply modifications" driven through the main window: the fields read, the
// item written as shown, the folder listed anew with the item selected, errors reported with the
// typed values kept. The rules of what is written live in ApplyPlanTest.
#include "EditorFixture.h"
#include "FileTestHelpers.h"
#include "ItemOnDisk.h"
#include "OrdinaryAccount.h"

#include "platform/text/DateTime.h"

#include <QTest>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using apply_test::creationAttribute;
using apply_test::extensionAttribute;
using apply_test::localTime;
using apply_test::setModified;
using apply_test::statOf;
using files_test::attributeOf;
using files_test::changeTime;
using files_test::contentsOf;
using files_test::exists;
using files_test::isImmutable;

// Drives the window as a user would: the helpers work only through the fields and list the fixture
// provides. The tests check the disk through ItemOnDisk's readers rather than through the window.
class MainWindowApplyTest : public EditorFixture {
protected:
    // Lists the temporary folder and selects the item's row, which displays it.
    void show(const std::string& name)
    {
        // Listing comes first because selectRow takes a name, which must be among the rows just
        // listed.
        listTemp();
        selectRow(name);
    }

    // Between the cases of a table.
    void emptyTemp() const
    {
        // Removes every entry, hidden ones such as .hidden included, but keeps the folder itself.
        // Each case then starts from an empty listing, whatever the previous case renamed or left
        // behind.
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
        // Exactly one report is expected. With none, an empty string is returned, so the caller's
        // starts_with or equality check fails too instead of reading a missing report. The
        // returned line keeps its "Message: " prefix, which the callers' expected texts include.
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
        // Counts over every row, so a stale selection left on another row shows up as a count
        // above one.
        for (std::int64_t row = 0; row < window().MainListBox().RowCount(); ++row)
            count += window().MainListBox().Selected(row) ? 1 : 0;
        return count;
    }
};

TEST_F(MainWindowApplyTest, SetToNowFillsOnePairFromOneClockReading)
{
    struct Case {
        const char* button;
        // Member function pointers let one loop drive both the creation and the modification pair.
        // otherDate is the other pair's date field, whose text must not change.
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
        // Shown again in each round, so the fields hold what is on disk before the button is
        // pressed.
        show("item.txt");
        const std::string otherDate = (window().*test.otherDate)().Text();
        // Any write to the item, even of an attribute, would move its change time. An equal change
        // time afterwards therefore shows the press wrote nothing.
        const std::int64_t before = changeTime(item);
        // A second reading would land on the next day.
        int readings = 0;
        const platform::SeamOverride<platform::DateTime()> clock(
            platform::DateTime::clock(), [&readings] {
                // The first reading gives 31/12/2024 23:59:59 and any later one 01/01/2025
                // 00:00:00. A date and time taken from two readings would show 01/01/2025 beside
                // 23:59:59. The override ends with clock at the end of each round.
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

// Apply reads every field and writes what changed to the item shown.

TEST_F(MainWindowApplyTest, ApplyingWhatIsShownChangesNothingOnDiskInAnyTimeZone)
{
    // Zone rules that need no time zone database: UTC, central Europe, whose autumn hour comes
    // twice, and a zone three quarters of an hour off.
    const char* zones[] = { "UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "<+0545>-5:45" };
    // The item has a neighbour on each side, so it sits in the middle row and is neither the first
    // nor the last.
    temp.file("a.txt", "a");
    const std::string item = temp.file("b.txt", "b");
    temp.file("c.txt", "c");
    // 01:30 UTC on 31 October 2021: the second 02:30 of that night in central Europe.
    const std::int64_t repeatedHour = 1635643800;
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        // TZ takes POSIX rule strings, and tzset makes this process's local-time conversions use
        // the new zone at once.
        setenv("TZ", zone, 1);
        tzset();
        // Set again in every zone. In CET-1CEST the first 02:30 of that night is 00:30 UTC,
        // 1635640200, an hour before repeatedHour. A round trip through the shown fields that
        // settled on it would move the date back. The nanoseconds, which the fields cannot show,
        // catch a rewrite of a date that was not edited.
        setModified(item, repeatedHour, 987654321);
        show("b.txt");
        // If the change times of the item and its folder are unchanged afterwards, the item was
        // not written and nothing was renamed in the folder.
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

TEST_F(MainWindowApplyTest, ApplyWritesEveryEditedField)
{
    // An account that may not lock items leaves the lock as it is.
    const bool lock = !files_test::whyItemsCannotBeLocked(temp.path());
    const std::string item = temp.file("item.txt", "contents");
    // With Writable cleared, 0755 must come out as 0555: every write bit goes and the read and
    // execute bits stay.
    chmod(item.c_str(), 0755);
    show("item.txt");
    auto& w = window();
    w.NameTextField().setText("renamed.txt");
    setDates("05/03/2021", "09:07:03", "06/03/2021", "10:00:00");
    // The box is ticked only where the account may lock items. Otherwise it is set to false, and
    // the check below expects an unlocked item.
    w.LockedCheckBox().setValue(lock);
    w.VisibleCheckBox().setValue(false);
    w.WritableCheckBox().setValue(false);
    w.ExtensionCheckBox().setValue(false);

    apply();

    // The streamed front() is evaluated only when the check fails, that is, only when messages is
    // not empty.
    EXPECT_TRUE(messages.empty()) << messages.front();
    const std::string renamed = temp / "renamed.txt";
    EXPECT_FALSE(exists(item));
    ASSERT_TRUE(exists(renamed));
    EXPECT_EQ(contentsOf(renamed), "contents");
    EXPECT_EQ(
        attributeOf(renamed, creationAttribute), std::to_string(localTime(2021, 3, 5, 9, 7, 3)));
    EXPECT_EQ(statOf(renamed).st_mtim.tv_sec, localTime(2021, 3, 6, 10, 0, 0));
    EXPECT_EQ(isImmutable(renamed), lock);
    // The .hidden list names the item by its new name, which shows the same Apply renamed it
    // first.
    EXPECT_EQ(contentsOf(temp / ".hidden"), "renamed.txt\n");
    EXPECT_EQ(statOf(renamed).st_mode & 07777, 0555u);
    // Unticking Extension stores the extension-hidden attribute, so the attribute must be present.
    EXPECT_TRUE(attributeOf(renamed, extensionAttribute));
    EXPECT_NE(rowOf("renamed.txt"), -1);
    EXPECT_EQ(rowOf("item.txt"), -1);
}

TEST_F(MainWindowApplyTest, AnItemOfOnesOwnWithModeZeroShowsWithoutErrorAndTakesReadAndWrite)
{
    const std::string item = temp.file("item.txt", "x", localTime(2020, 6, 1, 12, 0, 0));
    const std::string stored = std::to_string(localTime(2001, 9, 9, 1, 46, 40));
    // A stored creation time and an empty extension-hidden attribute, which marks the extension
    // hidden. Mode zero then removes every permission bit, read included.
    ASSERT_EQ(setxattr(item.c_str(), creationAttribute, stored.data(), stored.size(), 0), 0);
    ASSERT_EQ(setxattr(item.c_str(), extensionAttribute, "", 0, 0), 0);
    ASSERT_EQ(chmod(item.c_str(), 0), 0);
    // Constructed after the setup, so the calls above do not run under it.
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
    // Ticking Readable and Writable on mode 0 gives 0600: owner read 0400 plus owner write 0200,
    // and nothing for group or others.
    EXPECT_EQ(statOf(item).st_mode & 07777, 0600u);
    EXPECT_EQ(statOf(item).st_mtim.tv_sec, localTime(2020, 6, 1, 12, 0, 0));
    EXPECT_EQ(contentsOf(item), "x");
}

// After Apply, the list, the selection and the fields agree.

TEST_F(MainWindowApplyTest, ARenamedItemIsSelectedAndShownAtItsNewPlaceAsWritten)
{
    for (const char* name : { "a.txt", "b.txt", "c.txt" })
        temp.file(name);
    show("b.txt");
    // Below, "Z.txt" is listed after "c.txt", so the listing is not ordered by byte value, where
    // "Z" comes before "a".
    window().NameTextField().setText("Z.txt");
    // A year of the first century, and no time: the fields show what the item now holds.
    window().CreationDateTextField().setText("1/2/20");
    window().CreationTimeTextField().setText("");

    apply();

    EXPECT_TRUE(messages.empty()) << messages.front();
    // "1/2/20" reads as 1 February of year 20, and the empty time as midnight. The stored value is
    // therefore localTime(20, 2, 1, 0, 0, 0) written in decimal.
    EXPECT_EQ(attributeOf(temp / "Z.txt", creationAttribute),
        std::to_string(localTime(20, 2, 1, 0, 0, 0)));
    EXPECT_EQ(rows(), (std::vector<std::string> { "a.txt", "c.txt", "Z.txt" }));
    EXPECT_EQ(selectedRows(), 1);
    EXPECT_TRUE(window().MainListBox().Selected(2));
    EXPECT_EQ(window().NameTextField().Text(), "Z.txt");
    EXPECT_EQ(window().NameTextField().HelpTag(), temp / "Z.txt");
    EXPECT_TRUE(window().NameTextField().Enabled());
    // The fields show the stored value in full form, with a four-digit year and a zero time, not
    // the text that was typed.
    EXPECT_EQ(window().CreationDateTextField().Text(), "01/02/0020");
    EXPECT_EQ(window().CreationTimeTextField().Text(), "00:00:00");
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

TEST_F(MainWindowApplyTest, AnEditRightAfterApplyIsWrittenTooAndTheListHasTheFocus)
{
    temp.file("item.txt");
    temp.file("other.txt");
    show("item.txt");
    window().NameTextField().setText("renamed.txt");
    // The first Apply lists the folder anew, and the edits that follow must still reach the
    // renamed item.
    apply();
    ASSERT_TRUE(messages.empty());
    window().NameTextField().setText("again.txt");
    window().ModificationDateTextField().setText("01/02/2003");
    window().ModificationTimeTextField().setText("04:05:06");
    // Focus starts in the name field, so the check below shows that Apply moved it to the list.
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

    // Return is sent to the name field's widget, as typing would send it, not to the button.
    QTest::keyClick(window().NameTextField().widget(), Qt::Key_Return);

    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(exists(temp / "renamed.txt"));
    EXPECT_EQ(rows(), std::vector<std::string> { "renamed.txt" });
}

// A refused Apply is reported, and the fields keep what the user typed.

TEST_F(MainWindowApplyTest, ARefusedApplyIsReportedAndKeepsWhatWasTyped)
{
    struct Case {
        const char* what;
        const char* row;
        std::function<void(MainWindow&)> edit;
        const char* type;
        std::string message; // how the reported message begins
    };
    // 31/04/2024 is refused because April has 30 days.
    const std::vector<Case> cases = {
        { "a date out of range", "item.txt",
            [](MainWindow& w) { w.CreationDateTextField().setText("31/04/2024"); },
            "InvalidArgumentException", "Message: Day out of range" },
        { "a name taken", "item.txt", [](MainWindow& w) { w.NameTextField().setText("other.txt"); },
            "IOException", "Message: An item named \"other.txt\" already exists." },
        // A pipe takes no extension mark: the rename and the date before it are put back.
        { "a write refused midway", "pipe",
            [](MainWindow& w) { w.ExtensionCheckBox().setValue(false); }, "IOException",
            "Message: Nothing was changed: the extension visibility could not be written (" },
    };
    temp.file("item.txt", "x");
    temp.file("other.txt", "other");
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0644), 0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        show(test.row);
        // Typed before the case's edit, so the name-taken case overwrites it with other.txt.
        // typedName is read afterwards and holds whichever text stayed.
        window().NameTextField().setText("typed");
        window().ModificationDateTextField().setText("01/02/2003");
        test.edit(window());
        const std::string typedName = window().NameTextField().Text();
        const std::string typedDate = window().CreationDateTextField().Text();
        const std::vector<std::string> listed = rows();
        // Snapshot taken before Apply. The entries must match afterwards, so the pipe case's
        // rename to "typed" must have been put back.
        const std::vector<std::string> entries = files_test::entriesOf(temp.path());
        messages.clear();

        apply();

        EXPECT_TRUE(reportedMessage().starts_with(test.message)) << messages.front();
        EXPECT_NE(messages.front().find("Type: " + std::string(test.type)), std::string::npos);
        EXPECT_EQ(files_test::entriesOf(temp.path()), entries);
        // Not listed anew: the row stays selected and the fields keep what was typed.
        EXPECT_EQ(rows(), listed);
        EXPECT_TRUE(window().MainListBox().Selected(rowOf(test.row)));
        EXPECT_EQ(window().NameTextField().Text(), typedName);
        EXPECT_EQ(window().CreationDateTextField().Text(), typedDate);
        EXPECT_EQ(window().ModificationDateTextField().Text(), "01/02/2003");
        EXPECT_TRUE(window().ApplyPushButton().Enabled());
    }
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
    // Each case changes the folder after the item was shown and before Apply. The removed case
    // leaves nothing behind, so its left is empty.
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
        // Needed between rounds: the renamed case leaves moved.txt, and the replaced case leaves
        // an item.txt with other contents.
        emptyTemp();
        temp.file("item.txt", "old");
        temp.file("other.txt");
        show("item.txt");
        const std::vector<std::string> listed = rows();
        test.elsewhere();
        // Taken after the outside change, so only a write by Apply could move these values. The 0
        // is never compared, because the check below runs only when something was left.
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

TEST_F(MainWindowApplyTest, AFolderSwappedForALinkSinceItWasListedIsReportedAndNotWritten)
{
    const std::string listed = temp.folder("listed");
    temp.file("listed/item.txt", "shown");
    temp.folder("other");
    const std::string other = temp.file("other/item.txt", "other");
    // The window lists the subfolder itself, not the temporary folder, so the listed path is the
    // one that gets swapped.
    window().processFolder(platform::FolderItem(listed));
    selectRow("item.txt");
    window().NameTextField().setText("typed.txt");
    setDates("01/02/2003", "04:05:06", "01/02/2003", "04:05:06");
    window().VisibleCheckBox().setValue(false);
    window().WritableCheckBox().setValue(false);
    // Afterwards the listed folder, with the shown item, sits at moved, and the listed path no
    // longer leads to it. other holds an item of the same name.
    files_test::swapForLink(listed, temp / "moved", temp / "other");
    const std::string shown = temp / "moved/item.txt";
    // Change times of both items and both folders: Apply must write neither to the item shown nor
    // to the same-named item under other.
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
