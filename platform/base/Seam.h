#pragma once

#include <functional>
#include <utility>

namespace platform {

// A call to the outside world (the clock, a modal box, the browser...) that tests can replace.
// Production code calls the seam; it runs the real service unless a replacement is installed.
template <typename Signature> class Seam;

template <typename Result, typename... Args> class Seam<Result(Args...)> {
public:
    explicit Seam(std::function<Result(Args...)> real)
        : real_(std::move(real))
    {
    }

    Result operator()(Args... args) const
    {
        return replacement_ ? replacement_(std::forward<Args>(args)...)
                            : real_(std::forward<Args>(args)...);
    }

    void replace(std::function<Result(Args...)> replacement)
    {
        replacement_ = std::move(replacement);
    }
    void restore() { replacement_ = nullptr; }

private:
    std::function<Result(Args...)> real_;
    std::function<Result(Args...)> replacement_;
};

// Installs a replacement for the lifetime of the scope: tests never leak one into the next test.
template <typename Signature> class SeamOverride {
public:
    SeamOverride(Seam<Signature>& seam, std::function<Signature> replacement)
        : seam_(seam)
    {
        seam_.replace(std::move(replacement));
    }
    ~SeamOverride() { seam_.restore(); }
    SeamOverride(const SeamOverride&) = delete;
    SeamOverride& operator=(const SeamOverride&) = delete;

private:
    Seam<Signature>& seam_;
};

} // namespace platform
