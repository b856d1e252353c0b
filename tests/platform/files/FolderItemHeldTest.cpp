// Items held open: what is written through them lands in the folder that was opened, whatever its
// path leads to by then, and an entry is moved only while it is still the item that was reached.
#include "FileTestHelpers.h"
#include "TempFolder.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FolderItem.h"
#include "platform/files/FolderItemChanges.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace platform;
using files_test::attributeOf;
using files_test::changeTime;
using files_test::contentsOf;
using files_test::entriesOf;

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string trashed(const std::string& name)
{
    return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/" + name;
}

} // namespace

TEST(FolderItemHeldTest, WritesAfterItsFolderWasSwappedForALinkLandInTheFolderHeld)
{
    const TempFolder temp;
    temp.folder("listed");
    temp.file("listed/item", "listed");
    temp.folder("other");
    const std::string other = temp.file("other/item", "other");
    const FolderItem folder = FolderItem(temp / "listed").held();
    FolderItem item = *folder.Child("item", true);
    files_test::swapForLink(temp / "listed", temp / "held", temp / "other");
    const std::int64_t otherChanged = changeTime(other);
    const std::int64_t otherFolderChanged = changeTime(temp / "other");

    FolderItemChanges changes;
    changes.setModificationDate(item, { 1'000'000'000, 0 });
    changes.setCreationDate(item, { 900'000'000, 0 });
    changes.setPermissions(item, Permissions(0600));
    changes.setExtensionVisible(item, false);
    changes.setVisible(item, false);
    changes.setName(item, "renamed");

    const std::string held = temp / "held/renamed";
    EXPECT_EQ(entriesOf(temp / "held"), (Names { ".hidden", "renamed" }));
    EXPECT_EQ(contentsOf(temp / "held/.hidden"), "renamed\n");
    struct stat status { };
    ASSERT_EQ(stat(held.c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1'000'000'000);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(attributeOf(held, "user.creation_time"), "900000000");
    EXPECT_TRUE(attributeOf(held, "user.extension_hidden"));
    // The folder held is listed, and its children are reached, in the same place.
    EXPECT_EQ(FolderItem(folder).Count(), 2);
    EXPECT_TRUE(folder.Child("renamed", true)->Exists());
    EXPECT_FALSE(folder.isAtItsPath());

    item.Remove();
    EXPECT_EQ(entriesOf(temp / "held"), Names { ".hidden" });
    EXPECT_EQ(contentsOf(trashed("renamed")), "listed");

    EXPECT_EQ(entriesOf(temp / "other"), Names { "item" });
    EXPECT_EQ(changeTime(other), otherChanged);
    EXPECT_EQ(changeTime(temp / "other"), otherFolderChanged);
    EXPECT_EQ(contentsOf(other), "other");
}

TEST(FolderItemHeldTest, AnEntryReplacedSinceItWasReachedIsNeitherRenamedNorRemoved)
{
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> replace;
    };
    const Case cases[] = {
        { "by another file",
            [](const TempFolder& temp) {
                temp.file("new", "new");
                fs::rename(temp / "new", temp / "folder/item");
            } },
        { "by a link to a file elsewhere",
            [](const TempFolder& temp) {
                fs::remove(temp / "folder/item");
                temp.symlink("folder/item", temp / "elsewhere");
            } },
    };
    const std::vector<std::pair<const char*, std::function<void(FolderItem&)>>> moves = {
        { "renamed", [](FolderItem& item) { item.setName("renamed"); } },
        { "moved to the trash", [](FolderItem& item) { item.Remove(); } },
    };
    for (const Case& test : cases) {
        for (const auto& [failed, move] : moves) {
            SCOPED_TRACE(std::string(test.what) + ", " + failed);
            const TempFolder temp;
            temp.folder("folder");
            temp.file("folder/item", "reached");
            temp.file("elsewhere", "elsewhere");
            FolderItem item = *FolderItem(temp / "folder").held().Child("item", true);
            test.replace(temp);
            const Names entries = entriesOf(temp / "folder");

            try {
                move(item);
                ADD_FAILURE() << "no IOException";
            } catch (const IOException& error) {
                EXPECT_EQ(error.Message,
                    "\"" + (temp / "folder/item") + "\" cannot be " + failed
                        + ": another item has taken its place.");
                EXPECT_EQ(error.ErrorNumber, ESTALE);
            }

            EXPECT_EQ(entriesOf(temp / "folder"), entries);
            EXPECT_FALSE(files_test::exists(trashed("item")));
            EXPECT_EQ(contentsOf(temp / "elsewhere"), "elsewhere");
        }
    }
}
