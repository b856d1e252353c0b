#pragma once

#include "EnvironmentVariable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Several environment variables set for one scope; the old values come back at its end, in
// reverse order. Set them before any worker that reads them starts.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        while (!variables_.empty())
            variables_.pop_back();
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::optional<std::string>& value)
    {
        variables_.push_back(std::make_unique<EnvironmentVariable>(name, value));
    }

private:
    std::vector<std::unique_ptr<EnvironmentVariable>> variables_;
};
