/*
 * Tests the exception classes. Each reports its own class name and carries a message, a number and
 * a stack taken where it was built; the stack survives copies and can be cut to its first entries.
 * The frames from the raiser up to main are named, and systemError builds an IOException from an
 * errno code with the system's text, after an optional "context: " prefix.
 */
#include "platform/errors/RuntimeException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

using namespace platform;

namespace {

// noinline keeps the function as its own frame, so it can appear as the first stack entry; the
// anonymous namespace gives it internal linkage.
[[gnu::noinline]] void raiseInAHelperOfThisFile(int code)
{
    throw IOException("helper", code);
}

[[gnu::noinline]] void raiseTheSystemsError()
{
    throw systemError(EACCES, "/a");
}

// The stack of an error raised by `raise`.
std::vector<std::string> stackOf(const std::function<void()>& raise)
{
    try {
        raise();
    } catch (const RuntimeException& error) {
        return error.Stack();
    }
    ADD_FAILURE() << "nothing raised";
    return {};
}

} // namespace

// One that any file may call, unlike the helpers above.
[[gnu::noinline]] void raiseAbout(const std::string& path)
{
    throw NilObjectException(path);
}

TEST(RuntimeExceptionTest, EachClassReportsItsOwnName)
{
    // Each name is asked through a base pointer, so each class must report its own name rather
    // than RuntimeException's.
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
    const std::vector<std::string> stack = error.Stack();
    // At least the frame that built the error and the frame of its caller.
    ASSERT_GE(stack.size(), 2u);
    for (const std::string& frame : stack)
        EXPECT_FALSE(frame.empty());
    // A copy, as a throw makes, keeps the stack; a reader may ask for its first entries alone.
    const InvalidArgumentException copy = error;
    EXPECT_EQ(copy.Stack(), stack);
    // Stack(2) gives the first two frames, and Stack(0) gives none.
    EXPECT_EQ(copy.Stack(2), std::vector<std::string>(stack.begin(), stack.begin() + 2));
    EXPECT_TRUE(copy.Stack(0).empty());
}

TEST(RuntimeExceptionTest, TheStackNamesEachFunctionOfTheProgramFromTheOneThatRaised)
{
    const struct {
        std::function<void()> raise;
        std::string raiser;
    } cases[] = {
        { [] { raiseAbout("/a"); }, "raiseAbout(std::string const&)" },
        // A function that the executable does not export is named too.
        { [] { raiseInAHelperOfThisFile(5); },
            "(anonymous namespace)::raiseInAHelperOfThisFile(int)" },
        // The error made for the caller starts at the caller.
        { [] { raiseTheSystemsError(); }, "(anonymous namespace)::raiseTheSystemsError()" },
    };
    for (const auto& c : cases) {
        const std::vector<std::string> stack = stackOf(c.raise);
        ASSERT_GE(stack.size(), 2u);
        // The first frame is the function that raised, given as its demangled signature, not the
        // exception's constructor or systemError.
        EXPECT_EQ(stack[0], c.raiser);
        // Every frame up to the program's entry is one of its own functions, named.
        const auto entry = std::find(stack.begin(), stack.end(), "main");
        ASSERT_NE(entry, stack.end()) << c.raiser;
        // A frame containing "+0x" is one given by offset rather than by name; none may appear
        // before main.
        for (auto frame = stack.begin(); frame != entry; ++frame)
            EXPECT_EQ(frame->find("+0x"), std::string::npos) << *frame;
    }
}

TEST(RuntimeExceptionTest, SystemErrorGivesTheCodeAndTheSystemsText)
{
    // With context the text is "context: " followed by the C library's error text, e.g.
    // "/some/path: No such file or directory"; without context it is the text alone.
    const IOException withContext = systemError(ENOENT, "/some/path");
    EXPECT_EQ(withContext.ErrorNumber, ENOENT);
    EXPECT_EQ(withContext.Message, "/some/path: No such file or directory");
    EXPECT_EQ(withContext.className(), "IOException");
    EXPECT_FALSE(withContext.Stack().empty());

    const IOException bare = systemError(EACCES);
    EXPECT_EQ(bare.ErrorNumber, EACCES);
    EXPECT_EQ(bare.Message, "Permission denied");
}
