/*
 * Checks that a UniqueFd is the only holder of its descriptor. Moving leaves the source empty and
 * does not close the descriptor, assigning closes the descriptor held before, and reset closes it.
 */
#include "platform/base/UniqueFd.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

using platform::UniqueFd;

namespace {

bool isOpen(int fd)
{
    // F_GETFD fails with -1 on a descriptor that is not open.
    return fcntl(fd, F_GETFD) != -1;
}

TEST(UniqueFdTest, EachDescriptorHasOneHolderAndIsClosedOnceItIsLetGo)
{
    int ends[2];
    // The pipe gives two real descriptors; O_CLOEXEC keeps them out of any child process.
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    UniqueFd holder;
    {
        UniqueFd first(ends[0]);
        holder = std::move(first);
        EXPECT_FALSE(first);
        UniqueFd second(std::move(holder));
        EXPECT_FALSE(holder);
        holder = std::move(second);
    }
    // Neither of the holders that let it go closed it.
    EXPECT_EQ(holder.get(), ends[0]);
    EXPECT_TRUE(isOpen(ends[0]));

    holder = UniqueFd(ends[1]);
    EXPECT_FALSE(isOpen(ends[0]));
    EXPECT_EQ(holder.get(), ends[1]);
    holder.reset();
    EXPECT_FALSE(isOpen(ends[1]));
    EXPECT_FALSE(holder);
}

} // namespace
