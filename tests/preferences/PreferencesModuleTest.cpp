/*
 * Tests how the preferences module loads eight global settings from a key = value text file and
 * saves them there, in the folder named by XDG_CONFIG_HOME. Each test sets the globals through
 * Settings, calls loadPreferences or savePreferences, and checks three things: the globals, the
 * file's exact bytes or the folder's entries, and the messages and beeps that AppHarness records.
 * Loading is covered by a table of file texts. Saving is covered for overwriting, a file named
 * after the bundle, reset deleting instead of writing, and failures from permissions, locks, a
 * full disk, non-regular files, a folder that cannot exist and an empty name. Googletest builds a
 * fresh fixture, and so a fresh AppHarness, for each test.
 */
#include "preferences/PreferencesModule.h"
#include "AppHarness.h"
#include "FileTestHelpers.h"
#include "NamedCase.h"
#include "OrdinaryAccount.h"
#include "ScopedEnvironment.h"
#include "ScratchMount.h"
#include "TempFolder.h"

#include "platform/errors/RuntimeException.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace PreferencesModule;
using files_test::contentsOf;

namespace {

// The eight settings at once, so that a case states all of them.
struct Settings {
    // The -1 and false defaults are what loadPreferences leaves when there is no file, so
    // Settings{} stands for "nothing loaded" in every expectation.
    std::int64_t left = -1;
    std::int64_t top = -1;
    std::int64_t width = -1;
    std::int64_t height = -1;
    std::int64_t preferencesLeft = -1;
    std::int64_t preferencesTop = -1;
    bool checkForUpdate = false;
    bool reset = false;

    // The brace list is positional, so it must follow the field order above; otherwise values land
    // in the wrong fields.
    static Settings current()
    {
        return { mainWindowLeft_, mainWindowTop_, mainWindowWidth_, mainWindowHeight_,
            preferencesWindowLeft_, preferencesWindowTop_, checkForUpdate_, resetPreferences_ };
    }
    // All eight globals are written, including resetPreferences_, so a test can ask
    // savePreferences to reset by setting .reset.
    void makeCurrent() const
    {
        mainWindowLeft_ = left;
        mainWindowTop_ = top;
        mainWindowWidth_ = width;
        mainWindowHeight_ = height;
        preferencesWindowLeft_ = preferencesLeft;
        preferencesWindowTop_ = preferencesTop;
        checkForUpdate_ = checkForUpdate;
        resetPreferences_ = reset;
    }
    // The defaulted comparison covers all eight fields, so EXPECT_EQ also catches a setting that
    // changed when it should not have.
    bool operator==(const Settings&) const = default;
};

// Googletest finds this overload by argument-dependent lookup, so a failed comparison prints the
// fields by name; the bools print as 1 or 0.
[[maybe_unused]] void PrintTo(const Settings& s, std::ostream* out)
{
    *out << "{left " << s.left << ", top " << s.top << ", width " << s.width << ", height "
         << s.height << ", preferences " << s.preferencesLeft << "/" << s.preferencesTop
         << ", check " << s.checkForUpdate << ", reset " << s.reset << "}";
}

class PreferencesModuleTest : public ::testing::Test {
protected:
    // The variable is read at each call, so a test that changes XDG_CONFIG_HOME also moves where
    // the helpers read and write.
    static std::string preferencesFolder() { return std::getenv("XDG_CONFIG_HOME"); }
    // The file name is the application name written on the first line of nineLines.
    static std::string preferencesFile() { return preferencesFolder() + "/Attribute Editor"; }

    static void writePreferences(const std::string& text)
    {
        std::filesystem::create_directories(preferencesFolder());
        // Binary mode writes the bytes as given, which the NUL and byte-order-mark cases need; the
        // temporary stream is flushed and closed at the end of the statement.
        std::ofstream(preferencesFile(), std::ios::binary) << text;
    }

    AppHarness harness;
};

// This is the exact text a save must produce: key order, " = " spacing and a "True" spelling. The
// reset setting is not among the nine lines.
const std::string nineLines = "APPLICATIONNAME = Attribute Editor\n"
    + ("APPLICATIONVERSION = " + versionText() + "\n")
    + "MAINWINDOWLEFT = 0\n"
      "MAINWINDOWTOP = -1\n"
      "MAINWINDOWWIDTH = 640\n"
      "MAINWINDOWHEIGHT = 480\n"
      "PREFERENCESWINDOWLEFT = -250\n"
      "PREFERENCESWINDOWTOP = 1234567890123\n"
      "CHECKFORUPDATE = True\n";
// 1234567890123 does not fit in 32 bits, so the round trip shows that the settings keep 64-bit
// values.
const Settings nineLinesSettings { 0, -1, 640, 480, -250, 1234567890123, true, false };

TEST_F(PreferencesModuleTest, FirstLaunchWithoutFileGivesTheDefaults)
{
    // With no file at all, the defaults stay and no message is shown: a first launch is not an
    // error.
    loadPreferences();
    EXPECT_EQ(Settings::current(), Settings {});
    EXPECT_TRUE(harness.messages.empty());
}

// What a preferences file sets.
struct FileCase : NamedCase {
    std::string text;
    // This is the full expected state after the load; fields a case leaves out must still be at
    // their defaults.
    Settings settings;
};

class PreferencesFileTest : public PreferencesModuleTest,
                            public ::testing::WithParamInterface<FileCase> { };

TEST_P(PreferencesFileTest, LoadsTheSettings)
{
    // Each case starts from the file text alone; the defaults come from the load itself.
    writePreferences(GetParam().text);
    loadPreferences();
    EXPECT_EQ(Settings::current(), GetParam().settings);
    EXPECT_TRUE(harness.messages.empty());
}

// In these cases, an empty value leaves a key unset, while "abc" counts as 0. 12.9 becomes 12 and
// -3.7 becomes -3. Only the word true, in any letter case, sets the check, and "1" or "yes" do
// not. When a key appears twice, its second line wins, so top is 20 and the check is false. A
// value "3 = 4" reads as 3. Comments, the name and version lines, another format and a
// RESETPREFERENCES line change nothing.
INSTANTIATE_TEST_SUITE_P(Files, PreferencesFileTest,
    ::testing::Values(FileCase { "AsWritten", nineLines, nineLinesSettings },
        FileCase { "EmptyValueIsMissing", "MAINWINDOWLEFT = \nMAINWINDOWTOP = 5\n", { .top = 5 } },
        FileCase { "NotANumberIsZero", "MAINWINDOWLEFT = abc\n", { .left = 0 } },
        FileCase { "FractionsTruncatedTowardZero",
            "MAINWINDOWWIDTH = 12.9\nMAINWINDOWHEIGHT = -3.7\n", { .width = 12, .height = -3 } },
        FileCase { "TrueInAnyCase", "CHECKFORUPDATE = tRUE\n", { .checkForUpdate = true } },
        FileCase { "OneIsNotTrue", "CHECKFORUPDATE = 1\n", {} },
        FileCase { "YesIsNotTrue", "CHECKFORUPDATE = yes\n", {} },
        FileCase { "LastOfAKeyWins",
            "MAINWINDOWTOP = 10\nCHECKFORUPDATE = True\n"
            "MAINWINDOWTOP = 20\nCHECKFORUPDATE = False\n",
            { .top = 20 } },
        FileCase { "CommentIgnored", "#MAINWINDOWLEFT = 5\n", {} },
        FileCase { "SpacesAroundTrimmed", "   PREFERENCESWINDOWTOP   =   77  \n",
            { .preferencesTop = 77 } },
        FileCase { "SeparatorInsideValue", "MAINWINDOWLEFT = 3 = 4\n", { .left = 3 } },
        FileCase { "NameAndVersionChangeNothing",
            "APPLICATIONNAME = Other\nAPPLICATIONVERSION = 1.0\n", {} },
        FileCase { "OtherFormat", "<?xml version=\"1.0\"?>\n<prefs left=\"3\"/>\n", {} },
        FileCase { "ResetIsNeverLoaded", "RESETPREFERENCES = True\n", {} },
        // As some editors write it: the first key is read all the same.
        FileCase { "ByteOrderMarkSkipped", "\xEF\xBB\xBFMAINWINDOWLEFT = 12\nMAINWINDOWTOP = 7\n",
            { .left = 12, .top = 7 } }),
    CaseName());

TEST_F(PreferencesModuleTest, SavesExactlyTheNineLinesOverAnyOldFile)
{
    // The old file has a different format, so the exact comparison shows that a save replaces it
    // rather than merging with it.
    writePreferences("some other format\n\n# with a comment\n");
    nineLinesSettings.makeCurrent();
    savePreferences();
    EXPECT_EQ(contentsOf(preferencesFile()), nineLines);
    EXPECT_TRUE(harness.messages.empty());

    // What was written reads back unchanged.
    Settings { 9, 9, 9, 9, 9, 9, false, false }.makeCurrent();
    // Every global was set to 9 or false first, so matching nineLinesSettings shows that each of
    // the eight came from the file.
    loadPreferences();
    EXPECT_EQ(Settings::current(), nineLinesSettings);
}

TEST_F(PreferencesModuleTest, FileNamedAfterTheApplication)
{
    // The ".app" suffix is dropped, so the file and its APPLICATIONNAME line are both "Tool", and
    // no "Attribute Editor" file appears.
    harness.bundleName = "Tool.app";
    Settings {}.makeCurrent();
    savePreferences();
    const std::string text = contentsOf(preferencesFolder() + "/Tool");
    EXPECT_EQ(text.substr(0, text.find('\n')), "APPLICATIONNAME = Tool");
    EXPECT_FALSE(std::filesystem::exists(preferencesFile()));
}

TEST_F(PreferencesModuleTest, ResetDeletesTheFileInsteadOfWritingIt)
{
    writePreferences(nineLines);
    // .left = 5 shows that nothing is written when reset is set: the old file is removed and the
    // folder ends up empty.
    Settings { .left = 5, .reset = true }.makeCurrent();
    savePreferences();
    EXPECT_TRUE(std::filesystem::is_empty(preferencesFolder()));
    EXPECT_TRUE(harness.messages.empty());
}

TEST_F(PreferencesModuleTest, ResetDeletesALinkInPlaceOfTheFileButNotWhatItLeadsTo)
{
    TempFolder elsewhere;
    const std::string target = elsewhere.file("kept settings", nineLines);
    std::filesystem::create_directories(preferencesFolder());
    // A symbolic link stands where the file would be; the reset must remove the link itself, and
    // the target's text must survive unchanged.
    std::filesystem::create_symlink(target, preferencesFile());
    Settings { .reset = true }.makeCurrent();
    savePreferences();
    EXPECT_TRUE(std::filesystem::is_empty(preferencesFolder()));
    EXPECT_EQ(contentsOf(target), nineLines);
}

TEST_F(PreferencesModuleTest, ResetWithoutFileWritesNothing)
{
    // There is no file to delete, and that is no error: no message, and nothing created.
    std::filesystem::create_directories(preferencesFolder());
    Settings { .reset = true }.makeCurrent();
    savePreferences();
    EXPECT_TRUE(std::filesystem::is_empty(preferencesFolder()));
    EXPECT_TRUE(harness.messages.empty());
}

// A save at quit that cannot write the file says so, and the old file stays whole with nothing
// left beside it.
class FailedSaveTest : public PreferencesModuleTest {
protected:
    // Left is set to 5, so any write would differ from nineLines. The expected entries list shows
    // that no temporary or partial file is left beside the old one.
    void expectSaveFailsAndKeepsTheOldFile(const std::vector<std::string>& entries)
    {
        Settings { .left = 5 }.makeCurrent();
        savePreferences();
        EXPECT_EQ(harness.messages,
            std::vector<std::string> { "The preferences file could not be created." });
        EXPECT_EQ(harness.beeps, 1);
        EXPECT_EQ(contentsOf(preferencesFile()), nineLines);
        EXPECT_EQ(files_test::entriesOf(preferencesFolder()), entries);
    }
};

TEST_F(FailedSaveTest, AFolderThatRefusesThisAccount)
{
    writePreferences(nineLines);
    // As one left behind by root: this account may create nothing in it.
    ASSERT_EQ(chmod(preferencesFolder().c_str(), 0555), 0);
    {
        const OrdinaryAccount account;
        expectSaveFailsAndKeepsTheOldFile({ "Attribute Editor" });
    }
    // Write permission comes back after the account's block ends, so the fixture's folder can be
    // removed.
    ASSERT_EQ(chmod(preferencesFolder().c_str(), 0700), 0);
}

TEST_F(FailedSaveTest, ALockedFolder)
{
    writePreferences(nineLines);
    // The test is skipped where the filesystem cannot mark items immutable. The lock lasts until
    // the end of the test.
    SKIP_UNLESS_ITEMS_CAN_BE_LOCKED(preferencesFolder());
    const files_test::Immutable lock(preferencesFolder());
    expectSaveFailsAndKeepsTheOldFile({ "Attribute Editor" });
}

TEST_F(FailedSaveTest, AFullDisk)
{
    TempFolder temp;
    // This is an 8 KiB tmpfs. If it cannot be mounted, for example without the privilege, the test
    // is skipped with the reason the mount gives.
    const ScratchMount disk(temp / "disk", "tmpfs", "size=8k,mode=0755");
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason();
    ScopedEnvironment environment;
    // XDG_CONFIG_HOME points at the small disk for the rest of the test, so writePreferences and
    // the save both use it.
    environment.set("XDG_CONFIG_HOME", disk.path());
    writePreferences(nineLines);
    // What the old file leaves of the disk, filled.
    std::ofstream filler(disk.path() + "/filler", std::ios::binary);
    // Each 4096-byte block is flushed, so the loop stops at the first block that no longer fits
    // rather than leaving it in the stream's buffer. The filler file stays, which is why it
    // appears among the expected entries.
    while (filler.write(std::string(4096, 'x').data(), 4096) && filler.flush()) { }
    filler.close();
    expectSaveFailsAndKeepsTheOldFile({ "Attribute Editor", "filler" });
}

TEST_F(PreferencesModuleTest, AFailedResetRaisesAndKeepsTheFile)
{
    writePreferences(nineLines);
    ASSERT_EQ(chmod(preferencesFolder().c_str(), 0555), 0);
    // A failed reset is not reported as a message like a failed write: it raises. ADD_FAILURE
    // marks the case where no exception came.
    Settings { .reset = true }.makeCurrent();
    try {
        const OrdinaryAccount account;
        savePreferences();
        ADD_FAILURE() << "reset";
    } catch (const platform::IOException& error) {
        // EACCES is the error from removing a file in a folder that this account may not write.
        EXPECT_EQ(error.ErrorNumber, EACCES);
    }
    // Permissions are restored before the file is read back and before the fixture cleans up.
    ASSERT_EQ(chmod(preferencesFolder().c_str(), 0700), 0);
    EXPECT_EQ(contentsOf(preferencesFile()), nineLines);
    EXPECT_TRUE(harness.messages.empty());
}

TEST_F(PreferencesModuleTest, GarbageLoadsAndNothingPastTheFirstMegabyteIsRead)
{
    // Random bytes with NULs and stray line endings, one good entry, then a line running past the
    // first megabyte and an entry beyond it.
    std::mt19937 random(7);
    // 512 << 10 is 524288 random bytes, from a fixed seed so every run sees the same bytes.
    // MAINWINDOWLEFT follows them, well inside the first megabyte.
    std::string text(512 << 10, '\0');
    for (char& c : text)
        c = static_cast<char>(random());
    text += "\nMAINWINDOWLEFT = 42\n";
    // 24 << 20 'x' characters put the next line far past the first megabyte, so MAINWINDOWTOP must
    // stay -1; the load must also not fail on the overlong line.
    text += std::string(24 << 20, 'x') + " = " + std::string(1000, '9') + "\n";
    text += "MAINWINDOWTOP = 7\n";
    writePreferences(text);
    loadPreferences();
    EXPECT_EQ(mainWindowLeft_, 42);
    EXPECT_EQ(mainWindowTop_, -1);
    EXPECT_TRUE(harness.messages.empty());
}

TEST_F(PreferencesModuleTest, WhatIsNoRegularFileIsNotReadAndLeavesTheDefaults)
{
    const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
        // Even root cannot read a folder as a text file.
        { "folder", [] { std::filesystem::create_directories(preferencesFile()); } },
        // A pipe without a writer would hang the launch if it were opened.
        { "pipe", [] { ASSERT_EQ(mkfifo(preferencesFile().c_str(), 0600), 0); } },
        { "link to a pipe",
            [] {
                const std::string pipe = preferencesFolder() + "/pipe";
                ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
                std::filesystem::create_symlink(pipe, preferencesFile());
            } },
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        // The folder is emptied before each kind, so the previous kind's folder, pipe or link
        // cannot remain.
        std::filesystem::remove_all(preferencesFolder());
        std::filesystem::create_directories(preferencesFolder());
        make();
        // The settings are all 5 and true, so the check after the throw shows that the load resets
        // them to defaults before it fails.
        Settings { 5, 5, 5, 5, 5, 5, true, false }.makeCurrent();

        // Each kind raises IOException rather than a message; for the pipes, the load must not
        // open them.
        EXPECT_THROW(loadPreferences(), platform::IOException);

        EXPECT_EQ(Settings::current(), Settings {});
    }
    // A pipe left there would stop whatever writes the file next.
    std::filesystem::remove_all(preferencesFolder());
}

TEST_F(PreferencesModuleTest, NoPreferencesFolder)
{
    // A folder below a regular file can never be created.
    TempFolder home;
    const std::string saved = preferencesFolder();
    // home.file("plain") creates a regular file, so "config" beneath it can never be made. The
    // third argument replaces the existing value.
    setenv("XDG_CONFIG_HOME", (home.file("plain") + "/config").c_str(), 1);
    const std::string message = "The \"Preferences\" folder does not exist.";

    loadPreferences();
    EXPECT_EQ(Settings::current(), Settings {});
    Settings { .left = 5 }.makeCurrent();
    savePreferences();
    // The old folder comes back before the checks.
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);

    // The load and the save each report the missing folder once, with a beep each.
    EXPECT_EQ(harness.messages, (std::vector<std::string> { message, message }));
    EXPECT_EQ(harness.beeps, 2);
}

TEST_F(PreferencesModuleTest, NoFileReference)
{
    // A bundle named ".app" gives the empty name, which names no file.
    harness.bundleName = ".app";
    // With an empty name, a load is silent and leaves the defaults, but the save reports that the
    // file does not exist.
    loadPreferences();
    EXPECT_EQ(Settings::current(), Settings {});
    EXPECT_TRUE(harness.messages.empty());

    savePreferences();
    EXPECT_EQ(
        harness.messages, std::vector<std::string> { "The preferences file does not exist." });
}

} // namespace
