#pragma once

#include <cstdint>

namespace platform {

// A POSIX mode with Boolean views of the owner's read and write bits; setting a view changes that
// bit and no other.
class Permissions {
public:
    explicit Permissions(std::uint32_t mode = 0)
        : mode_(mode)
    {
    }

    std::uint32_t mode() const { return mode_; }

    bool OwnerRead() const { return (mode_ & 0400) != 0; }
    bool OwnerWrite() const { return (mode_ & 0200) != 0; }
    void setOwnerRead(bool on) { setBit(0400, on); }
    void setOwnerWrite(bool on) { setBit(0200, on); }

private:
    void setBit(std::uint32_t bit, bool on) { mode_ = on ? (mode_ | bit) : (mode_ & ~bit); }

    std::uint32_t mode_;
};

} // namespace platform
