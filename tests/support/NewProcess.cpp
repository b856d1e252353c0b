#include "NewProcess.h"

#include "EnvironmentVariable.h"
#include "TempFolder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

void expectInNewProcess(const std::function<void()>& checks)
{
    // Started afresh from the program's beginning, up to this call, rather than forked with the
    // state and threads of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The new process ends without removing the temporary folders it made: it makes them in this
    // one, which goes when the checks are over.
    const TempFolder made;
    const EnvironmentVariable temporary("TMPDIR", made.path());
    EXPECT_EXIT(
        {
            ::testing::TestPartResultArray failures;
            {
                const ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
                checks();
            }
            // The new process reports nothing of its own: what failed goes to its error output,
            // which a failure here shows.
            for (int i = 0; i < failures.size(); ++i)
                std::cerr << failures.GetTestPartResult(i) << '\n';
            std::cerr.flush();
            std::_Exit(failures.size() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
