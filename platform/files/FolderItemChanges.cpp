/*
 * Writes an item's attributes one by one so that a failure can undo them all. Before each change,
 * write notes a PutBack that holds the value as it was. These notes pile up in putBacks_ across
 * calls on the same object. When a change fails, putEverythingBack runs every note, newest first,
 * and clears the pile. Successful writes are therefore undone too: if a name change succeeds and a
 * later permissions change fails, the name goes back. The error then reports the failure and any
 * put-backs that also failed.
 */
#include "platform/files/FolderItemChanges.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FileSystem.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace platform {

using namespace files;

namespace {

// The modification time to the nanosecond, as a value to compare: the fields show whole seconds
// only.
std::pair<std::int64_t, std::uint32_t> modificationTime(const FolderItem& item)
{
    // statOf is reached through reached(item), so an item held open is stat'ed through its
    // descriptor and not by its path.
    const statx_timestamp time = statOf(reached(item), STATX_MTIME).stx_mtime;
    return { time.tv_sec, time.tv_nsec };
}

} // namespace

template <typename Read, typename Set>
void FolderItemChanges::write(
    const char* attribute, Read read, Set set, const std::function<void()>& change)
{
    write(
        attribute,
        [&] {
            // `before` is read once, when the note is taken. Later calls of `read` see the value
            // as it is at put-back time.
            return PutBack([read, set, before = read()] {
                // Only a value that actually differs is set back, so an attribute the failed
                // change never reached gets no call at all.
                if (read() != before)
                    set(before);
            });
        },
        change);
}

void FolderItemChanges::setLocked(FolderItem& item, bool locked)
{
    write(
        "lock", [&item] { return item.Locked(); }, [&item](bool value) { item.setLocked(value); },
        [&] { item.setLocked(locked); });
}

// Reading Name after a failed rename tells whether the rename happened; if so, setName renames the
// item back to the old name.
void FolderItemChanges::setName(FolderItem& item, const std::string& name)
{
    write(
        "name", [&item] { return item.Name(); },
        [&item](const std::string& value) { item.setName(value); }, [&] { item.setName(name); });
}

void FolderItemChanges::setCreationDate(FolderItem& item, const Date& date)
{
    writeStoredAttribute(
        "creation date", item, creationTimeAttribute, [&] { item.setCreationDate(date); });
}

void FolderItemChanges::setModificationDate(FolderItem& item, const Date& date)
{
    write(
        "modification date", [&item] { return modificationTime(item); },
        [&item](const auto& time) {
            // The nanosecond part is restored as well, because modificationTime keeps it; the
            // third field stays zero.
            setModificationTime(reached(item), { time.first, time.second, 0 });
        },
        [&] { item.setModificationDate(date); });
}

void FolderItemChanges::setVisible(FolderItem& item, bool visible)
{
    write(
        "visibility", [&item] { return item.Visible(); },
        [&item](bool value) { item.setVisible(value); }, [&] { item.setVisible(visible); });
}

// Only the bits that PermissionsMode returns (mode & 07777) are noted and written back.
void FolderItemChanges::setPermissions(FolderItem& item, const Permissions& permissions)
{
    write(
        "permissions", [&item] { return item.PermissionsMode(); },
        [&item](std::uint32_t mode) { item.setPermissions(Permissions(mode)); },
        [&] { item.setPermissions(permissions); });
}

void FolderItemChanges::setExtensionVisible(FolderItem& item, bool visible)
{
    writeStoredAttribute("extension visibility", item, extensionHiddenAttribute,
        [&] { item.setExtensionVisible(visible); });
}

void FolderItemChanges::writeStoredAttribute(const char* attribute, const FolderItem& item,
    const char* name, const std::function<void()>& change)
{
    // Exactly as stored, the value itself or its absence, and read even where its owner made the
    // item unreadable: the value the item shows would miss both.
    write(
        attribute, [&item, name] { return storedExtendedAttribute(reached(item), name); },
        [&item, name](const std::optional<std::string>& value) {
            writeExtendedAttribute(reached(item), name, value);
        },
        change);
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
        // The put-backs run before the message is built, so that `failures` can name each one that
        // failed.
        const std::string failures = putEverythingBack();
        const std::string failed
            = "the " + std::string(attribute) + " could not be written (" + error.Message + ")";
        // An empty `failures` means every noted value is as it was. For example: "Not everything
        // could be put back: the lock could not be written (A), and the name could not be put back
        // (B)."
        throw IOException(failures.empty()
                ? "Nothing was changed: " + failed + "."
                : "Not everything could be put back: " + failed + failures + ".",
            error.ErrorNumber);
    }
}

std::string FolderItemChanges::putEverythingBack()
{
    std::string failures;
    // Put-backs run in reverse order, so a later change is undone before an earlier one that it
    // may rely on. One failing put-back does not stop the rest.
    for (auto step = putBacks_.rbegin(); step != putBacks_.rend(); ++step) {
        try {
            step->second();
        } catch (const RuntimeException& error) {
            failures += ", and the " + std::string(step->first) + " could not be put back ("
                + error.Message + ")";
        }
    }
    // Cleared so that a later write on this object starts a fresh pile and does not put these
    // values back a second time.
    putBacks_.clear();
    return failures;
}

} // namespace platform
