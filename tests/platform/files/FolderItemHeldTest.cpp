// Items held open: what is written through them lands in the folder that was opened, whatever its
// path leads to by then, and an entry is moved only while it is still the item that was reached.
#include "EnvironmentVariable.h"
#include "FileTestHelpers.h"
#include "OrdinaryAccount.h"
#include "TempFolder.h"

#include "platform/base/Seam.h"
#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"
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

// The two moves of an entry, with what their refusal says could not be done to it.
struct Move {
    const char* failed;
    std::function<void(FolderItem&)> move;
};
const Move moves[] = {
    { "renamed", [](FolderItem& item) { item.setName("renamed"); } },
    { "moved to the trash", [](FolderItem& item) { item.Remove(); } },
};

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

// Another program puts its own item in the entry's place between the look at the entry and the
// move, so that item is moved instead. It must go back; where it cannot, it is neither lost nor
// left unexplained.
TEST(FolderItemHeldTest, AnItemMovedInsteadOfTheEntryGoesBackOrTheRefusalSaysWhereItLies)
{
    struct Case {
        const char* what;
        // Done once the item moved instead was looked at where it was moved.
        std::function<void(const TempFolder&)> then;
        // Why it could not go back; null when it did.
        const char* why;
        // The contents under the old name afterwards; null for no entry.
        const char* leftThere;
    };
    const Case cases[] = {
        { "nothing more", [](const TempFolder&) {}, nullptr, "other" },
        { "the old name taken again",
            [](const TempFolder& temp) { temp.file("folder/item", "third"); }, "File exists",
            "third" },
        // The refusal for want of a permission that root has: run without it, as any account.
        { "the folder made unwritable",
            [](const TempFolder& temp) { chmod((temp / "folder").c_str(), 0555); },
            "Permission denied", nullptr },
    };
    for (const Case& test : cases) {
        for (const Move& move : moves) {
            SCOPED_TRACE(std::string(test.what) + ", " + move.failed);
            const TempFolder temp;
            const EnvironmentVariable dataHome("XDG_DATA_HOME", temp / "data");
            temp.folder("folder");
            temp.file("folder/item", "reached");
            FolderItem item = *FolderItem(temp / "folder").held().Child("item", true);
            const bool renamed = move.failed == std::string("renamed");
            const std::string movedTo = renamed ? temp / "folder/renamed" : trashed("item");
            const std::string info = temp / "data/Trash/info/item.trashinfo";
            int looks = 0;
            const SeamOverride<void(const std::string&)> race(
                files::identityLooked(), [&](const std::string&) {
                    if (++looks == 1) {
                        temp.file("new", "other");
                        fs::rename(temp / "new", temp / "folder/item");
                    } else {
                        test.then(temp);
                    }
                });

            try {
                const OrdinaryAccount ordinary;
                move.move(item);
                ADD_FAILURE() << "no IOException";
            } catch (const IOException& error) {
                std::string message = "\"" + (temp / "folder/item") + "\" cannot be " + move.failed
                    + ": another item has taken its place.";
                if (test.why)
                    message += " That item was moved to \"" + movedTo
                        + "\" and could not be put back (" + test.why + ").";
                EXPECT_EQ(error.Message, message);
                EXPECT_EQ(error.ErrorNumber, ESTALE);
            }

            EXPECT_EQ(looks, 2);
            if (test.leftThere) {
                EXPECT_EQ(contentsOf(temp / "folder/item"), test.leftThere);
            } else {
                EXPECT_FALSE(files_test::exists(temp / "folder/item"));
            }
            if (test.why) {
                // Not put back, it stays where it was moved: in the trash, with the info file that
                // leads back to its place.
                EXPECT_EQ(contentsOf(movedTo), "other");
                if (!renamed) {
                    EXPECT_NE(contentsOf(info).find("\nPath=" + (temp / "folder/item") + "\n"),
                        std::string::npos);
                }
            } else {
                EXPECT_FALSE(files_test::exists(movedTo));
                EXPECT_FALSE(files_test::exists(info));
            }
        }
    }
}
