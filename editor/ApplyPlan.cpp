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
    : shown_(shown)
    , typed_(typed)
    , item_(std::move(item))
    , link_(item_.AliasItem())
{
    if (renamed())
        entry().checkName(typed.name);
    creation_ = changedDateTime(
        typed.creationDate, typed.creationTime, shown.creationDate, shown.creationTime);
    modification_ = changedDateTime(typed.modificationDate, typed.modificationTime,
        shown.modificationDate, shown.modificationTime);

    const bool wasLocked = item_.Locked();
    locked_ = typed.locked != shown.locked ? typed.locked : wasLocked;
    // Visibility is written to the folder's list, and a link's name to its own folder: neither
    // needs the item unlocked.
    unlockFirst_ = wasLocked
        && ((renamed() && !link_) || creation_ || modification_ || permissionsChanged()
            || typed.extensionVisible != shown.extensionVisible);
    item_.checkLock(unlockFirst_ ? false : locked_);
}

void ApplyPlan::write()
{
    platform::FolderItemChanges changes;
    if (unlockFirst_)
        changes.setLocked(item_, false);
    if (renamed())
        changes.setName(entry(), typed_.name);
    if (creation_)
        changes.setCreationDate(item_, creation_->toDate());
    if (modification_)
        changes.setModificationDate(item_, modification_->toDate());
    if (typed_.visible != shown_.visible)
        changes.setVisible(entry(), typed_.visible);
    if (permissionsChanged()) {
        // Only the bits changed here; the rest of the mode stays as it is now.
        platform::Permissions permissions(item_.PermissionsMode());
        if (typed_.readable != shown_.readable)
            permissions.setOwnerRead(typed_.readable);
        if (typed_.writable != shown_.writable)
            permissions.setOwnerWrite(typed_.writable);
        changes.setPermissions(item_, permissions);
    }
    if (typed_.extensionVisible != shown_.extensionVisible)
        changes.setExtensionVisible(item_, typed_.extensionVisible);
    if (item_.Locked() != locked_)
        changes.setLocked(item_, locked_);
}
