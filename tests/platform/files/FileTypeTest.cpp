#include "platform/files/FileType.h"

#include <gtest/gtest.h>

using namespace platform;

// toText returns the name and registers the type as a side effect; a second call keeps it
// registered.
TEST(FileTypeTest, ConvertingToTextGivesTheNameAndRegistersTheType)
{
    FileType type;
    type.Name = "Any File";
    type.Extensions = "*";
    EXPECT_FALSE(type.isRegistered());
    EXPECT_EQ(type.toText(), "Any File");
    EXPECT_TRUE(type.isRegistered());
    EXPECT_EQ(type.toText(), "Any File");
    EXPECT_TRUE(type.isRegistered());
}
