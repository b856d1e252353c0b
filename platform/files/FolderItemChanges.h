#pragma once

#include "platform/files/FolderItem.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Writes attributes of items all or nothing. Each write first notes how to put back what it is
// about to change; when one fails, everything written so far, the failed write's own part
// included, is put back in reverse order, and IOException names the attribute that failed (and
// any that could not be put back). An attribute found as it was noted is left alone: a write
// that failed without changing anything has nothing to undo, and a file system that refused it
// (a pipe, FAT's missing permissions) would refuse the undoing too. The items must outlive the
// object.
class FolderItemChanges {
public:
    FolderItemChanges() = default;
    FolderItemChanges(const FolderItemChanges&) = delete;
    FolderItemChanges& operator=(const FolderItemChanges&) = delete;

    void setLocked(FolderItem& item, bool locked);
    void setName(FolderItem& item, const std::string& name);
    void setCreationDate(FolderItem& item, const Date& date);
    void setModificationDate(FolderItem& item, const Date& date);
    void setVisible(FolderItem& item, bool visible);
    void setPermissions(FolderItem& item, const Permissions& permissions);
    void setExtensionVisible(FolderItem& item, bool visible);

private:
    // Sets an attribute back to what was noted, where it is no longer that.
    using PutBack = std::function<void()>;

    // Notes the attribute as `read` gives it, then changes it. Put back, what was noted is handed
    // to `set` only where `read` no longer gives it.
    template <typename Read, typename Set>
    void write(const char* attribute, Read read, Set set, const std::function<void()>& change);
    // The same for a user extended attribute `name` of the item, which `change` writes.
    void writeStoredAttribute(const char* attribute, const FolderItem& item, const char* name,
        const std::function<void()>& change);
    // Notes how to put the attribute back, then changes it.
    void write(const char* attribute, const std::function<PutBack()>& note,
        const std::function<void()>& change);
    // Runs the put-backs in reverse order; the failures, as the end of a message.
    std::string putEverythingBack();

    std::vector<std::pair<const char*, PutBack>> putBacks_;
};

} // namespace platform
