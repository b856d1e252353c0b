/*
 * Checks that readRegularFileIfAny gives nullopt wherever readRegularFile raises IOException with
 * ENOENT: a missing file, a missing folder on the way, or a dangling link that is followed. When
 * the link is not followed, it is refused with ELOOP instead.
 */
#include "TempFolder.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

using namespace platform;
using ::testing::Field;
using ::testing::Throws;

TEST(RegularFileTest, AFileThatIsNotThereReadsAsNilWithoutRaising)
{
    TempFolder temp;
    // The link's target, temp/missing, is never created.
    const std::string dangling = temp.symlink("link to nothing", temp / "missing");
    const struct {
        std::string path;
        bool followLinks;
        std::optional<std::string> contents;
    } cases[] = {
        { temp.file("text", "names\n"), false, "names\n" },
        { temp / "missing", false, std::nullopt },
        { temp / "missing folder/text", false, std::nullopt },
        { dangling, true, std::nullopt },
    };
    for (const auto& c : cases) {
        // The same path with the same followLinks setting is tried with both readers.
        EXPECT_EQ(files::readRegularFileIfAny(c.path, 64, c.followLinks), c.contents) << c.path;
        if (!c.contents) {
            EXPECT_THAT([&] { files::readRegularFile(c.path, 64, c.followLinks); },
                Throws<IOException>(Field(&IOException::ErrorNumber, ENOENT)))
                << c.path;
        }
    }
    // A link that is not followed is there, and is no regular file: refused, never taken for a
    // missing file.
    EXPECT_THAT([&] { files::readRegularFileIfAny(dangling, 64, false); },
        Throws<IOException>(Field(&IOException::ErrorNumber, ELOOP)));
}
