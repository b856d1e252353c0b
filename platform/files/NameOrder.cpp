#include "platform/files/NameOrder.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::files {

namespace {

// The collation locale the C library would take from the environment. ICU reads a POSIX name as
// language and country ("sv_SE.UTF-8" is Swedish); C, POSIX and the names it does not know get
// the Unicode default order (its root) rather than raw code points.
const char* collationLocale()
{
    for (const char* variable : { "LC_ALL", "LC_COLLATE", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "";
}

struct CloseCollator {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CloseCollator>;

// Letters and accents count, letter case does not, digits read as numbers. Nil when ICU cannot
// give one: every key is then empty and the names go by their bytes.
Collator openCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    Collator collator(ucol_open(collationLocale(), &status));
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// The collation keys of all names, one after the other in one buffer, so that the sort reads
// memory in order.
class SortKeys {
public:
    explicit SortKeys(std::size_t count) { bytes_.reserve(count * 24); }

    // Appends the key of a UTF-8 name, each ill-formed sequence read as U+FFFD; an empty key
    // without a collator.
    void append(const UCollator* collator, const std::string& name)
    {
        UErrorCode status = U_ZERO_ERROR;
        std::int32_t length = 0;
        // UTF-16 never needs more units than UTF-8 has bytes.
        text_.resize(std::max<std::size_t>(name.size(), 1));
        u_strFromUTF8WithSub(text_.data(), static_cast<std::int32_t>(text_.size()), &length,
            name.data(), static_cast<std::int32_t>(name.size()), 0xFFFD, nullptr, &status);
        const std::size_t offset = bytes_.size();
        std::int32_t size = 0;
        if (collator && U_SUCCESS(status)) {
            for (std::int32_t room = 4 * length + 16;; room = size) {
                bytes_.resize(offset + static_cast<std::size_t>(room));
                size = ucol_getSortKey(collator, text_.data(), length, keyAt(offset), room);
                if (size <= room)
                    break;
            }
        }
        bytes_.resize(offset + static_cast<std::size_t>(size));
        offsets_.push_back(offset);
    }

    // Orders the keys of entries `left` and `right`.
    int compare(std::size_t left, std::size_t right) const
    {
        const std::size_t leftSize = sizeOf(left), rightSize = sizeOf(right);
        const int order = std::memcmp(bytes_.data() + offsets_[left],
            bytes_.data() + offsets_[right], std::min(leftSize, rightSize));
        return order != 0 ? order : (leftSize > rightSize) - (leftSize < rightSize);
    }

    // The first eight bytes of a key as a number that orders like them: most comparisons end there.
    std::uint64_t head(std::size_t entry) const
    {
        std::uint64_t head = 0;
        const std::size_t size = sizeOf(entry);
        for (std::size_t i = 0; i < 8; ++i)
            head = head << 8 | (i < size ? bytes_[offsets_[entry] + i] : 0);
        return head;
    }

private:
    std::uint8_t* keyAt(std::size_t offset) { return bytes_.data() + offset; }
    std::size_t sizeOf(std::size_t entry) const
    {
        return (entry + 1 < offsets_.size() ? offsets_[entry + 1] : bytes_.size())
            - offsets_[entry];
    }

    std::vector<std::uint8_t> bytes_;
    std::vector<std::size_t> offsets_;
    std::vector<UChar> text_;
};

} // namespace

void sortByName(std::vector<std::string>& names)
{
    const Collator collator = openCollator();
    SortKeys keys(names.size());
    for (const std::string& name : names)
        keys.append(collator.get(), name);

    struct Entry {
        std::uint64_t head;
        std::size_t index;
    };
    std::vector<Entry> entries(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        entries[i] = { keys.head(i), i };
    std::sort(entries.begin(), entries.end(), [&](const Entry& left, const Entry& right) {
        if (left.head != right.head)
            return left.head < right.head;
        const int order = keys.compare(left.index, right.index);
        return order != 0 ? order < 0 : names[left.index] < names[right.index];
    });

    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const Entry& entry : entries)
        sorted.push_back(std::move(names[entry.index]));
    names = std::move(sorted);
}

} // namespace platform::files
