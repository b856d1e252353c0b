/*
 * Carries out the Edit menu's Cut, Copy, Paste, Clear and Select All on the QLineEdit that has
 * keyboard focus. commandNamed turns a menu item name into a command, and canRun judges it against
 * the field's read-only state, its selection, its text and the clipboard. runTextFieldCommand runs
 * that same check before run calls the field's own edit slot.
 */
#include "platform/ui/TextFieldCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <optional>

namespace platform {

namespace {

enum class Command { Cut, Copy, Paste, Clear, SelectAll };

std::optional<Command> commandNamed(const std::string& itemName)
{
    static const std::pair<const char*, Command> names[] = {
        { "EditCut", Command::Cut },
        { "EditCopy", Command::Copy },
        { "EditPaste", Command::Paste },
        { "EditClear", Command::Clear },
        { "EditSelectAll", Command::SelectAll },
    };
    // Names match exactly and case-sensitively; an unknown name gives nullopt, which makes
    // canRunTextFieldCommand false.
    for (const auto& [name, command] : names) {
        if (itemName == name)
            return command;
    }
    return std::nullopt;
}

// The field that has the keyboard focus in the active window; an open menu leaves it there.
QLineEdit* focusedField()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

bool canRun(const QLineEdit& field, Command command)
{
    const bool editable = !field.isReadOnly();
    switch (command) {
    case Command::Cut:
    case Command::Clear:
        // Cut and Clear remove text, so they need an editable field and a selection; Copy changes
        // nothing and still works in a read-only field.
        return editable && field.hasSelectedText();
    case Command::Copy:
        return field.hasSelectedText();
    case Command::Paste:
        return editable && !QApplication::clipboard()->text().isEmpty();
    case Command::SelectAll:
        return !field.text().isEmpty();
    }
    return false;
}

void run(QLineEdit& field, Command command)
{
    switch (command) {
    case Command::Cut:
        field.cut();
        break;
    case Command::Copy:
        field.copy();
        break;
    case Command::Paste:
        field.paste();
        break;
    case Command::Clear:
        // canRun requires a selection, so del removes the selected text and leaves the clipboard
        // alone.
        field.del();
        break;
    case Command::SelectAll:
        field.selectAll();
        break;
    }
}

} // namespace

bool canRunTextFieldCommand(const std::string& itemName)
{
    const auto command = commandNamed(itemName);
    const QLineEdit* field = focusedField();
    // When the focus widget is not a QLineEdit, qobject_cast gives null and the command is
    // refused.
    return command && field && canRun(*field, *command);
}

bool runTextFieldCommand(const std::string& itemName)
{
    if (!canRunTextFieldCommand(itemName))
        return false;
    // Both the pointer and the optional are filled here, because the check above passed.
    run(*focusedField(), *commandNamed(itemName));
    return true;
}

} // namespace platform
