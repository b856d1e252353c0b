#include "editor/MainWindow.h"
#include "editor/QuestionWindow.h"

#include "platform/text/Text.h"
#include "platform/thread/Yield.h"

void MainWindow::DeleteBevelButton_Action(platform::BevelButton& /*button*/)
{
    // Held until the answer is read: the sheet closes itself when a button is pressed.
    const auto sheet = QuestionWindow::instance();
    const std::string answer
        = sheet->getAnswerToQuestion(DeleteConfirmationMessage(), NoMessage(), YesMessage(), this);
    if (!platform::textEquals(answer, YesMessage()))
        return;

    auto& list = MainListBox();
    for (std::int64_t row = 0; row <= list.RowCount() - 1; ++row) {
        if (list.Selected(row)) {
            const auto item = rowItem(row);
            requireShown(item);
            // A link row stands for the link this folder lists: its target may lie anywhere.
            item->AliasItem().value_or(*item).Remove();
            // The item is gone, and so is its row: with no row selected the fields are empty.
            list.RemoveRow(row);
            disableProperties();
            return;
        }
        platform::yieldToOtherThreads();
    }
    list.SetFocus();
}
