// Writing the edited attributes back: "Set to now", "Apply modifications" and applyProperties.
#include "editor/AttributeTexts.h"
#include "editor/MainWindow.h"

#include "platform/errors/RuntimeException.h"
#include "platform/runtime/Application.h"

namespace {

// One clock reading for both fields, so the date and the time never straddle midnight.
void setToNow(platform::TextField& dateField, platform::TextField& timeField)
{
    const platform::DateTime now = platform::DateTime::Now();
    dateField.setText(AttributeTexts::dateText(now));
    timeField.setText(AttributeTexts::timeText(now));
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
            applyProperties(rowItem(row));
            // The folder has been listed anew: show what stands at this position now, when the
            // shorter listing still reaches it.
            if (row < list.RowCount())
                displayProperties(rowItem(row));
        }
        platform::yieldToOtherThreads();
    }
    list.SetFocus();
}

void MainWindow::applyProperties(std::optional<platform::FolderItem> item)
{
    if (!folder_)
        throw platform::NilObjectException("No folder is listed.");
    if (item && item->Exists()) {
        // Everything typed is checked before the first write, in the order the writes use it, so
        // a typing error leaves the item as it was: still locked, under its old name.
        const std::string name = NameTextField().Text();
        item->checkName(name);
        const platform::DateTime creation = AttributeTexts::readDateTime(
            CreationDateTextField().Text(), CreationTimeTextField().Text());
        const platform::DateTime modification = AttributeTexts::readDateTime(
            ModificationDateTextField().Text(), ModificationTimeTextField().Text());
        // The lock is written last, but one this account may not set is refused before the first.
        item->checkLock(LockedCheckBox().Value());
        platform::Permissions permissions(item->PermissionsMode());

        // A locked (immutable) item takes no rename, date, mode or attribute change, so it is
        // unlocked first and locked again last.
        item->setLocked(false);
        item->setName(name);
        item->setCreationDate(creation.toDate());
        item->setModificationDate(modification.toDate());
        item->setVisible(VisibleCheckBox().Value());
        permissions.setOwnerRead(ReadableCheckBox().Value());
        permissions.setOwnerWrite(WritableCheckBox().Value());
        item->setPermissions(permissions);
        item->setExtensionVisible(ExtensionCheckBox().Value());
        item->setLocked(LockedCheckBox().Value());
    }
    // A copy: listing replaces folder_ first.
    const platform::FolderItem folder = *folder_;
    processFolder(folder);
}
