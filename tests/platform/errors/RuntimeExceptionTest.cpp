#include "platform/errors/RuntimeException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

using namespace platform;

TEST(RuntimeExceptionTest, EachClassReportsItsOwnName)
{
    const std::pair<std::unique_ptr<RuntimeException>, std::string> cases[] = {
        { std::make_unique<RuntimeException>(), "RuntimeException" },
        { std::make_unique<NilObjectException>(), "NilObjectException" },
        { std::make_unique<IOException>(), "IOException" },
        { std::make_unique<OutOfBoundsException>(), "OutOfBoundsException" },
        { std::make_unique<InvalidArgumentException>(), "InvalidArgumentException" },
        { std::make_unique<NetworkException>(), "NetworkException" },
        { std::make_unique<UnsupportedOperationException>(), "UnsupportedOperationException" },
        { std::make_unique<ThreadAccessingUIException>(), "ThreadAccessingUIException" },
    };
    for (const auto& [error, name] : cases)
        EXPECT_EQ(error->className(), name);
}

TEST(RuntimeExceptionTest, CarriesItsMessageNumberAndTheStackWhereItWasRaised)
{
    const InvalidArgumentException error("Month out of range", 7);
    EXPECT_EQ(error.Message, "Month out of range");
    EXPECT_STREQ(error.what(), "Month out of range");
    EXPECT_EQ(error.ErrorNumber, 7);
    EXPECT_FALSE(error.Stack.empty());
    for (const std::string& frame : error.Stack)
        EXPECT_FALSE(frame.empty());
}

TEST(RuntimeExceptionTest, SystemErrorGivesTheCodeAndTheSystemsText)
{
    const IOException withContext = systemError(ENOENT, "/some/path");
    EXPECT_EQ(withContext.ErrorNumber, ENOENT);
    EXPECT_EQ(withContext.Message, "/some/path: No such file or directory");
    EXPECT_EQ(withContext.className(), "IOException");
    EXPECT_FALSE(withContext.Stack.empty());

    const IOException bare = systemError(EACCES);
    EXPECT_EQ(bare.ErrorNumber, EACCES);
    EXPECT_EQ(bare.Message, "Permission denied");
}
