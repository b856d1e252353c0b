#include "editor/ApplyPlan.h"

#include "editor/AttributeTexts.h"

#include "platform/files/FolderItemChanges.h"

#include <utility>

namespace {

// The date and time the pair of fields now holds; nil when neither text changed since shown.
std::optional<platform::DateTime> changedDateTime(const std::string& date, const std::string& time,
    const std::string& shownDate, const std::string& shownTime)
{
    if (date == shownDate && time == shownTime)
        return std::nullopt;
    return AttributeTexts::readDateTime(date, time);
}

} // namespace

ApplyPlan::ApplyPlan(
    const AttributeFields& shown, const AttributeFields& typed, platform::FolderItem item)
    : typed_(typed)
    , item_(std::move(item))
    , link_(item_.AliasItem())
{
    renamed_ = typed.name != shown.name;
    if (renamed_)
        entry().checkName(typed.name);
    creation_ = changedDateTime(
        typed.creationDate, typed.creationTime, shown.creationDate, shown.creationTime);
    modification_ = changedDateTime(typed.modificationDate, typed.modificationTime,
        shown.modificationDate, shown.modificationTime);
    visibleChanged_ = typed.visible != shown.visible;
    readableChanged_ = typed.readable != shown.readable;
    writableChanged_ = typed.writable != shown.writable;
    extensionChanged_ = typed.extensionVisible != shown.extensionVisible;

    const bool wasLocked = item_.Locked();
    locked_ = typed.locked != shown.locked ? typed.locked : wasLocked;
    // Visibility is written to the folder's list, and a link's name to its own folder: neither
    // needs the item unlocked.
    unlockFirst_ = wasLocked
        && ((renamed_ && !link_) || creation_ || modification_ || readableChanged_
            || writableChanged_ || extensionChanged_);
    item_.checkLock(unlockFirst_ ? false : locked_);
}

void ApplyPlan::write()
{
    platform::FolderItemChanges changes;
    if (unlockFirst_)
        changes.setLocked(item_, false);
    if (renamed_)
        changes.setName(entry(), typed_.name);
    if (creation_)
        changes.setCreationDate(item_, creation_->toDate());
    if (modification_)
        changes.setModificationDate(item_, modification_->toDate());
    if (visibleChanged_)
        changes.setVisible(entry(), typed_.visible);
    if (readableChanged_ || writableChanged_) {
        // Only the bits changed here; the rest of the mode stays as it is now.
        platform::Permissions permissions(item_.PermissionsMode());
        if (readableChanged_)
            permissions.setOwnerRead(typed_.readable);
        if (writableChanged_)
            permissions.setOwnerWrite(typed_.writable);
        changes.setPermissions(item_, permissions);
    }
    if (extensionChanged_)
        changes.setExtensionVisible(item_, typed_.extensionVisible);
    if (item_.Locked() != locked_)
        changes.setLocked(item_, locked_);
}
