#include "platform/errors/FunctionNames.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace platform {

namespace {

// A function of the executable's symbol table, at its addresses as linked.
struct Function {
    std::uintptr_t start;
    std::uintptr_t end;
    std::string name; // mangled
};

// A file's bytes, mapped for reading while the object lives.
class MappedFile {
public:
    explicit MappedFile(const char* path)
    {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat status { };
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
            void* data = mmap(
                nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                data_ = static_cast<const unsigned char*>(data);
                size_ = static_cast<std::size_t>(status.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile()
    {
        if (data_)
            munmap(const_cast<unsigned char*>(data_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // `count` objects of type T at `offset`; nil where they would not lie whole and aligned in
    // the file.
    template <class T> const T* at(std::uint64_t offset, std::uint64_t count = 1) const
    {
        if (!data_ || offset > size_ || count > (size_ - offset) / sizeof(T)
            || offset % alignof(T) != 0)
            return nullptr;
        return reinterpret_cast<const T*>(data_ + offset);
    }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// The functions of the running executable's symbol table, sorted by address; none when it was
// stripped or cannot be read.
std::vector<Function> readExecutableFunctions()
{
    const MappedFile file("/proc/self/exe");
    const auto* header = file.at<ElfW(Ehdr)>(0);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0
        || header->e_shentsize != sizeof(ElfW(Shdr)))
        return {};
    const auto* sections = file.at<ElfW(Shdr)>(header->e_shoff, header->e_shnum);
    if (!sections)
        return {};
    std::vector<Function> functions;
    for (std::size_t i = 0; i < header->e_shnum; ++i) {
        const ElfW(Shdr)& table = sections[i];
        if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum)
            continue;
        const ElfW(Shdr)& strings = sections[table.sh_link];
        const std::size_t count = table.sh_size / sizeof(ElfW(Sym));
        const auto* symbols = file.at<ElfW(Sym)>(table.sh_offset, count);
        const auto* names = file.at<char>(strings.sh_offset, strings.sh_size);
        if (!symbols || !names)
            continue;
        for (std::size_t s = 0; s < count; ++s) {
            const ElfW(Sym)& symbol = symbols[s];
            if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF
                || symbol.st_name >= strings.sh_size)
                continue;
            const char* name = names + symbol.st_name;
            functions.push_back(
                { symbol.st_value, symbol.st_value + std::max<std::uint64_t>(symbol.st_size, 1),
                    std::string(name, strnlen(name, strings.sh_size - symbol.st_name)) });
        }
    }
    std::sort(functions.begin(), functions.end(),
        [](const Function& a, const Function& b) { return a.start < b.start; });
    return functions;
}

// The mangled name of the executable's function at `linked`, an address as linked; nil when none
// holds it. The table is read by the first error raised and kept while the process ends too, since
// an error may still be raised then.
const std::string* executableFunctionAt(std::uintptr_t linked)
{
    static const std::vector<Function>& functions
        = *new std::vector<Function>(readExecutableFunctions());
    const auto after = std::upper_bound(functions.begin(), functions.end(), linked,
        [](std::uintptr_t address, const Function& function) { return address < function.start; });
    if (after == functions.begin())
        return nullptr;
    const Function& function = *std::prev(after);
    return linked < function.end ? &function.name : nullptr;
}

// The name as the source gives it. The compiler names a copy of a function that it specialised
// or split (a throw is often moved out of line) after the function, with a suffix from the first
// ".": "name.cold", "name.constprop.0".
std::string demangled(const std::string& symbol)
{
    const std::string name = symbol.substr(0, symbol.find('.'));
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !readable)
        return name;
    // The standard string as the source writes it, not as the library spells it out.
    static constexpr std::string_view spelledOut
        = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    std::string source = readable.get();
    for (auto at = source.find(spelledOut); at != std::string::npos;
         at = source.find(spelledOut, at))
        source.replace(at, spelledOut.size(), "std::string");
    return source;
}

std::string hex(std::uintptr_t value)
{
    char digits[2 * sizeof value];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value, 16).ptr;
    return "0x" + std::string(std::begin(digits), end);
}

std::string functionName(void* returnAddress)
{
    // The call lies just before the address it returns to, which may already lie past the end of
    // a function that ends in a call that does not return.
    const auto address = reinterpret_cast<std::uintptr_t>(returnAddress) - 1;
    Dl_info info {};
    link_map* object = nullptr;
    if (dladdr1(reinterpret_cast<void*>(address), &info, reinterpret_cast<void**>(&object),
            RTLD_DL_LINKMAP)
        == 0)
        return hex(address + 1);
    // The executable is the object loaded without a file name.
    if (object && object->l_name[0] == '\0') {
        if (const std::string* name = executableFunctionAt(address - object->l_addr))
            return demangled(*name);
    }
    if (info.dli_sname)
        return demangled(info.dli_sname);
    const char* file = info.dli_fname ? info.dli_fname : "";
    const char* slash = std::strrchr(file, '/');
    return std::string(slash ? slash + 1 : file) + "+"
        + hex(address + 1 - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

} // namespace

std::vector<std::string> functionNames(void* const* returnAddresses, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(functionName(returnAddresses[i]));
    return names;
}

} // namespace platform
