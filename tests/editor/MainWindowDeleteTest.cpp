/*
 * Tests the main window's Delete button from the press to what ends up on disk and in the trash
 * under the test's own XDG_DATA_HOME. pressDelete installs a seam on modal shows for one push. It
 * records the sheet's question, its two captions and whether it is modal on the main window, then
 * hands the sheet to an Answer. showItem has to come first, so that a row is selected and Delete
 * is enabled. The cases check which answers remove anything, what the trash holds for files,
 * folders and links, and that changes made while the sheet waited are refused with one message and
 * nothing moved.
 */
#include "EditorFixture.h"
#include "FileTestHelpers.h"
#include "OrdinaryAccount.h"

#include "editor/QuestionWindow.h"

#include <QApplication>
#include <QTest>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using files_test::contentsOf;
using platform::Window;

// The test program's own trash, under its temporary XDG_DATA_HOME.
std::string trash(const std::string& part)
{
    // Paths follow the freedesktop trash layout: the moved item goes under files/ and its record
    // goes under info/ with a .trashinfo suffix.
    return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/" + part;
}

bool inTrash(const std::string& name)
{
    // Either half is enough to count, so a move that left only the item or only its record still
    // shows up as trashed.
    return fs::exists(trash("files/" + name)) || fs::exists(trash("info/" + name + ".trashinfo"));
}

// Every entry below `root`, links not followed, with what it holds: anything that moves in, out
// or within changes it.
std::map<std::string, std::string> treeOf(const std::string& root)
{
    std::map<std::string, std::string> tree;
    // recursive_directory_iterator does not descend through links to folders by default, so a
    // swapped-in link adds only its target text, not the tree behind it. Keys are relative to
    // root, so two snapshots of the same root compare entry by entry.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // is_symlink is tested first because is_regular_file follows the link and would report
        // what it leads to.
        tree[fs::relative(entry.path(), root)] = entry.is_symlink()
            ? "link to " + fs::read_symlink(entry.path()).string()
            : (entry.is_regular_file() ? contentsOf(entry.path()) : "folder");
    }
    return tree;
}

using Answer = std::function<void(QuestionWindow&)>;

Answer pressKey(Qt::Key key)
{
    // The key goes to the sheet's own widget, so the sheet's default and cancel handling decides
    // what the key means.
    return [key](QuestionWindow& sheet) { QTest::keyClick(sheet.widget(), key); };
}

// Gives the default button another caption, then presses Return.
Answer returnWithCaption(const std::string& caption)
{
    // SecondPushButton is the default button ("Yes (Delete)" in the texts test). Changing only its
    // caption shows that the answer is judged by the pressed button's caption: "Yes" alone keeps
    // the item, while "yES (dELETE)" removes it.
    return [caption](QuestionWindow& sheet) {
        sheet.SecondPushButton().setCaption(caption);
        QTest::keyClick(sheet.widget(), Qt::Key_Return);
    };
}

class MainWindowDeleteTest : public EditorFixture {
protected:
    // Presses "Delete the file"; the confirmation sheet is answered by `answer` once it shows.
    void pressDelete(const Answer& answer)
    {
        // The override is scoped to this call, so a sheet shown after pressDelete returns is not
        // answered by it. The tests read question, captions and onMainWindow right after the call,
        // so they rely on the sheet being shown during Push.
        platform::SeamOverride<void(Window&)> onShow(Window::modalShown(), [&](Window& shown) {
            // A reference dynamic_cast throws std::bad_cast if some other kind of window shows
            // modally.
            auto& sheet = dynamic_cast<QuestionWindow&>(shown);
            question = sheet.QuestionLabel().Text();
            captions = { sheet.FirstPushButton().Caption(), sheet.SecondPushButton().Caption() };
            // All three must hold: window-modal, parented to the main window's widget, and the
            // active modal widget at the moment it shows.
            onMainWindow = sheet.widget()->windowModality() == Qt::WindowModal
                && sheet.widget()->parentWidget() == window().widget()
                && QApplication::activeModalWidget() == sheet.widget();
            // The answer runs last, so the recorded captions are the ones shown, before
            // returnWithCaption changes the second one.
            answer(sheet);
        });
        window().DeleteBevelButton().Push();
    }

    // Lists the folder and selects the named row, which shows its item.
    void showItem(const std::string& folder, const std::string& name)
    {
        // processFolder lists the folder and selectRow displays the row's item. The assertion
        // checks that a shown item enables Delete before any test presses it.
        window().processFolder(platform::FolderItem(folder));
        selectRow(name);
        ASSERT_TRUE(window().DeleteBevelButton().Enabled());
    }

    // Set by the seam each time a sheet shows; they keep the last sheet's values until the next
    // one.
    std::string question;
    std::vector<std::string> captions;
    bool onMainWindow = false;
};

TEST_F(MainWindowDeleteTest, AsksOnTheMainWindowWithTheDeleteTexts)
{
    temp.file("a.txt");
    showItem(temp.path(), "a.txt");
    // Escape cancels, so this test checks only the texts and where the sheet stood.
    pressDelete(pressKey(Qt::Key_Escape));
    EXPECT_EQ(question, "Warning, do you confirm you want to deleted this file?");
    EXPECT_EQ(captions, (std::vector<std::string> { "No (Cancel)", "Yes (Delete)" }));
    EXPECT_TRUE(onMainWindow);
}

TEST_F(MainWindowDeleteTest, OnlyTheYesAnswerInAnyCaseRemoves)
{
    struct Case {
        const char* what;
        Answer answer;
        bool removed;
    };
    const std::vector<Case> cases = {
        { "Escape", pressKey(Qt::Key_Escape), false },
        { "No clicked",
            [](QuestionWindow& sheet) {
                QTest::mouseClick(sheet.FirstPushButton().widget(), Qt::LeftButton);
            },
            false },
        { "closed without a button", [](QuestionWindow& sheet) { sheet.requestClose(false); },
            false },
        { "another answer", returnWithCaption("Yes"), false },
        { "Return", pressKey(Qt::Key_Return), true },
        { "Yes in other letter case", returnWithCaption("yES (dELETE)"), true },
    };
    // A fresh name per case ("item1" to "item6") keeps inTrash from finding an item that an
    // earlier case put in the trash, for example "item5" after the Return case.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "item" + std::to_string(++n);
        const std::string path = temp.file(name, "data");
        showItem(temp.path(), name);
        pressDelete(c.answer);
        // exists and inTrash together show a move rather than a plain deletion, or an item left in
        // place.
        EXPECT_EQ(fs::exists(path), !c.removed);
        EXPECT_EQ(inTrash(name), c.removed);
    }
    // Declining is silent: no case, whatever the answer, produces a message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowDeleteTest, ConfirmedFileGoesToTheTrashAndItsRowLeavesTheList)
{
    const std::string path = temp.file("report.txt", "kept in the trash");
    temp.file("other.txt");
    showItem(temp.path(), "report.txt");

    pressDelete(pressKey(Qt::Key_Return));

    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(contentsOf(trash("files/report.txt")), "kept in the trash");
    // The info record has the trash section header, the original absolute path and a deletion
    // date; the date's value is not checked.
    const std::string info = contentsOf(trash("info/report.txt.trashinfo"));
    EXPECT_NE(info.find("[Trash Info]"), std::string::npos) << info;
    EXPECT_NE(info.find("Path=" + path), std::string::npos) << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos) << info;

    // The row goes with the item; with no row selected, the fields are empty and disabled.
    EXPECT_EQ(rows(), std::vector<std::string> { "other.txt" });
    EXPECT_FALSE(window().MainListBox().Selected(0));
    EXPECT_EQ(window().NameTextField().Text(), "");
    EXPECT_FALSE(window().NameTextField().Enabled());
    EXPECT_FALSE(window().DeleteBevelButton().Enabled());
    // Only the selected item moves; its neighbour stays in the folder.
    EXPECT_TRUE(fs::exists(temp / "other.txt"));
}

TEST_F(MainWindowDeleteTest, ConfirmedFolderGoesToTheTrashWhole)
{
    temp.folder("album");
    temp.file("album/one.txt", "first");
    temp.folder("album/deeper");
    temp.file("album/deeper/two.txt", "second");
    showItem(temp.path(), "album");

    pressDelete(pressKey(Qt::Key_Return));

    EXPECT_TRUE(messages.empty());
    // The folder moves as one item: its contents keep their relative paths under files/album, and
    // there is one info record for the folder.
    EXPECT_FALSE(fs::exists(temp / "album"));
    EXPECT_EQ(contentsOf(trash("files/album/one.txt")), "first");
    EXPECT_EQ(contentsOf(trash("files/album/deeper/two.txt")), "second");
    EXPECT_TRUE(fs::exists(trash("info/album.trashinfo")));
}

TEST_F(MainWindowDeleteTest, LinkRowRemovesTheLinkAndKeepsWhatItLeadsTo)
{
    temp.folder("elsewhere");
    const std::string target = temp.file("elsewhere/target.txt", "pointed at");
    temp.folder("listed");
    const std::string link = temp.symlink("listed/shortcut", target);
    showItem(temp / "listed", "shortcut");
    ASSERT_EQ(window().NameTextField().Text(), "shortcut");

    pressDelete(pressKey(Qt::Key_Return));

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(contentsOf(target), "pointed at");
    EXPECT_FALSE(fs::is_symlink(link));
    // The trash holds the link itself, still leading to the absolute target it was made with. The
    // listed folder held only the link, so the list ends empty.
    EXPECT_EQ(fs::read_symlink(trash("files/shortcut")), target);
    EXPECT_EQ(rows(), std::vector<std::string> {});
}

TEST_F(MainWindowDeleteTest, ALinkLeadingNowhereGoesToTheTrash)
{
    temp.symlink("dangling", temp / "missing");
    temp.file("other.txt");
    showItem(temp.path(), "dangling");

    pressDelete(pressKey(Qt::Key_Return));

    // The streamed text is evaluated only when the expectation fails, that is when messages is not
    // empty, so front() always has an element there.
    EXPECT_TRUE(messages.empty()) << messages.front();
    // fs::exists follows links and is false for a dangling link whether or not it stayed, so it
    // could not show that the link was moved.
    EXPECT_FALSE(files_test::exists(temp / "dangling"));
    EXPECT_EQ(fs::read_symlink(trash("files/dangling")), temp / "missing");
    EXPECT_EQ(rows(), std::vector<std::string> { "other.txt" });
}

// Delete moves only the item shown, reached through the folder that was listed.

TEST_F(MainWindowDeleteTest, WhatChangedWhileTheSheetWaitedIsRefusedAndNothingMoves)
{
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> change;
        // When empty, the expected message is built from the listed folder's path, as in the
        // shared text below.
        std::string message; // empty: the listed folder's path no longer leads to it
    };
    const std::vector<Case> cases = {
        { "the listed folder swapped for a link to another",
            [](const TempFolder& tree) {
                files_test::swapForLink(
                    tree / "top/listed", tree / "top/moved", tree / "top/other");
            },
            "" },
        { "a folder above it swapped for a link",
            [](const TempFolder& tree) {
                files_test::swapForLink(tree / "top", tree / "moved", tree / "decoy");
            },
            "" },
        { "the listed folder moved away",
            [](const TempFolder& tree) { fs::rename(tree / "top/listed", tree / "top/moved"); },
            "" },
        { "the item replaced",
            [](const TempFolder& tree) {
                tree.file("top/listed/new", "new");
                fs::rename(tree / "top/listed/new", tree / "top/listed/item.txt");
            },
            "\"item.txt\" is no longer the item that was shown: another item has taken its "
            "place." },
        { "the item removed",
            [](const TempFolder& tree) { fs::remove(tree / "top/listed/item.txt"); },
            "\"item.txt\" no longer exists." },
    };
    // Each case gets its own TempFolder, so one case's change does not carry into the next.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Beside the item shown, items of the same name that a link could lead to.
        const TempFolder tree;
        // top/other and decoy/listed each hold a different "item.txt". A deletion that went
        // through a swapped link would take one of them, and the treeOf comparison would show it.
        for (const char* folder : { "top", "top/listed", "top/other", "decoy", "decoy/listed" })
            tree.folder(folder);
        tree.file("top/listed/item.txt", "shown");
        tree.file("top/other/item.txt", "other");
        tree.file("decoy/listed/item.txt", "decoy");
        // Run as root, the folders are another account's, who may swap them at any moment.
        if (geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(tree.path()))
                files_test::giveToOtherAccount(entry.path());
        }
        showItem(tree / "top/listed", "item.txt");
        std::map<std::string, std::string> changed;
        // messages builds up across cases in the fixture; clearing it lets each case require
        // exactly one report.
        messages.clear();

        // The change runs while the sheet is up, after the item was shown and before Return
        // confirms. The snapshot is taken after the change, so the comparison checks that the
        // deletion itself moved nothing.
        pressDelete([&](QuestionWindow& sheet) {
            test.change(tree);
            changed = treeOf(tree.path());
            QTest::keyClick(sheet.widget(), Qt::Key_Return);
        });

        // For the three folder cases the message quotes the listed folder's path, for example
        // "<tree>/top/listed" no longer leads to the folder that was listed.
        const std::string message = test.message.empty()
            ? "\"" + (tree / "top/listed") + "\" no longer leads to the folder that was listed."
            : test.message;
        ASSERT_EQ(messages.size(), 1u);
        // The leading and trailing newlines make the message match a whole line of the report, not
        // part of a longer one.
        EXPECT_NE(messages.front().find("\nMessage: " + message + "\n"), std::string::npos)
            << messages.front();
        EXPECT_EQ(treeOf(tree.path()), changed);
        // No case ever trashes "item.txt", so this check holds across all cases even though they
        // share one trash.
        EXPECT_FALSE(inTrash("item.txt"));
    }
}

TEST_F(MainWindowDeleteTest, RefusedRemovalIsReportedAndKeepsTheItem)
{
    temp.folder("guarded");
    const std::string path = temp.file("guarded/keep.txt", "precious");
    showItem(temp / "guarded", "keep.txt");
    // A folder whose items this account may not remove.
    ASSERT_EQ(chmod((temp / "guarded").c_str(), 0555), 0);
    {
        // The account object is held only for the push; the checks below run after it is gone.
        const OrdinaryAccount account;
        pressDelete(pressKey(Qt::Key_Return));
    }

    ASSERT_EQ(messages.size(), 1u);
    const std::string& report = messages.front();
    // The report gives the type, errno EACCES as its number, and a message naming both the item
    // and the folder, followed by the system's text for EACCES.
    EXPECT_NE(
        report.find("Type: IOException\nNumber: " + std::to_string(EACCES) + "\nMessage: \"" + path
            + "\" cannot be moved to the trash: this account may not change the items of \""
            + (temp / "guarded") + "\" (Permission denied).\n"),
        std::string::npos)
        << report;
    EXPECT_EQ(contentsOf(path), "precious");
    EXPECT_FALSE(inTrash("keep.txt"));
    // A refused move keeps the row selected and the item displayed.
    EXPECT_TRUE(window().MainListBox().Selected(rowOf("keep.txt")));
    EXPECT_EQ(window().NameTextField().Text(), "keep.txt");
}

TEST_F(MainWindowDeleteTest, NoSelectedRowRemovesNothingAndFocusesTheList)
{
    const std::string path = temp.file("a.txt");
    listTemp();
    // As after an Apply: no row selected while the fields and the button stay enabled.
    window().displayProperties(platform::FolderItem(path));
    ASSERT_TRUE(window().DeleteBevelButton().Enabled());
    // Focus starts on the name field, so the list having focus afterwards shows that Delete moved
    // it there.
    window().NameTextField().SetFocus();

    pressDelete(pressKey(Qt::Key_Return));

    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(inTrash("a.txt"));
    EXPECT_TRUE(window().MainListBox().hasFocus());
}

TEST_F(MainWindowDeleteTest, RowNamingNoItemRaisesBeforeRemovingAnything)
{
    temp.folder("sub");
    const std::string path = temp.file("sub/a.txt");
    listTemp();
    // A row text that cannot name a child of the listed folder gives no row item.
    window().MainListBox().AddRow("sub/a.txt");
    window().MainListBox().setSelected(rowOf("sub/a.txt"), true);
    window().displayProperties(platform::FolderItem(path));

    pressDelete(pressKey(Qt::Key_Return));

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("Type: NilObjectException"), std::string::npos)
        << messages.front();
    // The NilObjectException comes before any move: the file stays in place and nothing reaches
    // the trash.
    EXPECT_TRUE(fs::exists(path));
    EXPECT_FALSE(inTrash("a.txt"));
}

} // namespace
