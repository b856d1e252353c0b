/*
 * Lowers the calling thread's effective capabilities for the object's lifetime through raw capget
 * and capset calls. The constructor saves the effective words and clears five bits; the destructor
 * writes the saved words back. The permitted set is not touched, which lets the destructor raise
 * the bits again.
 */
#include "OrdinaryAccount.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace {

using Capabilities = __user_cap_data_struct[_LINUX_CAPABILITY_U32S_3];
static_assert(_LINUX_CAPABILITY_U32S_3 == 2, "OrdinaryAccount keeps two words of privileges");

__user_cap_header_struct header()
{
    // Version 3 carries two 32-bit words; pid 0 means the calling thread.
    return { _LINUX_CAPABILITY_VERSION_3, 0 };
}

void get(Capabilities& capabilities)
{
    auto request = header();
    if (syscall(SYS_capget, &request, capabilities) != 0)
        throw std::runtime_error(std::string("capget: ") + std::strerror(errno));
}

void set(Capabilities& capabilities)
{
    auto request = header();
    if (syscall(SYS_capset, &request, capabilities) != 0)
        throw std::runtime_error(std::string("capset: ") + std::strerror(errno));
}

} // namespace

OrdinaryAccount::OrdinaryAccount()
{
    Capabilities capabilities {};
    get(capabilities);
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
        effective_[i] = capabilities[i].effective;
    // CAP_TO_INDEX picks the word and CAP_TO_MASK the bit: CAP_CHOWN, which is 0, is bit 0 of word
    // 0.
    for (const int privilege :
        { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN, CAP_LINUX_IMMUTABLE })
        capabilities[CAP_TO_INDEX(privilege)].effective &= ~CAP_TO_MASK(privilege);
    set(capabilities);
}

OrdinaryAccount::~OrdinaryAccount()
{
    Capabilities capabilities {};
    get(capabilities);
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
        capabilities[i].effective = effective_[i];
    set(capabilities);
}
