/*
 * Tests how the main window lists a folder, shows the selected row's item, follows double-clicks,
 * the parent arrow, drops and File > Open, and places and records itself when it opens. Each test
 * lists the fixture's temporary folder, acts on the list or the window, then checks the rows, the
 * group caption and a Shown snapshot of the fields. expectFieldsDisabled and expectFieldsEnabled
 * describe the two states the fields move between. The window-place tests set the four stored
 * PreferencesModule values before Event_Open or Show, then read the geometry back straight away.
 */
#include "EditorFixture.h"

#include "preferences/PreferencesModule.h"

#include "platform/base/Dispatch.h"
#include "platform/files/Bundle.h"
#include "platform/text/DateTime.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QGroupBox>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <ctime>
#include <limits>

namespace {

using MainWindowListingTest = EditorFixture;
using Rows = std::vector<std::string>;

// Seconds since the epoch of a date and time in the tests' time zone (UTC).
std::time_t at(int year, int month, int day, int hour, int minute, int second)
{
    // For example, at(2021, 3, 5, 9, 7, 3) is the time the window then shows as 05/03/2021
    // 09:07:03.
    return platform::DateTime(year, month, day, hour, minute, second).secondsSinceEpoch();
}

// The fields as the window shows them, to compare one state with another.
struct Shown {
    std::string name, nameTag, createdDate, createdTime, modifiedDate, modifiedTime, size;
    bool folder, locked, visible, readable, writable, extension;
    bool nameEnabled, applyEnabled;
    // The defaulted comparison checks every member, so a whole display can be compared before and
    // after an action.
    bool operator==(const Shown&) const = default;
};

Shown shown(MainWindow& w)
{
    return { w.NameTextField().Text(), w.NameTextField().HelpTag(),
        w.CreationDateTextField().Text(), w.CreationTimeTextField().Text(),
        w.ModificationDateTextField().Text(), w.ModificationTimeTextField().Text(),
        w.SizeTextField().Text(), w.FolderCheckBox().Value(), w.LockedCheckBox().Value(),
        w.VisibleCheckBox().Value(), w.ReadableCheckBox().Value(), w.WritableCheckBox().Value(),
        w.ExtensionCheckBox().Value(), w.NameTextField().Enabled(), w.ApplyPushButton().Enabled() };
}

// Every field empty and disabled, every item button disabled; for a link that leads nowhere, its
// name and path shown and Delete enabled.
void expectFieldsDisabled(
    MainWindow& w, const std::string& linkName = {}, const std::string& linkPath = {})
{
    // Only the name field may hold text, and only for a dangling link; every other field must be
    // empty.
    for (platform::TextField* field :
        { &w.NameTextField(), &w.CreationDateTextField(), &w.CreationTimeTextField(),
            &w.ModificationDateTextField(), &w.ModificationTimeTextField(), &w.SizeTextField() }) {
        SCOPED_TRACE(field->Name());
        EXPECT_FALSE(field->Enabled());
        EXPECT_EQ(field->Text(), field == &w.NameTextField() ? linkName : "");
    }
    // The name field's help tag is the shown item's path, so an empty tag means nothing is shown.
    EXPECT_EQ(w.NameTextField().HelpTag(), linkPath);
    for (platform::CheckBox* box : { &w.FolderCheckBox(), &w.LockedCheckBox(), &w.VisibleCheckBox(),
             &w.ReadableCheckBox(), &w.WritableCheckBox(), &w.ExtensionCheckBox() }) {
        SCOPED_TRACE(box->Name());
        EXPECT_FALSE(box->Enabled());
        EXPECT_FALSE(box->Value());
    }
    // The buttons are of different kinds, so the list is typed explicitly; a plain braced list
    // could not deduce one element type.
    for (platform::Control* button :
        std::initializer_list<platform::Control*> { &w.ApplyPushButton(),
            &w.CreationDateTimeBevelButton(), &w.ModificationDateTimeBevelButton() }) {
        SCOPED_TRACE(button->Name());
        EXPECT_FALSE(button->Enabled());
    }
    // Delete is enabled exactly when a dangling link is shown.
    EXPECT_EQ(w.DeleteBevelButton().Enabled(), !linkName.empty());
}

// The fields of a shown item: editable ones enabled, size and Folder not.
void expectFieldsEnabled(MainWindow& w)
{
    for (platform::Control* control : std::initializer_list<platform::Control*> {
             &w.NameTextField(), &w.CreationDateTextField(), &w.CreationTimeTextField(),
             &w.ModificationDateTextField(), &w.ModificationTimeTextField(), &w.LockedCheckBox(),
             &w.VisibleCheckBox(), &w.ReadableCheckBox(), &w.WritableCheckBox(),
             &w.ExtensionCheckBox(), &w.ApplyPushButton(), &w.CreationDateTimeBevelButton(),
             &w.ModificationDateTimeBevelButton(), &w.DeleteBevelButton() }) {
        SCOPED_TRACE(control->Name());
        EXPECT_TRUE(control->Enabled());
    }
    // Size and Folder only report, so they stay disabled even while an item is shown.
    EXPECT_FALSE(w.SizeTextField().Enabled());
    EXPECT_FALSE(w.FolderCheckBox().Enabled());
}

bool anyRowSelected(MainWindow& w)
{
    auto& list = w.MainListBox();
    // Rows are checked one by one, because the list only answers whether a given row is selected.
    for (std::int64_t row = 0; row < list.RowCount(); ++row) {
        if (list.Selected(row))
            return true;
    }
    return false;
}

std::string caption(const std::string& folderName)
{
    return "Files contained in \"" + folderName + "\"";
}

// Listing

TEST_F(MainWindowListingTest, ListsEveryEntryInOrderHiddenOnesIncluded)
{
    temp.file("b.txt");
    temp.file(".dot");
    // .hidden names b.txt, yet b.txt is still listed: listing ignores hiding.
    temp.file(".hidden", "b.txt\n");
    temp.folder("sub");
    listTemp();

    // Rows sort by byte, so the dot names ('.' comes before letters) list first.
    EXPECT_EQ(rows(), (Rows { ".dot", ".hidden", "b.txt", "sub" }));
    EXPECT_EQ(window().MainGroupBox().Caption(), caption(platform::FolderItem(temp.path()).Name()));
    EXPECT_TRUE(window().MainListBox().Enabled());
    EXPECT_FALSE(anyRowSelected(window()));
    expectFieldsDisabled(window());
    EXPECT_TRUE(window().UpPopupArrow().Enabled());
}

TEST_F(MainWindowListingTest, ALongFolderNameShowsBothItsEndsBeforeTheParentArrow)
{
    // 200 x's make the caption far wider than the group. The caption keeps the full name, while
    // the drawn title is cut in the middle.
    const std::string name = "Beginning" + std::string(200, 'x') + "End";
    window().processFolder(platform::FolderItem(temp.folder(name)));
    EXPECT_EQ(window().MainGroupBox().Caption(), caption(name));
    const auto* box = static_cast<QGroupBox*>(window().MainGroupBox().widget());
    const QString title = box->title();
    const auto ellipsis = title.indexOf(QChar(0x2026));
    ASSERT_NE(ellipsis, -1) << title.toStdString();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Files contained in \"Beginning")));
    EXPECT_TRUE(title.endsWith(QStringLiteral("End\"")));
    const int titleEnd = box->x() + box->fontMetrics().horizontalAdvance(title);
    // The drawn title must end left of the arrow, so the arrow is never covered.
    EXPECT_LT(titleEnd, window().UpPopupArrow().widget()->x());
}

TEST_F(MainWindowListingTest, OneItemOrNoItem)
{
    const std::string one = temp.folder("one");
    temp.file("one/only.txt");
    window().processFolder(platform::FolderItem(one));
    EXPECT_EQ(rows(), Rows { "only.txt" });
    EXPECT_EQ(window().MainGroupBox().Caption(), caption("one"));

    window().processFolder(platform::FolderItem(temp.folder("empty")));
    EXPECT_EQ(rows(), Rows {});
    EXPECT_EQ(window().MainGroupBox().Caption(), caption("empty"));
    EXPECT_TRUE(window().MainListBox().Enabled());
    expectFieldsDisabled(window());
    EXPECT_TRUE(window().UpPopupArrow().Enabled());
}

TEST_F(MainWindowListingTest, ListingAgainReplacesRowsAndEmptiesTheFields)
{
    temp.file("a.txt");
    listTemp();
    selectRow("a.txt");
    expectFieldsEnabled(window());

    temp.file("b.txt");
    listTemp();
    EXPECT_EQ(rows(), (Rows { "a.txt", "b.txt" }));
    EXPECT_FALSE(anyRowSelected(window()));
    expectFieldsDisabled(window());
}

TEST_F(MainWindowListingTest, FolderThatCannotBeListedIsReportedAndTheProgramGoesOn)
{
    temp.file("a.txt");
    listTemp();
    const std::string file = temp.file("not-a-folder");

    // dispatch routes the exception to the program's handler, which reports it as "Unhandled
    // exception", instead of letting it reach the test.
    platform::dispatch([&] { window().processFolder(platform::FolderItem(file)); });

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Unhandled exception\nType: IOException\n")) << messages[0];
    EXPECT_NE(messages[0].find("not-a-folder"), std::string::npos) << messages[0];
    // The caption already names the file when listing fails, while the rows are emptied.
    EXPECT_EQ(window().MainGroupBox().Caption(), caption("not-a-folder"));
    EXPECT_EQ(rows(), Rows {});

    listTemp();
    // Listing works again after the failure; the file is now simply one of the rows.
    EXPECT_EQ(rows(), (Rows { "a.txt", "not-a-folder" }));
}

// Selection and display

TEST_F(MainWindowListingTest, SelectingAFileShowsItsAttributes)
{
    const std::string path = temp.file("report.txt");
    {
        const int fd = open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // ftruncate sets the size without writing any data; 1234567 shows with thousands
        // separators as "1,234,567".
        ASSERT_EQ(ftruncate(fd, 1234567), 0);
        close(fd);
    }
    // UTIME_OMIT leaves the access time alone; only the modification time is set.
    const timespec times[2] = { { 0, UTIME_OMIT }, { at(2021, 3, 5, 9, 7, 3), 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    listTemp();
    selectRow("report.txt");

    const Shown s = shown(window());
    EXPECT_EQ(s.name, "report.txt");
    EXPECT_EQ(s.nameTag, path);
    EXPECT_EQ(s.modifiedDate, "05/03/2021");
    EXPECT_EQ(s.modifiedTime, "09:07:03");
    // The creation date and time are checked only for shape: 10 characters for dd/mm/yyyy and 8
    // for hh:mm:ss.
    EXPECT_EQ(s.createdDate.size(), 10u);
    EXPECT_EQ(s.createdTime.size(), 8u);
    EXPECT_EQ(s.size, "1,234,567");
    EXPECT_FALSE(s.folder);
    EXPECT_FALSE(s.locked);
    EXPECT_TRUE(s.visible);
    EXPECT_TRUE(s.extension);
    expectFieldsEnabled(window());
}

TEST_F(MainWindowListingTest, FlagsFollowTheItem)
{
    struct Case {
        const char* name;
        mode_t mode;
        bool folder, visible, readable, writable;
    };
    temp.folder("sub");
    temp.file(".dot");
    temp.file("read-only");
    temp.file("write-only");
    temp.file("none");
    temp.file("listed-hidden");
    // .hidden names listed-hidden, which makes it not visible, just as a leading dot does for
    // .dot.
    temp.file(".hidden", "listed-hidden\n");
    const Case cases[] = {
        { "sub", 0755, true, true, true, true },
        { ".dot", 0644, false, false, true, true },
        { "read-only", 0444, false, true, true, false },
        { "write-only", 0200, false, true, false, true },
        { "none", 0000, false, true, false, false },
        { "listed-hidden", 0600, false, false, true, true },
    };
    // Modes are set before listing, so the window reads them when each row is selected.
    for (const Case& c : cases)
        ASSERT_EQ(chmod((temp / c.name).c_str(), c.mode), 0);
    listTemp();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectRow(c.name);
        const Shown s = shown(window());
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.folder, c.folder);
        EXPECT_EQ(s.visible, c.visible);
        EXPECT_EQ(s.readable, c.readable);
        EXPECT_EQ(s.writable, c.writable);
    }
}

TEST_F(MainWindowListingTest, EmptySelectionEmptiesAndDisablesTheFields)
{
    temp.file("a.txt");
    listTemp();
    selectRow("a.txt");
    expectFieldsEnabled(window());

    // Deselecting the only row empties and disables the fields but keeps the row.
    window().MainListBox().setSelected(rowOf("a.txt"), false);
    expectFieldsDisabled(window());
    EXPECT_EQ(rows(), Rows { "a.txt" });
}

TEST_F(MainWindowListingTest, RowWhoseItemCannotBeShownEmptiesTheFields)
{
    temp.file("shown.txt");
    temp.file("removed.txt");
    temp.file("renamed.txt");
    // A creation date no calendar can show, as another program may have stored.
    const std::string outOfRange = temp.file("out of range.txt");
    // 17 is the byte length of the value, passed without a terminating zero.
    ASSERT_EQ(setxattr(outOfRange.c_str(), "user.creation_time", "99999999999999999", 17, 0), 0);
    listTemp();
    // The removal and the rename happen after listing, so their rows are still in the list but no
    // longer lead to an item.
    ASSERT_EQ(unlink((temp / "removed.txt").c_str()), 0);
    ASSERT_EQ(rename((temp / "renamed.txt").c_str(), (temp / "new-name.txt").c_str()), 0);

    for (const char* row : { "removed.txt", "renamed.txt", "out of range.txt" }) {
        SCOPED_TRACE(row);
        selectRow("shown.txt");
        ASSERT_EQ(window().NameTextField().Text(), "shown.txt");
        // Cleared before each row, so any message can be tied to the row selected just after.
        messages.clear();

        selectRow(row);

        expectFieldsDisabled(window());
    }
    // Only what cannot be read is reported; what is gone simply shows nothing.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Message: " + outOfRange
                  + ": the creation date stored with it is "
                    "out of range"),
        std::string::npos)
        << messages[0];
}

TEST_F(MainWindowListingTest, RowItemLooksTheNameUpInTheListedFolder)
{
    // With nothing listed, no row has an item.
    EXPECT_FALSE(window().rowItem(0).has_value());

    temp.file("a.txt");
    temp.folder("sub");
    temp.symlink("link", "sub");
    listTemp();
    const auto link = window().rowItem(rowOf("link"));
    ASSERT_TRUE(link.has_value());
    // The link's row item is the path it leads to, temp/sub, not the link's own path.
    EXPECT_EQ(link->NativePath(), temp / "sub");
    EXPECT_EQ(window().rowItem(rowOf("a.txt"))->NativePath(), temp / "a.txt");
}

// Aliases and unusual names

TEST_F(MainWindowListingTest, LinkListsUnderItsOwnNameAndShowsItsTarget)
{
    temp.file("target.txt", "12345", at(2019, 12, 31, 23, 59, 58));
    temp.symlink("alias", "target.txt");
    listTemp();
    EXPECT_EQ(rows(), (Rows { "alias", "target.txt" }));

    // The name is the link's own, the entry this folder lists; the rest is the target's.
    selectRow("alias");
    const Shown s = shown(window());
    EXPECT_EQ(s.name, "alias");
    EXPECT_EQ(s.nameTag, temp / "alias");
    EXPECT_EQ(s.modifiedDate, "31/12/2019");
    EXPECT_EQ(s.modifiedTime, "23:59:58");
    // "5" is the byte count of the target's content "12345".
    EXPECT_EQ(s.size, "5");
}

TEST_F(MainWindowListingTest, DoubleClickOnALinkToAFolderListsTheTarget)
{
    temp.folder("real");
    temp.file("real/inside.txt");
    temp.symlink("shortcut", "real");
    listTemp();
    selectRow("shortcut");

    doubleClickRow("shortcut");

    EXPECT_EQ(rows(), Rows { "inside.txt" });
    EXPECT_EQ(window().MainGroupBox().Caption(), caption("real"));
    // The listed folder is the target's real path, and the caption names the target, not the link.
    EXPECT_EQ(window().folder()->NativePath(), temp / "real");
}

TEST_F(MainWindowListingTest, ALinkLeadingNowhereShowsOnlyItsOwnName)
{
    temp.file("shown.txt");
    temp.symlink("dangling", "missing-target");
    // loop-a and loop-b lead to each other, so neither resolves, just like the dangling link.
    temp.symlink("loop-a", "loop-b");
    temp.symlink("loop-b", "loop-a");
    listTemp();
    EXPECT_EQ(rows(), (Rows { "dangling", "loop-a", "loop-b", "shown.txt" }));

    for (const char* link : { "dangling", "loop-a" }) {
        SCOPED_TRACE(link);
        selectRow("shown.txt");
        selectRow(link);
        // A link that leads nowhere shows only its name, with its path as the help tag, and Delete
        // enabled.
        expectFieldsDisabled(window(), link, temp / link);
        doubleClickRow(link);
        // Double-clicking it lists nothing new: the same four rows stay and the fields empty.
        EXPECT_EQ(rows().size(), 4u);
        expectFieldsDisabled(window());
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowListingTest, NameThatIsNotUtf8ListsSelectsAndDisplays)
{
    // The name's bytes are not valid UTF-8; they must come back unchanged in the row, the field
    // and the help tag.
    const std::string name = "caf\xe9-\xff.txt";
    temp.file(name, "abc");
    listTemp();
    EXPECT_EQ(rows(), Rows { name });

    selectRow(name);
    EXPECT_EQ(window().NameTextField().Text(), name);
    EXPECT_EQ(window().NameTextField().HelpTag(), temp / name);
    // "3" is the length of "abc".
    EXPECT_EQ(window().SizeTextField().Text(), "3");
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowListingTest, NamedPipeListsAndShowsWithoutBlocking)
{
    // Opening a FIFO for reading blocks until a writer appears, so this test only finishes if
    // showing the item never makes such a blocking open.
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0600), 0);
    listTemp();
    EXPECT_EQ(rows(), Rows { "pipe" });

    selectRow("pipe");
    EXPECT_EQ(window().NameTextField().Text(), "pipe");
    EXPECT_FALSE(window().FolderCheckBox().Value());
    EXPECT_TRUE(window().ReadableCheckBox().Value());
    EXPECT_TRUE(messages.empty());
}

// Double-click and the arrow

TEST_F(MainWindowListingTest, DoubleClickOnAFolderRowListsIt)
{
    temp.folder("sub");
    temp.file("sub/x");
    listTemp();
    selectRow("sub");

    doubleClickRow("sub");

    EXPECT_EQ(rows(), Rows { "x" });
    EXPECT_EQ(window().MainGroupBox().Caption(), caption("sub"));
    expectFieldsDisabled(window());
}

TEST_F(MainWindowListingTest, DoubleClickOnAFileRowEmptiesTheFieldsAndKeepsTheRow)
{
    temp.file("a.txt");
    temp.folder("sub");
    listTemp();
    const Rows before = rows();
    selectRow("a.txt");
    expectFieldsEnabled(window());

    doubleClickRow("a.txt");

    expectFieldsDisabled(window());
    EXPECT_EQ(rows(), before);
    // The file's row stays selected even though the fields empty.
    EXPECT_TRUE(window().MainListBox().Selected(rowOf("a.txt")));
}

TEST_F(MainWindowListingTest, DoubleClickWithNoRowSelectedEntersNothing)
{
    temp.folder("sub");
    listTemp();
    auto& list = window().MainListBox();
    ASSERT_FALSE(anyRowSelected(window()));

    // The handler is called directly with no row selected; the listed folder must stay the same.
    list.DoubleClick(list);

    EXPECT_EQ(rows(), Rows { "sub" });
    EXPECT_EQ(window().folder()->NativePath(), temp.path());
    expectFieldsDisabled(window());
}

TEST_F(MainWindowListingTest, DoubleClickOnARowNamingNoItemIsReported)
{
    temp.folder("sub");
    temp.file("shown.txt");
    listTemp();
    selectRow("shown.txt");
    // A row text that cannot name a child of the listed folder gives no row item.
    auto& list = window().MainListBox();
    // The slash keeps this text from naming a child of the listed folder, so it has no row item.
    list.AddRow("sub/x");
    list.setSelected(rowOf("sub/x"), true);
    expectFieldsDisabled(window());

    // dispatch sends the NilObjectException to the handler's report; the listed folder does not
    // change.
    platform::dispatch([&] { list.DoubleClick(list); });

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Unhandled exception\nType: NilObjectException"))
        << messages[0];
    EXPECT_EQ(window().folder()->NativePath(), temp.path());
}

TEST_F(MainWindowListingTest, ArrowListsTheParentAndIsDisabledAtTheRoot)
{
    const std::string sub = temp.folder("sub");
    temp.file("sub/x");
    window().processFolder(platform::FolderItem(sub));
    ASSERT_TRUE(window().UpPopupArrow().Enabled());

    // From temp/sub the arrow lists temp, where sub is the only entry.
    clickArrow();
    EXPECT_EQ(rows(), Rows { "sub" });
    EXPECT_EQ(window().folder()->NativePath(), temp.path());

    window().processFolder(platform::FolderItem("/"));
    EXPECT_EQ(window().MainGroupBox().Caption(), caption("/"));
    // The root has no parent, so the arrow is disabled there.
    EXPECT_FALSE(window().UpPopupArrow().Enabled());
    const Rows top = rows();
    // Calling the handler directly still leaves the rows as they were.
    window().UpPopupArrow_MouseUp(window().UpPopupArrow(), 0, 0);
    EXPECT_EQ(rows(), top);
}

TEST_F(MainWindowListingTest, ArrowDoesNothingWhenTheListedFolderWasRemoved)
{
    const std::string sub = temp.folder("sub");
    temp.file("sub/x");
    window().processFolder(platform::FolderItem(sub));
    selectRow("x");
    const Shown before = shown(window());
    ASSERT_EQ(unlink((temp / "sub/x").c_str()), 0);
    ASSERT_EQ(rmdir(sub.c_str()), 0);

    // Once the listed folder is gone, the arrow changes nothing and reports nothing: rows,
    // caption, shown fields and the arrow's state all stay as before.
    clickArrow();

    EXPECT_EQ(rows(), Rows { "x" });
    EXPECT_EQ(window().MainGroupBox().Caption(), caption("sub"));
    EXPECT_EQ(shown(window()), before);
    EXPECT_TRUE(window().UpPopupArrow().Enabled());
    EXPECT_TRUE(messages.empty());
}

// Opening items from outside the list

TEST_F(MainWindowListingTest, DropOfTwoFilesOpensTheFirst)
{
    const std::string sub = temp.folder("sub");
    const std::string first = temp.file("sub/first.txt");
    temp.file("sub/other.txt");
    const std::string second = temp.file("second.txt");
    listTemp();

    // The two files lie in different folders. Only the first is opened: its folder is listed and
    // its row selected.
    dropFiles({ first, second });

    EXPECT_EQ(window().folder()->NativePath(), sub);
    EXPECT_EQ(rows(), (Rows { "first.txt", "other.txt" }));
    EXPECT_TRUE(window().MainListBox().Selected(rowOf("first.txt")));
    EXPECT_EQ(window().NameTextField().Text(), "first.txt");
}

TEST_F(MainWindowListingTest, FileOpenCancelledChangesNothing)
{
    temp.file("a.txt");
    listTemp();
    selectRow("a.txt");
    const Shown before = shown(window());
    int dialogs = 0;
    const platform::SeamOverride<std::optional<platform::FolderItem>(const std::string&)> dialog(
        platform::openFileDialogSeam(), [&](const std::string& filter) {
            ++dialogs;
            EXPECT_EQ(filter, "Any File");
            return std::nullopt;
        });

    const auto* handler = window().menuHandler("FileOpen");
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE((*handler)());

    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(rows(), Rows { "a.txt" });
    // A cancelled dialog leaves the rows, the fields and the selection as they were.
    EXPECT_EQ(shown(window()), before);
    EXPECT_TRUE(window().MainListBox().Selected(0));
}

TEST_F(MainWindowListingTest, FileOpenListsTheChosenFilesFolderAndSelectsIt)
{
    temp.folder("sub");
    const std::string chosen = temp.file("sub/chosen.txt");
    temp.file("sub/other.txt");
    const platform::SeamOverride<std::optional<platform::FolderItem>(const std::string&)> dialog(
        platform::openFileDialogSeam(),
        [&](const std::string&) { return platform::FolderItem(chosen); });

    EXPECT_FALSE((*window().menuHandler("FileOpen"))());

    EXPECT_EQ(window().folder()->NativePath(), temp / "sub");
    EXPECT_TRUE(window().MainListBox().Selected(rowOf("chosen.txt")));
}

// The window's own events

// The four stored values of the main window's place.
struct StoredPlace {
    // These are 64-bit, so stored values beyond int's range (4,000,000,000 and the largest int64)
    // can be tried.
    std::int64_t left, top, width, height;
};

std::string traceOf(const StoredPlace& p)
{
    return std::to_string(p.left) + " " + std::to_string(p.top) + " " + std::to_string(p.width)
        + " " + std::to_string(p.height);
}

// Puts the window at 100,120 550 x 550, stores the place, and opens the window.
void openWith(MainWindow& window, const StoredPlace& stored)
{
    // The window's place is set first, so a stored -1 shows the coordinate left where it was.
    window.setLeft(100);
    window.setTop(120);
    window.setWidth(550);
    window.setHeight(550);
    PreferencesModule::mainWindowLeft_ = stored.left;
    PreferencesModule::mainWindowTop_ = stored.top;
    PreferencesModule::mainWindowWidth_ = stored.width;
    PreferencesModule::mainWindowHeight_ = stored.height;
    window.Event_Open();
}

TEST_F(MainWindowListingTest, OpeningSetsTheTitleAndAppliesStoredValuesOfZeroOrMore)
{
    EXPECT_EQ(window().Title(), "Attribute Editor");

    struct Case {
        StoredPlace stored;
        platform::Geometry expected;
    };
    // A negative stored value leaves that coordinate as it is, and zero or more is applied, except
    // that width is fixed at 550. So 30, -200, 600, -5 gives 30, 120, 550, 550.
    const Case cases[] = {
        { { -1, -1, -1, -1 }, { 100, 120, 550, 550 } },
        { { 0, 0, -1, 640 }, { 0, 0, 550, 640 } },
        { { 30, -200, 600, -5 }, { 30, 120, 550, 550 } },
        { { -40, 45, 550, 600 }, { 100, 45, 550, 600 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(traceOf(c.stored));
        window().setTitle("other");

        openWith(window(), c.stored);

        // Read at once: the window system may still nudge a window off the screen's edge later.
        EXPECT_EQ(window().Title(), "Attribute Editor");
        EXPECT_EQ(window().Left(), c.expected.left);
        EXPECT_EQ(window().Top(), c.expected.top);
        EXPECT_EQ(window().Width(), c.expected.width);
        EXPECT_EQ(window().Height(), c.expected.height);
        // Opening records nothing: the stored values stay as they were.
        EXPECT_EQ(PreferencesModule::mainWindowLeft_, c.stored.left);
        EXPECT_EQ(PreferencesModule::mainWindowTop_, c.stored.top);
        EXPECT_EQ(PreferencesModule::mainWindowWidth_, c.stored.width);
        EXPECT_EQ(PreferencesModule::mainWindowHeight_, c.stored.height);
        QApplication::processEvents();
    }
}

TEST_F(MainWindowListingTest, ACoordinateNotStoredStaysWhereAFirstLaunchPutsTheWindow)
{
    // The window is closed first, so instance() builds a fresh one that is placed as on a first
    // launch.
    window().Close();
    // A first launch centres the window on the main screen's area for windows.
    const platform::Geometry area { 0, 30, 1600, 1170 };
    const platform::SeamOverride<std::vector<platform::ScreenArea>()> desktop(
        platform::screensSeam(), [&] {
            return std::vector<platform::ScreenArea> { { { 0, 0, 1600, 1200 }, area } };
        });
    // (1600 - 550) / 2 = 525.
    const int centredLeft = (1600 - 550) / 2;
    // The window with its menu bar is centred; its content lies below the bar.
    const auto centredTop
        = [&](int height, int bar) { return 30 + (1170 - height - bar) / 2 + bar; };
    struct Case {
        StoredPlace stored;
        int left;
        int top; // -1: centred for the height
        int height;
    };
    const Case cases[] = {
        { { -1, -1, -1, -1 }, centredLeft, -1, 550 },
        { { -1, 300, -1, -1 }, centredLeft, 300, 550 },
        { { 0, -1, -1, -1 }, 0, -1, 550 },
        // Centred as a window of the stored size.
        { { -1, -1, -1, 700 }, centredLeft, -1, 700 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(traceOf(c.stored));
        auto opened = MainWindow::instance();
        PreferencesModule::mainWindowLeft_ = c.stored.left;
        PreferencesModule::mainWindowTop_ = c.stored.top;
        PreferencesModule::mainWindowWidth_ = c.stored.width;
        PreferencesModule::mainWindowHeight_ = c.stored.height;

        opened->Event_Open();

        EXPECT_EQ(opened->Left(), c.left);
        EXPECT_EQ(opened->Top(), c.top < 0 ? centredTop(c.height, opened->contentTop()) : c.top);
        EXPECT_EQ(opened->Height(), c.height);
        opened->Close();
        QApplication::processEvents();
    }
}

TEST_F(MainWindowListingTest, StoredPlaceOffEveryScreenComesBackOntoIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    const StoredPlace cases[] = {
        { 100000, 50, -1, -1 },
        { 20, area.bottom() + 10000, -1, -1 },
        { 0, 0, -1, 32767 },
        { 4'000'000'000, 4'000'000'000, 4'000'000'000, 4'000'000'000 },
        { largest, largest, largest, largest },
    };
    for (const StoredPlace& stored : cases) {
        SCOPED_TRACE(traceOf(stored));

        openWith(window(), stored);

        const QRect placed(window().Left(), window().Top(), window().Width(), window().Height());
        EXPECT_TRUE(area.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << " x " << placed.height();
        EXPECT_EQ(window().Width(), 550);
        // A stored height is reduced to the available area's height; a height not stored stays
        // 550.
        EXPECT_EQ(window().Height(), stored.height < 0 ? 550 : area.height());
        QApplication::processEvents();
    }
    // Only as far as needed: a window off the right edge keeps its top.
    openWith(window(), { 100000, 50, -1, -1 });
    // A window stored off the right edge comes back only as far as needed: its right edge meets
    // the area's right edge and its top stays at 50.
    EXPECT_EQ(window().Left(), area.x() + area.width() - 550);
    EXPECT_EQ(window().Top(), 50);
}

TEST_F(MainWindowListingTest, MovesAndResizesAreRecordedOnlyAfterOpening)
{
    window().Close();
    PreferencesModule::mainWindowLeft_ = -1;
    PreferencesModule::mainWindowTop_ = -1;
    PreferencesModule::mainWindowWidth_ = -1;
    PreferencesModule::mainWindowHeight_ = 700;
    auto opened = MainWindow::instance();
    opened->Show();
    ASSERT_EQ(opened->Height(), 700);
    // Showing applies the stored height of 700 but records nothing; the width stays -1.
    EXPECT_EQ(PreferencesModule::mainWindowWidth_, -1);
    EXPECT_EQ(PreferencesModule::mainWindowHeight_, 700);
    QApplication::processEvents();

    opened->setLeft(120);
    opened->setTop(80);
    QApplication::processEvents();
    EXPECT_EQ(PreferencesModule::mainWindowLeft_, 120);
    EXPECT_EQ(PreferencesModule::mainWindowTop_, 80);

    for (const int height : { 610, 620 }) {
        opened->setHeight(height);
        QApplication::processEvents();
        // A resize records width and height together, with the width always 550.
        EXPECT_EQ(PreferencesModule::mainWindowWidth_, 550);
        EXPECT_EQ(PreferencesModule::mainWindowHeight_, height);
    }
    // A resize leaves the recorded left position alone.
    EXPECT_EQ(PreferencesModule::mainWindowLeft_, 120);
    opened->Close();
}

TEST_F(MainWindowListingTest, AFailedOpeningStillLetsLaterMovesBeRecorded)
{
    window().Close();
    const platform::SeamOverride<std::optional<platform::FolderItem>()> noExecutable(
        platform::executableFileSeam(), [] { return std::nullopt; });
    auto opened = MainWindow::instance();
    opened->Show();
    QApplication::processEvents();
    // Opening fails here with a single NilObjectException report, because no executable is found.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Unhandled exception\nType: NilObjectException"));

    opened->setLeft(140);
    QApplication::processEvents();
    // Moves are still recorded after the failed opening.
    EXPECT_EQ(PreferencesModule::mainWindowLeft_, 140);
    opened->Close();
}

TEST_F(MainWindowListingTest, CloseBoxStartsTheQuitAndTheWindowStaysOpen)
{
    ASSERT_FALSE(app.isQuitting());

    // Closing through the widget, as the close box does, starts the quit; the window itself stays
    // open and visible.
    window().widget()->close();

    EXPECT_TRUE(app.isQuitting());
    EXPECT_TRUE(window().isOpen());
    EXPECT_TRUE(window().Visible());
    EXPECT_FALSE(window().Event_CancelClose(true));
}

} // namespace
