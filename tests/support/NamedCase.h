#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// A row of a table of test cases: its name ends the test's name and is what a failure shows of
// the row.
struct NamedCase {
    const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& row)
{
    return out << row.name;
}

// The test-name generator of INSTANTIATE_TEST_SUITE_P for a table of NamedCase rows.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};
