/*
 * Checks how FolderItem reads a folder and its entries: listing through Count and ChildAt,
 * ordering by the user's collation locale, following symbolic links through Child, and reading
 * length, dates, visibility, locks, permissions and extension visibility. The walk helper makes
 * the same calls a caller makes, reading Count again before each index, so the listing cases can
 * show that one walk is served from a single listing and that the next walk reads the folder
 * again. Every case builds its entries in a fresh TempFolder. Locale variables and the account are
 * set through local objects held for the length of a case.
 */
#include "EnvironmentVariable.h"
#include "FileTestHelpers.h"
#include "NamedCase.h"
#include "OrdinaryAccount.h"
#include "TempFolder.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FolderItem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

using namespace platform;
using files_test::Immutable;

namespace {

// The walk a caller makes: the count read again before every index.
std::vector<std::string> walk(FolderItem& folder)
{
    std::vector<std::string> names;
    // Count() - 1 is worked out again on every pass. For an empty folder it is -1, and since i is
    // a signed std::int64_t the body never runs.
    for (std::int64_t i = 0; i <= folder.Count() - 1; ++i)
        names.push_back(folder.ChildAt(i, false).Name());
    return names;
}

// Takes its argument by value and sorts the copy in std::string byte order. A listing can then be
// compared with entriesOf without depending on FolderItem's own order, and the caller's vector
// keeps the order it was listed in.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// ASSERT_EQ inside a void helper returns only from this function on failure, not from the calling
// test. Flags 0 let setxattr create the attribute or replace an existing value.
void setAttribute(const std::string& path, const std::string& name, const std::string& value)
{
    ASSERT_EQ(setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0);
}

// 5 March 2021, 09:07:03 UTC.
constexpr std::time_t march2021 = 1614935223;

} // namespace

// The six entries are a plain file, two dot-names, a folder, a link whose target is missing and a
// name that is not UTF-8. Each must come back exactly once, with none dropped for being hidden,
// broken or undecodable.
TEST(FolderItemListingTest, ListsEveryEntryOnceHiddenOnesAndAliasesIncluded)
{
    TempFolder temp;
    temp.file("b.txt");
    temp.file(".hidden");
    temp.file(".profile");
    temp.folder("sub");
    temp.symlink("dangling", temp / "nowhere");
    temp.file("caf\xe9"); // not valid UTF-8

    FolderItem folder(temp.path());
    const auto names = walk(folder);
    // Sorting both sides compares the set of names byte for byte, whatever order the listing used.
    EXPECT_EQ(sorted(names), files_test::entriesOf(temp.path()));
    EXPECT_EQ(names.size(), 6u);
    // The bytes of a name survive the listing and lead back to the item.
    const auto latin = std::find(names.begin(), names.end(), std::string("caf\xe9"));
    ASSERT_NE(latin, names.end());
    // The distance from begin() is the index the listing gave that name, so ChildAt on that index
    // must lead back to the same file.
    const auto index = latin - names.begin();
    EXPECT_EQ(folder.ChildAt(index, false).NativePath(), temp / "caf\xe9");
    EXPECT_TRUE(folder.ChildAt(index, true).Exists());
}

// With nothing listed, index 0 is already past the end, so it raises instead of returning an item.
TEST(FolderItemListingTest, EmptyFolderCountsNothing)
{
    TempFolder temp;
    FolderItem folder(temp.path());
    EXPECT_EQ(folder.Count(), 0);
    EXPECT_THROW(folder.ChildAt(0, false), OutOfBoundsException);
}

// The folder is changed after index 0 has been read. Because the walk still reads Count each pass,
// a listing made again per call would show "c" and stop before "b"; the expected names show the
// first listing is kept for the whole walk.
TEST(FolderItemListingTest, AWalkServesOneListingAndTheNextWalkSeesTheChanges)
{
    TempFolder temp;
    temp.file("a");
    temp.file("b");
    FolderItem folder(temp.path());

    std::vector<std::string> names;
    for (std::int64_t i = 0; i <= folder.Count() - 1; ++i) {
        names.push_back(folder.ChildAt(i, false).Name());
        if (i == 0) {
            temp.file("c"); // added during the walk: not in this listing
            ASSERT_EQ(unlink((temp / "b").c_str()), 0);
        }
    }
    // "b" is still named although it was unlinked during the walk, and "c" is absent.
    EXPECT_EQ(sorted(names), (std::vector<std::string> { "a", "b" }));
    // A new walk lists afresh: "a" and "c".
    EXPECT_EQ(sorted(walk(folder)), (std::vector<std::string> { "a", "c" }));
    // Count without a walk in between reads again.
    temp.file("d");
    // Three entries: "a", "c" and "d".
    EXPECT_EQ(folder.Count(), 3);
}

namespace {

// Names as an English reader expects them listed: dot-names first, numbers by value, letter case
// ignored with capitals first between equals, an accent after the bare letter, and a name that is
// not UTF-8 where its bad byte (read as U+FFFD) falls.
const std::vector<std::string> englishOrder
    = { ".profile", "9", "10", "A1", "a9", "a10", "\xc3\xa4rm", "B", "b", "Cafe", "cafe",
          "caf\xc3\xa9", "cafz", "caf\xe9", "File-1", "file-2", "file-10", "zebra" };
// Swedish sorts ä as a letter of its own, after z.
const std::vector<std::string> swedishOrder
    = { ".profile", "9", "10", "A1", "a9", "a10", "B", "b", "Cafe", "cafe", "caf\xc3\xa9", "cafz",
          "caf\xe9", "File-1", "file-2", "file-10", "zebra", "\xc3\xa4rm" };

// all, collate and lang are the values given to LC_ALL, LC_COLLATE and LANG. expected points at
// one of the two shared orders above, so the cases reuse those vectors instead of each holding a
// copy.
struct OrderCase : NamedCase {
    std::string all, collate, lang;
    const std::vector<std::string>* expected;
};

class ListingOrderTest : public ::testing::TestWithParam<OrderCase> { };

} // namespace

// The three locale variables are set before the folder is listed, so the order FolderItem picks
// must come from them.
TEST_P(ListingOrderTest, FollowsTheUsersCollationLocale)
{
    const OrderCase& order = GetParam();
    const EnvironmentVariable all("LC_ALL", order.all);
    const EnvironmentVariable collate("LC_COLLATE", order.collate);
    const EnvironmentVariable lang("LANG", order.lang);
    // The files are created in sorted (byte) order, so a listing that kept creation order or plain
    // byte order would not match the expected order.
    TempFolder temp;
    // Made in byte order, which is neither the expected order nor its reverse.
    for (const std::string& name : sorted(*order.expected))
        temp.file(name);

    FolderItem folder(temp.path());
    EXPECT_EQ(walk(folder), *order.expected);
    // Read again, by the same item and by another: the same order.
    EXPECT_EQ(walk(folder), *order.expected);
    // A second FolderItem on the same path must give the same order, so the order comes from the
    // names and locale and not from anything one item keeps.
    FolderItem again(temp.path());
    EXPECT_EQ(walk(again), *order.expected);
}

// The cases check which variable wins. CollateBeforeLang gives Swedish because LC_COLLATE outranks
// LANG. AllBeforeCollate gives English because LC_ALL outranks LC_COLLATE. CLocale gives the
// English order even with LANG set to Swedish.
INSTANTIATE_TEST_SUITE_P(Locales, ListingOrderTest,
    ::testing::Values(OrderCase { "English", "", "", "en_US.UTF-8", &englishOrder },
        OrderCase { "Swedish", "", "", "sv_SE.UTF-8", &swedishOrder },
        OrderCase { "CollateBeforeLang", "", "sv_SE.UTF-8", "en_US.UTF-8", &swedishOrder },
        OrderCase { "AllBeforeCollate", "en_US.UTF-8", "sv_SE.UTF-8", "", &englishOrder },
        // The C locale still ignores case and reads numbers.
        OrderCase { "CLocale", "C", "", "sv_SE.UTF-8", &englishOrder },
        OrderCase { "NothingSet", "", "", "", &englishOrder }),
    CaseName());

// Both names share a long prefix whose collation key is far longer than its bytes. The expected
// order, "a" before "B", shows that the comparison still reaches the final letter and applies the
// case-insensitive rule there.
TEST(FolderItemListingTest, NamesWithLongCollationKeysStillCompareToTheirLastLetter)
{
    // U+FDFA stands for a whole Arabic phrase: its key is many times longer than the name.
    std::string phrase;
    // Twenty copies of the three-byte character give a 60-byte prefix.
    for (int i = 0; i < 20; ++i)
        phrase += "\xef\xb7\xba";
    TempFolder temp;
    temp.file(phrase + "B");
    temp.file(phrase + "a");
    FolderItem folder(temp.path());
    EXPECT_EQ(walk(folder), (std::vector<std::string> { phrase + "a", phrase + "B" }));
}

// Count has already read the listing when the entry is unlinked. ChildAt then returns an item that
// keeps the listed name but reports it missing, instead of raising.
TEST(FolderItemListingTest, AnEntryGoneSinceTheListingComesBackAsAMissingItem)
{
    TempFolder temp;
    temp.file("gone");
    FolderItem folder(temp.path());
    ASSERT_EQ(folder.Count(), 1);
    ASSERT_EQ(unlink((temp / "gone").c_str()), 0);
    const FolderItem item = folder.ChildAt(0, false);
    EXPECT_EQ(item.Name(), "gone");
    EXPECT_FALSE(item.Exists());
    EXPECT_FALSE(folder.ChildAt(0, true).Exists());
}

TEST(FolderItemListingTest, IndexOutsideTheListingRaisesOutOfBounds)
{
    TempFolder temp;
    temp.file("only");
    FolderItem folder(temp.path());
    ASSERT_EQ(folder.Count(), 1);
    // With a single entry, the valid indexes are 0 only: -1, 1 (equal to Count) and 2^40 must all
    // raise. The shift is done on std::int64_t so that 1 << 40 does not overflow int.
    for (const std::int64_t index : { std::int64_t(-1), std::int64_t(1), std::int64_t(1) << 40 })
        EXPECT_THROW(folder.ChildAt(index, false), OutOfBoundsException) << index;
}

// A regular file gives ENOTDIR and an absent path gives ENOENT. The exception keeps the errno
// value and includes the system's text for it.
TEST(FolderItemListingTest, AFolderThatCannotBeReadRaisesWithTheSystemsCodeAndText)
{
    TempFolder temp;
    const struct {
        std::string path;
        int code;
    } cases[] = { { temp.file("plain"), ENOTDIR }, { temp / "missing", ENOENT } };
    for (const auto& c : cases) {
        FolderItem folder(c.path);
        try {
            folder.Count();
            ADD_FAILURE() << c.path << " was listed";
        } catch (const IOException& error) {
            EXPECT_EQ(error.ErrorNumber, c.code);
            EXPECT_NE(error.Message.find(std::strerror(c.code)), std::string::npos)
                << error.Message;
        }
        // A fresh item that has never been counted raises from ChildAt too, so ChildAt lists the
        // folder itself when no listing exists yet.
        EXPECT_THROW(FolderItem(c.path).ChildAt(0, false), IOException);
    }
}

// With resolution, each link, including a link to a link and a relative target, ends at the real
// file, and the item takes that file's path, name and five-byte length.
TEST(FolderItemAliasTest, ChildWithResolutionFollowsTheChainToItsTarget)
{
    TempFolder temp;
    const std::string file = temp.file("target.txt", "12345");
    const std::string folder = temp.folder("target folder");
    temp.symlink("to file", file);
    temp.symlink("to folder", folder);
    // Resolution must take two hops here: "chain" leads to "to file", which leads to target.txt.
    temp.symlink("chain", temp / "to file"); // a link to a link
    // The relative target is read against the link's own folder, not the working folder.
    temp.symlink("relative", "target.txt");
    const FolderItem parent(temp.path());

    for (const char* name : { "to file", "chain", "relative" }) {
        const auto item = parent.Child(name, true);
        ASSERT_TRUE(item) << name;
        EXPECT_TRUE(item->Exists()) << name;
        EXPECT_EQ(item->NativePath(), file) << name;
        EXPECT_EQ(item->Name(), "target.txt") << name;
        EXPECT_EQ(item->Length(), 5u) << name;
    }
    const auto folderItem = parent.Child("to folder", true);
    ASSERT_TRUE(folderItem);
    EXPECT_TRUE(folderItem->IsFolder());
    EXPECT_EQ(folderItem->NativePath(), folder);

    // Without resolution the link is the item.
    const auto link = parent.Child("to file", false);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->NativePath(), temp / "to file");
    EXPECT_EQ(link->Name(), "to file");
    // A plain entry keeps its path either way.
    EXPECT_EQ(parent.Child("target.txt", true)->NativePath(), file);
}

// A link with no target and two links that point at each other both resolve to an item that does
// not exist and is not a folder. The links themselves still exist when they are not followed.
TEST(FolderItemAliasTest, AnAliasThatLeadsNowhereResolvesToAMissingItem)
{
    TempFolder temp;
    temp.symlink("dangling", temp / "nowhere");
    temp.symlink("loop a", temp / "loop b");
    temp.symlink("loop b", temp / "loop a");
    FolderItem parent(temp.path());

    for (const char* name : { "dangling", "loop a" }) {
        const auto resolved = parent.Child(name, true);
        ASSERT_TRUE(resolved) << name;
        EXPECT_FALSE(resolved->Exists()) << name;
        EXPECT_FALSE(resolved->IsFolder()) << name;
        // The link itself is there.
        EXPECT_TRUE(parent.Child(name, false)->Exists()) << name;
    }
    // All three entries in the folder are such links, so each exists unresolved and is missing
    // once resolved.
    for (std::int64_t i = 0; i <= parent.Count() - 1; ++i) {
        EXPECT_TRUE(parent.ChildAt(i, false).Exists());
        EXPECT_FALSE(parent.ChildAt(i, true).Exists());
    }
}

// Each name here is empty, is "." or "..", contains a slash or contains a NUL byte. The string
// constructor with length 3 keeps the embedded NUL. A null result is returned whether or not links
// are followed.
TEST(FolderItemChildTest, NamesThatCannotNameAChildGiveNil)
{
    TempFolder temp;
    temp.folder("a");
    const FolderItem parent(temp.path());
    for (const std::string& name : { std::string(), std::string("."), std::string(".."),
             std::string("a/b"), std::string("/"), std::string("a\0b", 3) }) {
        EXPECT_FALSE(parent.Child(name, true)) << name;
        EXPECT_FALSE(parent.Child(name, false)) << name;
    }
    // A valid name that is simply absent still gives an item, pointing where the child would be.
    const auto missing = parent.Child("not here", true);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->Exists());
    EXPECT_EQ(missing->NativePath(), temp / "not here");
}

// The root is named "/" and has no parent. Its children and the parent of "/tmp" are built without
// doubling the slash.
TEST(FolderItemChildTest, NameAndParentFollowThePath)
{
    TempFolder temp;
    const FolderItem root("/");
    EXPECT_EQ(root.Name(), "/");
    EXPECT_FALSE(root.Parent());
    EXPECT_TRUE(root.IsFolder());
    EXPECT_EQ(root.Child("tmp", false)->NativePath(), "/tmp");
    EXPECT_EQ(FolderItem("/tmp").Parent()->NativePath(), "/");

    // "sub" is never created, so its name and parent come from the path text alone, with the
    // trailing slash dropped.
    const FolderItem item(temp.path() + "/sub/");
    EXPECT_EQ(item.Name(), "sub");
    EXPECT_EQ(item.Parent()->NativePath(), temp.path());
    EXPECT_TRUE(item.Parent()->Exists());
}

// Length is the byte size of a file and 0 for a folder. A missing item raises instead of reporting
// 0.
TEST(FolderItemAttributesTest, LengthIsTheFileSizeAndZeroForAFolder)
{
    TempFolder temp;
    EXPECT_EQ(FolderItem(temp.file("big", std::string(1234567, 'x'))).Length(), 1234567u);
    EXPECT_EQ(FolderItem(temp.file("empty")).Length(), 0u);
    EXPECT_EQ(FolderItem(temp.folder("folder")).Length(), 0u);
    EXPECT_THROW(FolderItem(temp / "missing").Length(), IOException);
}

// The third argument of temp.file sets the time that must come back unchanged in secondsSinceEpoch
// and in the broken-down fields.
TEST(FolderItemAttributesTest, ModificationDateIsTheFilesModificationTime)
{
    TempFolder temp;
    const FolderItem item(temp.file("dated", "", march2021));
    const DateTime modified = item.ModificationDateTime();
    EXPECT_EQ(modified.secondsSinceEpoch(), march2021);
    // The tests run in UTC.
    EXPECT_EQ(modified.Year(), 2021);
    EXPECT_EQ(modified.Month(), 3);
    EXPECT_EQ(modified.Day(), 5);
    EXPECT_EQ(modified.Hour(), 9);
    EXPECT_EQ(modified.Minute(), 7);
    EXPECT_EQ(modified.Second(), 3);
}

// user.creation_time holds decimal seconds and takes precedence over the birth time, negative
// values included. A value that does not parse fully as a number is ignored, and the birth time is
// used.
TEST(FolderItemAttributesTest, CreationDateIsTheStoredOneElseTheBirthTime)
{
    TempFolder temp;
    // before is read ahead of creating the file. One second of slack on each side allows for
    // whole-second clocks.
    const std::time_t before = std::time(nullptr);
    const std::string path = temp.file("born", "", march2021);
    const FolderItem item(path);

    // No stored date: the birth time, which is now, not the older modification time.
    const std::int64_t born = item.CreationDateTime().secondsSinceEpoch();
    EXPECT_GE(born, before - 1);
    EXPECT_LE(born, std::time(nullptr) + 1);

    setAttribute(path, "user.creation_time", "1000000000");
    EXPECT_EQ(item.CreationDateTime().secondsSinceEpoch(), 1000000000);
    setAttribute(path, "user.creation_time", "-86400");
    EXPECT_EQ(item.CreationDateTime().secondsSinceEpoch(), -86400);
    // A value that is not a number of seconds is passed over.
    setAttribute(path, "user.creation_time", "12abc");
    EXPECT_EQ(item.CreationDateTime().secondsSinceEpoch(), born);
}

// In ".hidden", each line is one name and must match the whole entry name byte for byte: "list"
// and "listed t" are prefixes and stay visible. A leading dot hides a name with no list entry,
// ".hidden" included, and the root stays visible.
TEST(FolderItemAttributesTest, VisibleIsFalseForDotNamesAndNamesListedInDotHidden)
{
    TempFolder temp;
    temp.file(".hidden", "listed\nsecond\xff\n\nlisted too");
    const FolderItem folder(temp.path());
    const struct {
        std::string name;
        bool visible;
    } cases[] = { { "listed", false }, { "second\xff", false }, { "listed too", false },
        { "list", true }, { "listed t", true }, { ".dot", false }, { "plain", true } };
    for (const auto& c : cases) {
        temp.file(c.name);
        EXPECT_EQ(folder.Child(c.name, false)->Visible(), c.visible) << c.name;
    }
    EXPECT_FALSE(folder.Child(".hidden", false)->Visible());
    EXPECT_TRUE(FolderItem("/").Visible());
}

// Locked reads the immutable attribute that Immutable sets for the length of its scope, for files
// and folders alike.
TEST(FolderItemAttributesTest, LockedReadsTheImmutableAttribute)
{
    TempFolder temp;
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    const FolderItem file(temp.file("file"));
    const FolderItem folder(temp.folder("folder"));
    EXPECT_FALSE(file.Locked());
    EXPECT_FALSE(folder.Locked());
    {
        const Immutable lockedFile(file.NativePath());
        const Immutable lockedFolder(folder.NativePath());
        EXPECT_TRUE(file.Locked());
        EXPECT_TRUE(folder.Locked());
    }
    EXPECT_FALSE(file.Locked());
}

// Each path is chmodded to 0 after its attributes are written. The birth time is read first, while
// it can still be read.
TEST(FolderItemAttributesTest, WhatTheOwnerMayNotReadShowsItsFallbackAndNoError)
{
    // The extended attributes of an item its owner made unreadable, and a list of hidden names
    // the account may not read, are closed to an ordinary account.
    TempFolder temp;
    const std::string paths[] = { temp.file("file", "", march2021), temp.folder("folder") };
    temp.file(".hidden", "file\nfolder\n");
    temp.file(".dot");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::int64_t born = FolderItem(path).CreationDateTime().secondsSinceEpoch();
        setAttribute(path, "user.creation_time", "1000000000");
        setAttribute(path, "user.extension_hidden", "");
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
        // The list is closed to the account again on each pass.
        ASSERT_EQ(chmod((temp / ".hidden").c_str(), 0), 0);
        const OrdinaryAccount account;
        const FolderItem item(path);

        // Every read that cannot be done falls back instead of raising: the birth time, a shown
        // extension, unlocked, and visible even though ".hidden" lists the name. The dot rule
        // still hides ".dot" because it needs no file read.
        EXPECT_EQ(item.CreationDateTime().secondsSinceEpoch(), born);
        EXPECT_TRUE(item.ExtensionVisible());
        EXPECT_FALSE(item.Locked());
        EXPECT_TRUE(item.Visible());
        EXPECT_FALSE(FolderItem(temp / ".dot").Visible());
        EXPECT_EQ(item.PermissionsMode(), 0u);
    }
}

// PermissionsMode returns all twelve mode bits, so the setuid bit in 04751 survives.
// ExtensionVisible is true until the attribute exists, whatever its value, here empty.
TEST(FolderItemAttributesTest, PermissionsAndExtensionVisibleReadTheItem)
{
    TempFolder temp;
    const std::string path = temp.file("file.txt");
    ASSERT_EQ(chmod(path.c_str(), 04751), 0);
    const FolderItem item(path);
    EXPECT_EQ(item.PermissionsMode(), 04751u);
    EXPECT_TRUE(item.ExtensionVisible());
    setAttribute(path, "user.extension_hidden", "");
    EXPECT_FALSE(item.ExtensionVisible());
}
