/*
 * Tests TextInputStream and TextOutputStream on real files in a temporary folder. readLines opens
 * a stream with an optional byte limit and calls ReadLine until EndOfFile; writeLines creates a
 * stream, writes each line, flushes and closes; errorNumberOf gives the ErrorNumber of a thrown
 * IOException. Input tests cover line endings, byte-order marks, binary and huge contents, limits
 * and the kinds of file that may be opened. Output tests check that the target changes only at
 * Close, through a temporary file beside it, keeping its mode, owner, group and link, and that any
 * failure leaves it as it was.
 */
#include "FileTestHelpers.h"
#include "OrdinaryAccount.h"
#include "TempFolder.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/TextInputStream.h"
#include "platform/files/TextOutputStream.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

using namespace platform;
using files_test::contentsOf;
using files_test::entriesOf;
using files_test::Immutable;

namespace {

using Lines = std::vector<std::string>;

// The largest uint64 value stands for a byte limit that never stops a read.
constexpr std::uint64_t noLimit = std::numeric_limits<std::uint64_t>::max();

Lines readLines(const std::string& path, std::uint64_t byteLimit = noLimit)
{
    const auto stream = TextInputStream::Open(FolderItem(path), byteLimit);
    Lines lines;
    // EndOfFile is checked before each read, so an empty file gives no lines and a last line
    // without an ending is still returned.
    while (!stream->EndOfFile())
        lines.push_back(stream->ReadLine());
    stream->Close();
    return lines;
}

void writeLines(const std::string& path, const Lines& lines)
{
    const auto stream = TextOutputStream::Create(FolderItem(path));
    for (const std::string& line : lines)
        stream->WriteLine(line);
    stream->Flush();
    stream->Close();
}

std::int64_t errorNumberOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const IOException& error) {
        return error.ErrorNumber;
    }
    // No errno value is 0, so 0 means the operation raised nothing; exceptions of other types pass
    // through.
    return 0;
}

} // namespace

TEST(TextInputStreamTest, LinesEndWithAnyOfTheThreeEndings)
{
    TempFolder temp;
    // "\r\n" is one ending while each lone "\r" or "\n" is one: "\n\r\n\r" splits as "\n", "\r\n",
    // "\r", giving three empty lines, and a final ending adds no empty line. NUL and 0xff bytes
    // stay in the line.
    const struct {
        std::string contents;
        Lines lines;
    } cases[] = {
        { "", {} },
        { "one", { "one" } },
        { "one\n", { "one" } },
        { "a\nb\r\nc\rd", { "a", "b", "c", "d" } },
        { "\n\r\n\r", { "", "", "" } },
        { "\r\r\n\n", { "", "", "" } },
        { "end\r", { "end" } },
        // An ending split over two reads of the file is still one ending.
        { std::string(65535, 'a') + "\r\nb", { std::string(65535, 'a'), "b" } },
        { std::string(65535, 'a') + "\r\rb", { std::string(65535, 'a'), "", "b" } },
        { std::string("nul\0inside\xff\n", 12), { std::string("nul\0inside\xff", 11) } },
        // A byte-order mark is skipped at the start of the file only.
        { "\xEF\xBB\xBFone\n", { "one" } },
        { "\xEF\xBB\xBF", {} },
        { "\xEF\xBB\xBF\xEF\xBB\xBF\n", { "\xEF\xBB\xBF" } },
        { "one\n\xEF\xBB\xBFtwo", { "one", "\xEF\xBB\xBFtwo" } },
        { "\xEF\xBBone", { "\xEF\xBBone" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(readLines(temp.file("text", c.contents)), c.lines) << c.contents;
}

TEST(TextInputStreamTest, ABinaryFileReadsWithoutLoss)
{
    TempFolder temp;
    std::string bytes;
    // 64 rounds of every byte value make 16384 bytes. Removing every "\r" and "\n" from the
    // expected bytes leaves exactly what the joined lines should hold if no other byte is lost.
    for (int round = 0; round < 64; ++round)
        for (int byte = 0; byte < 256; ++byte)
            bytes += static_cast<char>(byte);
    std::string joined;
    for (const std::string& line : readLines(temp.file("binary", bytes)))
        joined += line;
    std::string expected = bytes;
    std::erase_if(expected, [](char c) { return c == '\n' || c == '\r'; });
    EXPECT_EQ(joined, expected);
}

TEST(TextInputStreamTest, HugeFilesReadInFull)
{
    TempFolder temp;
    // 48 << 20 is 50331648 bytes in a single line with no ending.
    const std::string oneLine(48 << 20, 'x');
    const Lines single = readLines(temp.file("one line", oneLine));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].size(), oneLine.size());

    std::string many;
    for (int i = 0; i < 1'000'000; ++i)
        many += "line " + std::to_string(i) + "\r\n";
    const Lines lines = readLines(temp.file("many lines", many));
    ASSERT_EQ(lines.size(), 1'000'000u);
    EXPECT_EQ(lines.back(), "line 999999");
}

TEST(TextInputStreamTest, ReadsNoFurtherThanItsLimit)
{
    TempFolder temp;
    const std::string path = temp.file("text", "one\ntwo\nthree\n");
    // A limit of 6 stops after "one\ntw", so the second line is cut to "tw"; 14 is the whole file,
    // 4 + 4 + 6 bytes.
    EXPECT_EQ(readLines(path, 6), (Lines { "one", "tw" }));
    EXPECT_EQ(readLines(path, 0), Lines {});
    EXPECT_EQ(readLines(path, 14), (Lines { "one", "two", "three" }));
}

TEST(TextInputStreamTest, OnlyARegularFileIsOpenedAndALinkIsFollowed)
{
    TempFolder temp;
    temp.folder("folder");
    // Opening a pipe without a writer would wait for one: it must be refused without blocking.
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0600), 0);
    temp.symlink("link to pipe", "pipe");
    temp.symlink("link to text", temp.file("text", "through\n"));
    const struct {
        const char* name;
        int error;
    } refusals[] = { { "missing", ENOENT }, { "folder", EISDIR }, { "pipe", EINVAL },
        { "link to pipe", EINVAL }, { "/dev/null", EINVAL } };
    for (const auto& refusal : refusals) {
        // A name starting with '/' is used as an absolute path; the others are inside the
        // temporary folder.
        const std::string path = refusal.name[0] == '/' ? refusal.name : temp / refusal.name;
        EXPECT_EQ(
            errorNumberOf([&] { TextInputStream::Open(FolderItem(path), noLimit); }), refusal.error)
            << refusal.name;
    }
    EXPECT_EQ(readLines(temp / "link to text"), Lines { "through" });
}

TEST(TextInputStreamTest, AClosedStreamIsAtItsEndAndReadsNothing)
{
    TempFolder temp;
    const auto stream = TextInputStream::Open(FolderItem(temp.file("text", "one\ntwo\n")), noLimit);
    EXPECT_EQ(stream->ReadLine(), "one");
    stream->Close();
    EXPECT_TRUE(stream->EndOfFile());
    // Reading after Close raises EBADF, though EndOfFile already reports the end.
    EXPECT_EQ(errorNumberOf([&] { stream->ReadLine(); }), EBADF);
}

TEST(TextOutputStreamTest, WritesEachLineWithANewLineAndReplacesTheOldContents)
{
    TempFolder temp;
    // The old contents are longer than the new ones, so any leftover tail would show; the 0640
    // mode set here is checked after the rewrite.
    const std::string path = temp.file("prefs", "old contents that are longer than the new ones\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    writeLines(path, { "KEY = value", "", "caf\xe9" });
    EXPECT_EQ(contentsOf(path), "KEY = value\n\ncaf\xe9\n");
    struct stat status { };
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u); // the old file's mode is kept
    // Only the target remains in the folder, so no temporary file is left behind.
    EXPECT_EQ(entriesOf(temp.path()), Lines { "prefs" });
    EXPECT_EQ(readLines(path), (Lines { "KEY = value", "", "caf\xe9" }));
}

TEST(TextOutputStreamTest, ANewFileGetsTheUsualModeAndManyLinesArriveWhole)
{
    TempFolder temp;
    // With umask 022 a new file is expected at 0644, that is 0666 with 022 taken away; the old
    // mask is restored once writing is done.
    const mode_t old = umask(022);
    Lines lines;
    for (int i = 0; i < 100'000; ++i)
        lines.push_back("line " + std::to_string(i));
    writeLines(temp / "new", lines);
    umask(old);
    struct stat status { };
    ASSERT_EQ(stat((temp / "new").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    EXPECT_EQ(readLines(temp / "new"), lines);
}

TEST(TextOutputStreamTest, NothingReachesTheTargetBeforeClose)
{
    TempFolder temp;
    const std::string path = temp.file("prefs", "old\n");
    {
        // Flush alone leaves the target as it was; the new line is held in a second file in the
        // same folder.
        const auto stream = TextOutputStream::Create(FolderItem(path));
        stream->WriteLine("new");
        stream->Flush();
        EXPECT_EQ(contentsOf(path), "old\n");
        EXPECT_EQ(entriesOf(temp.path()).size(), 2u); // the target and the temporary file
    }
    // Dropped without Close: the target is untouched and the temporary file gone.
    EXPECT_EQ(contentsOf(path), "old\n");
    EXPECT_EQ(entriesOf(temp.path()), Lines { "prefs" });
}

TEST(TextOutputStreamTest, AFailedWriteRaisesAndLeavesTheTargetAndNoTemporaryFile)
{
    TempFolder temp;
    // The test is skipped where items cannot be made immutable.
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(temp.path());
    const std::string folder = temp.folder("folder");
    const std::string target = temp.file("folder/prefs", "old\n");

    {
        // A locked folder takes no temporary file.
        const Immutable lock(folder);
        // The write fails with EPERM when the temporary file cannot be created.
        EXPECT_EQ(errorNumberOf([&] { writeLines(target, { "new" }); }), EPERM);
    }
    {
        // A locked target cannot be replaced: the rename fails at Close.
        const Immutable lock(target);
        const auto stream = TextOutputStream::Create(FolderItem(target));
        stream->WriteLine("new");
        EXPECT_EQ(errorNumberOf([&] { stream->Close(); }), EPERM);
        EXPECT_EQ(entriesOf(folder), Lines { "prefs" });
        // After a failed Close the stream is closed, so later writes raise EBADF.
        EXPECT_EQ(errorNumberOf([&] { stream->WriteLine("more"); }), EBADF);
    }
    EXPECT_EQ(contentsOf(target), "old\n");
    EXPECT_EQ(entriesOf(folder), Lines { "prefs" });

    // A folder in the target's place is never replaced.
    temp.folder("folder/taken");
    temp.file("folder/taken/inside", "kept");
    // EISDIR is raised, and the folder and the file inside it are left as they were.
    EXPECT_EQ(errorNumberOf([&] { writeLines(folder + "/taken", { "new" }); }), EISDIR);
    EXPECT_EQ(contentsOf(folder + "/taken/inside"), "kept");
    EXPECT_EQ(entriesOf(folder), (Lines { "prefs", "taken" }));
}

// A file that root rewrites for another account stays theirs; one whose owner this account may not
// give a new copy is not replaced.
TEST(TextOutputStreamTest, AReplacedFileKeepsItsOwnerGroupAndModeOrStaysAsItWas)
{
    // The test needs to hand a file to another account, so it is skipped when that cannot be done.
    SKIP_UNLESS_ITEMS_CAN_BE_GIVEN_AWAY();
    TempFolder temp;
    const std::string path = temp.file("prefs", "old\n");
    files_test::giveToOtherAccount(path);
    // A change of owner clears the set-group-ID bit: the mode must come after it.
    ASSERT_EQ(chmod(path.c_str(), 02750), 0);
    const auto expectOwnedAsBefore = [&] {
        struct stat status { };
        ASSERT_EQ(lstat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, files_test::otherAccount);
        EXPECT_EQ(status.st_gid, files_test::otherGroup);
        EXPECT_EQ(status.st_mode & 07777, 02750u);
    };

    // The first rewrite keeps the other account's owner and group and the 02750 mode, set-group-ID
    // bit included.
    writeLines(path, { "new" });
    EXPECT_EQ(contentsOf(path), "new\n");
    expectOwnedAsBefore();

    // The error is kept in an optional so it can be checked after the account guard and the stream
    // are gone.
    std::optional<IOException> refused;
    {
        const OrdinaryAccount account;
        const auto stream = TextOutputStream::Create(FolderItem(path));
        stream->WriteLine("newer");
        try {
            stream->Close();
        } catch (const IOException& error) {
            refused = error;
        }
    }
    // While OrdinaryAccount was in scope, Close had to be refused with EPERM, leaving the
    // contents, ownership and mode as they were and no temporary file.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->ErrorNumber, EPERM);
    EXPECT_EQ(refused->Message,
        "\"" + path
            + "\" cannot be rewritten: this account may not give a new copy its owner and "
              "group ("
            + std::strerror(EPERM) + ").");
    EXPECT_EQ(contentsOf(path), "new\n");
    expectOwnedAsBefore();
    EXPECT_EQ(entriesOf(temp.path()), Lines { "prefs" });
}

TEST(TextOutputStreamTest, ATargetThatIsALinkIsWrittenThroughAndStaysALink)
{
    // Settings files are often links into a folder of the user's own: the link must survive.
    TempFolder temp;
    // The real file is written before the link to it exists; writing through the link must change
    // that file, keep "settings" a symbolic link, and leave nothing else in dotfiles.
    const std::string real = temp.folder("dotfiles") + "/settings";
    writeLines(real, { "old" });
    temp.symlink("settings", real);
    writeLines(temp / "settings", { "new" });
    struct stat status { };
    ASSERT_EQ(lstat((temp / "settings").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(contentsOf(real), "new\n");
    EXPECT_EQ(entriesOf(temp / "dotfiles"), Lines { "settings" });
}
