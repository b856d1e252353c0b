#pragma once

#include <cstdint>

// For its scope, the calling thread is refused what an ordinary account is refused: it gives up the
// privileges by which root reads and writes any item, acts as any item's owner, gives items to
// other accounts and locks items.
// An ordinary account holds none of them, so for it nothing changes. The system checks the thread
// that makes a call, and the program's file work runs on the test's own thread.
class OrdinaryAccount {
public:
    OrdinaryAccount();
    ~OrdinaryAccount();
    OrdinaryAccount(const OrdinaryAccount&) = delete;
    OrdinaryAccount& operator=(const OrdinaryAccount&) = delete;

private:
    std::uint32_t effective_[2];
};
