// Writing the edited attributes back: "Set to now", "Apply modifications" and applyProperties.
#include "editor/AttributeTexts.h"
#include "editor/MainWindow.h"

#include "platform/errors/RuntimeException.h"
#include "platform/files/FolderItemChanges.h"
#include "platform/thread/Yield.h"

#include <optional>

namespace {

// One clock reading for both fields, so the date and the time never straddle midnight.
void setToNow(platform::TextField& dateField, platform::TextField& timeField)
{
    const platform::DateTime now = platform::DateTime::Now();
    dateField.setText(AttributeTexts::dateText(now));
    timeField.setText(AttributeTexts::timeText(now));
}

// The date and time the pair of fields now holds; nil when neither text changed since shown.
std::optional<platform::DateTime> changedDateTime(const std::string& date, const std::string& time,
    const std::string& shownDate, const std::string& shownTime)
{
    if (date == shownDate && time == shownTime)
        return std::nullopt;
    return AttributeTexts::readDateTime(date, time);
}

} // namespace

void MainWindow::CreationDateTimeBevelButton_Action(platform::BevelButton&)
{
    setToNow(CreationDateTextField(), CreationTimeTextField());
}

void MainWindow::ModificationDateTimeBevelButton_Action(platform::BevelButton&)
{
    setToNow(ModificationDateTextField(), ModificationTimeTextField());
}

void MainWindow::ApplyPushButton_Action(platform::PushButton&)
{
    platform::Listbox& list = MainListBox();
    for (std::int64_t row = 0; row <= list.RowCount() - 1; ++row) {
        if (list.Selected(row)) {
            // The entry's name once written.
            const std::string name = NameTextField().Text();
            applyProperties(rowItem(row));
            // Listed anew, with no row selected: the item just applied is selected again, under
            // its new name, wherever the order put it, and shown.
            selectRowNamed(name);
            break;
        }
        platform::yieldToOtherThreads();
    }
    list.SetFocus();
}

void MainWindow::applyProperties(std::optional<platform::FolderItem> item)
{
    // Nothing is written to an item other than the one shown; the typed values stay in the fields.
    requireShown(item);
    const AttributeFields& before = shown_->fields;
    const AttributeFields typed = typedFields();
    // A link row's name and visibility are the link's own, in this folder: renaming the target
    // would leave the link dangling, and the target's folder may lie anywhere.
    std::optional<platform::FolderItem> link = item->AliasItem();
    platform::FolderItem& entry = link ? *link : *item;

    // Everything typed is checked before the first write, so a typing error leaves the item as it
    // was. Only what the user changed is written: what another program changed since stays.
    const bool renamed = typed.name != before.name;
    if (renamed)
        entry.checkName(typed.name);
    const auto creation = changedDateTime(
        typed.creationDate, typed.creationTime, before.creationDate, before.creationTime);
    const auto modification = changedDateTime(typed.modificationDate, typed.modificationTime,
        before.modificationDate, before.modificationTime);
    const bool visible = typed.visible != before.visible;
    const bool readable = typed.readable != before.readable;
    const bool writable = typed.writable != before.writable;
    const bool extension = typed.extensionVisible != before.extensionVisible;
    const bool wasLocked = item->Locked();
    const bool locked = typed.locked != before.locked ? typed.locked : wasLocked;

    // A locked (immutable) item takes no other change, so it is unlocked first and locked last.
    // Visibility is written to the folder's list, never to the item.
    const bool unlockFirst = wasLocked
        && ((renamed && !link) || creation || modification || readable || writable || extension);
    // A lock this account may not change is refused before the first write.
    item->checkLock(unlockFirst ? false : locked);

    platform::FolderItemChanges changes;
    if (unlockFirst)
        changes.setLocked(*item, false);
    if (renamed)
        changes.setName(entry, typed.name);
    if (creation)
        changes.setCreationDate(*item, creation->toDate());
    if (modification)
        changes.setModificationDate(*item, modification->toDate());
    if (visible)
        changes.setVisible(entry, typed.visible);
    if (readable || writable) {
        // Only the bits changed here; the rest of the mode stays as it is now.
        platform::Permissions permissions(item->PermissionsMode());
        if (readable)
            permissions.setOwnerRead(typed.readable);
        if (writable)
            permissions.setOwnerWrite(typed.writable);
        changes.setPermissions(*item, permissions);
    }
    if (extension)
        changes.setExtensionVisible(*item, typed.extensionVisible);
    if (item->Locked() != locked)
        changes.setLocked(*item, locked);

    // A copy: listing replaces folder_ first.
    const platform::FolderItem folder = *folder_;
    processFolder(folder);
}

AttributeFields MainWindow::typedFields() const
{
    return { NameTextField().Text(), CreationDateTextField().Text(), CreationTimeTextField().Text(),
        ModificationDateTextField().Text(), ModificationTimeTextField().Text(),
        LockedCheckBox().Value(), VisibleCheckBox().Value(), ReadableCheckBox().Value(),
        WritableCheckBox().Value(), ExtensionCheckBox().Value() };
}
