#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable for one scope; an empty value stands for an unset one, as the C
// library reads it.
class Environment {
public:
    Environment(const char* name, const std::string& value)
        : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~Environment()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};
