// Writing the edited attributes back: "Set to now", "Apply modifications" and applyProperties.
#include "editor/ApplyPlan.h"
#include "editor/AttributeTexts.h"
#include "editor/MainWindow.h"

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
    ApplyPlan(shown_->fields, typedFields(), *item).write();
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
