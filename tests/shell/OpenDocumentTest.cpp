/*
 * Tests what opening a document does to the main window. A nil or missing item leaves the listing,
 * selection and messages as they were. A file lists its folder, selects its own row and focuses
 * the list. A folder lists its own items. The selected row is the one whose name matches exactly,
 * and a match that ignores letter case is used only when none does. The open helper hands the path
 * to the app and then runs pending events, so the checks see the finished listing.
 */
#include "EditorFixture.h"

#include <QApplication>

#include <optional>
#include <string>
#include <vector>

namespace {

class OpenDocumentTest : public EditorFixture {
protected:
    void open(const std::optional<std::string>& path)
    {
        // An absent path stays absent, so the nil case reaches OpenDocument as a nil item rather
        // than as an empty path.
        app.OpenDocument(path ? std::optional<platform::FolderItem>(*path) : std::nullopt);
        // Runs the events that the open queued, so the expectations see the listing and selection
        // it caused.
        QApplication::processEvents();
    }

    // Gives the first-column value of each selected row, top to bottom.
    std::vector<std::string> selectedRows() const
    {
        std::vector<std::string> selected;
        auto& list = window().MainListBox();
        for (std::int64_t row = 0; row < list.RowCount(); ++row) {
            if (list.Selected(row))
                selected.push_back(list.CellValueAt(row, 0));
        }
        return selected;
    }
};

TEST_F(OpenDocumentTest, NilOrMissingItemChangesNothing)
{
    temp.file("a");
    temp.file("b");
    listTemp();
    selectRow("b");
    const auto listed = rows();

    // Both a nil item and a name that does not exist must leave the folder, rows and single
    // selection "b" untouched, and post no message.
    open(std::nullopt);
    open(temp / "gone");

    EXPECT_EQ(window().folder()->NativePath(), temp.path());
    EXPECT_EQ(rows(), listed);
    EXPECT_EQ(selectedRows(), std::vector<std::string> { "b" });
    EXPECT_TRUE(messages.empty());
}

TEST_F(OpenDocumentTest, FileListsItsFolderSelectsItsRowAndFocusesTheList)
{
    temp.folder("sub");
    temp.file("sub/one");
    temp.file("sub/two");
    open(temp / "sub/two");
    EXPECT_EQ(window().folder()->NativePath(), temp / "sub");
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(selectedRows(), std::vector<std::string> { "two" });
    EXPECT_TRUE(window().MainListBox().hasFocus());
}

TEST_F(OpenDocumentTest, FolderListsItsOwnItems)
{
    temp.folder("sub");
    temp.file("sub/one");
    open(temp / "sub");
    EXPECT_EQ(window().folder()->NativePath(), temp / "sub");
    EXPECT_EQ(rows(), std::vector<std::string> { "one" });
    EXPECT_TRUE(selectedRows().empty());
}

TEST_F(OpenDocumentTest, FileIsSelectedAtItsPlaceInTheOrder)
{
    temp.folder("sub");
    for (const char* name : { "file-10", "file-2", "File-3", "file-1" })
        temp.file(std::string("sub/") + name);
    open(temp / "sub/file-10");
    // Digit runs are compared by value and letter case does not split the names, so file-10 comes
    // after File-3 and file-1 comes first.
    EXPECT_EQ(rows(), (std::vector<std::string> { "file-1", "file-2", "File-3", "file-10" }));
    EXPECT_EQ(selectedRows(), std::vector<std::string> { "file-10" });
}

TEST_F(OpenDocumentTest, TheExactNameIsSelectedBeforeOneThatDiffersInLetterCase)
{
    // Whatever the order of the listing, the row of the opened item is the one selected.
    temp.folder("docs");
    temp.file("docs/Read Me");
    temp.file("docs/read me");
    temp.file("docs/READ ME");
    temp.file("docs/other");
    // Each variant differs from the others only in letter case, yet opening it must select only
    // its own row.
    for (const char* name : { "Read Me", "read me", "READ ME" }) {
        SCOPED_TRACE(name);
        open(temp / ("docs/" + std::string(name)));
        EXPECT_EQ(selectedRows(), std::vector<std::string> { name });
    }
}

TEST_F(OpenDocumentTest, LetterCaseIsIgnoredOnlyWhenNoRowMatchesExactly)
{
    // A folder's own name is looked for among its items.
    temp.folder("Photos");
    temp.file("Photos/other");
    temp.file("Photos/PHOTOS");
    // No item is named exactly "Photos" yet, so the row that matches ignoring case, "PHOTOS", is
    // selected.
    open(temp / "Photos");
    EXPECT_EQ(selectedRows(), std::vector<std::string> { "PHOTOS" });

    temp.file("Photos/Photos");
    // Now that an exact "Photos" exists, it wins over "PHOTOS".
    open(temp / "Photos");
    EXPECT_EQ(selectedRows(), std::vector<std::string> { "Photos" });
}

} // namespace
