#include "platform/files/FolderItemChanges.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <sys/stat.h>

namespace platform {

using namespace files;

namespace {

// Notes the attribute as it is now, and gives the way to set it back to that exactly: the value
// itself, or its absence.
FolderItemChanges::PutBack extendedAttributePutBack(const FolderItem& item, const char* name)
{
    return [&item, name, before = storedExtendedAttribute(reached(item), name)] {
        if (storedExtendedAttribute(reached(item), name) != before)
            writeExtendedAttribute(reached(item), name, before);
    };
}

} // namespace

void FolderItemChanges::setLocked(FolderItem& item, bool locked)
{
    write(
        "lock", [&item] { return [&item, before = item.Locked()] { item.setLocked(before); }; },
        [&] { item.setLocked(locked); });
}

void FolderItemChanges::setName(FolderItem& item, const std::string& name)
{
    write(
        "name",
        [&item] {
            return [&item, before = item.Name()] {
                if (item.Name() != before)
                    item.setName(before);
            };
        },
        [&] { item.setName(name); });
}

void FolderItemChanges::setCreationDate(FolderItem& item, const Date& date)
{
    write(
        "creation date", [&item] { return extendedAttributePutBack(item, creationTimeAttribute); },
        [&] { item.setCreationDate(date); });
}

void FolderItemChanges::setModificationDate(FolderItem& item, const Date& date)
{
    write(
        "modification date",
        [&item] {
            // To the nanosecond: the fields show whole seconds only.
            return [&item, before = statOf(reached(item), STATX_MTIME).stx_mtime] {
                const statx_timestamp now = statOf(reached(item), STATX_MTIME).stx_mtime;
                if (now.tv_sec != before.tv_sec || now.tv_nsec != before.tv_nsec)
                    setModificationTime(reached(item), before);
            };
        },
        [&] { item.setModificationDate(date); });
}

void FolderItemChanges::setVisible(FolderItem& item, bool visible)
{
    write(
        "visibility",
        [&item] { return [&item, before = item.Visible()] { item.setVisible(before); }; },
        [&] { item.setVisible(visible); });
}

void FolderItemChanges::setPermissions(FolderItem& item, const Permissions& permissions)
{
    write(
        "permissions",
        [&item] {
            return [&item, before = item.PermissionsMode()] {
                if (item.PermissionsMode() != before)
                    item.setPermissions(Permissions(before));
            };
        },
        [&] { item.setPermissions(permissions); });
}

void FolderItemChanges::setExtensionVisible(FolderItem& item, bool visible)
{
    write(
        "extension visibility",
        [&item] { return extendedAttributePutBack(item, extensionHiddenAttribute); },
        [&] { item.setExtensionVisible(visible); });
}

void FolderItemChanges::write(const char* attribute, const std::function<PutBack()>& note,
    const std::function<void()>& change)
{
    try {
        // Noted before the change: a write that fails half-way is put back too. A note that
        // cannot be taken puts back what was written before it.
        putBacks_.emplace_back(attribute, note());
        change();
    } catch (const RuntimeException& error) {
        const std::string failures = putEverythingBack();
        const std::string failed
            = "the " + std::string(attribute) + " could not be written (" + error.Message + ")";
        throw IOException(failures.empty()
                ? "Nothing was changed: " + failed + "."
                : "Not everything could be put back: " + failed + failures + ".",
            error.ErrorNumber);
    }
}

std::string FolderItemChanges::putEverythingBack()
{
    std::string failures;
    for (auto step = putBacks_.rbegin(); step != putBacks_.rend(); ++step) {
        try {
            step->second();
        } catch (const RuntimeException& error) {
            failures += ", and the " + std::string(step->first) + " could not be put back ("
                + error.Message + ")";
        }
    }
    putBacks_.clear();
    return failures;
}

} // namespace platform
