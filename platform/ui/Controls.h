#pragma once

// The control kinds of the ui kit. Each event is a std::function member that the owning window
// binds; the control raises it through the dispatcher.

#include "platform/files/FolderItem.h"
#include "platform/ui/Control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QGroupBox;
class QDropEvent;
class QListView;

namespace platform {

// A text. A press that MouseDown does not take (or that no handler is bound for) goes on to the
// window.
class Label : public Control {
public:
    Label(Window& window, std::string name, Control* parent, Geometry geometry, int locks,
        int tabIndex);
    std::string Text() const;
    void setText(const std::string& text);
    void setTextAlignment(int alignment);
    void setMultiline(bool multiline);
    // &h00RRGGBB.
    void setTextColor(std::uint32_t color);

    std::function<void(Label&)> Open;
    std::function<void(Label&)> MouseEnter;
    std::function<void(Label&)> MouseExit;
    std::function<bool(Label&, int x, int y)> MouseDown;
    // Makes the text the name that screen readers say for the control (a field the label stands
    // beside); the text still shows as given.
    void names(Control& control);

private:
    void raiseOpen() override;
    void watchMouse();
    QLabel* label_;
};

// A one-line text field. The text is kept as the bytes it was set with while the user leaves it
// unchanged, so a name that is not valid UTF-8 reads back as it was.
class TextField : public Control {
public:
    TextField(Window& window, std::string name, Control* parent, Geometry geometry, int locks,
        int tabIndex);
    std::string Text() const;
    void setText(const std::string& text);
    void setTextAlignment(int alignment);

private:
    QLineEdit* edit_;
    std::string bytes_;
};

// A check box. Action: the user changed the value (a click, or the space bar); setting Value
// raises nothing.
class CheckBox : public Control {
public:
    CheckBox(Window& window, std::string name, Control* parent, Geometry geometry, int locks,
        int tabIndex);
    std::string Caption() const;
    void setCaption(const std::string& caption);
    bool Value() const;
    void setValue(bool value);

    std::function<void(CheckBox&)> Open;
    std::function<void(CheckBox&)> Action;

private:
    void raiseOpen() override;
    QCheckBox* box_;
};

// A push button. Default: Return in its window presses it; Cancel: Escape presses it.
class PushButton : public Control {
public:
    PushButton(Window& window, std::string name, Control* parent, Geometry geometry, int locks,
        int tabIndex);
    std::string Caption() const;
    void setCaption(const std::string& caption);
    bool Default() const { return default_; }
    void setDefault(bool isDefault);
    bool Cancel() const { return cancel_; }
    void setCancel(bool isCancel) { cancel_ = isCancel; }
    // Presses the button as a click does (nothing while it is disabled).
    void Push();

    std::function<void(PushButton&)> Action;

protected:
    QPushButton* button_;

private:
    bool default_ = false;
    bool cancel_ = false;
};

// A momentary button that never takes the keyboard focus.
class BevelButton : public Control {
public:
    BevelButton(Window& window, std::string name, Control* parent, Geometry geometry, int locks,
        int tabIndex);
    std::string Caption() const;
    void setCaption(const std::string& caption);
    void Push();

    std::function<void(BevelButton&)> Action;

private:
    QPushButton* button_;
};

// A group box. A caption too long for the room its title has (up to the box's edge, or to a control
// lying over the title's line) shows shortened in its middle with "…", so that both ends show.
class GroupBox : public Control {
public:
    GroupBox(Window& window, std::string name, Control* parent, Geometry geometry, int locks,
        int tabIndex);
    std::string Caption() const;
    void setCaption(const std::string& caption);
    // Makes the caption, this one and each later one, the name that screen readers say for the
    // control (a list in the group that no label stands beside).
    void names(Control& control);

private:
    // Shows the caption as its title, shortened in its middle where the box has no room for it.
    void showCaption();

    QGroupBox* box_;
    std::string caption_;
    std::vector<Control*> named_;
};

// What a drop brings: the first file reference of the drag, when there is one.
class DragItem {
public:
    explicit DragItem(std::optional<FolderItem> item)
        : item_(std::move(item))
    {
    }
    bool FolderItemAvailable() const { return item_.has_value(); }
    // Raises NilObjectException when no file reference is available.
    FolderItem folderItem() const;

private:
    std::optional<FolderItem> item_;
};

// A one-column list, one row selected at a time. Rows hold texts as bytes, so a name that is not
// valid UTF-8 reads back as it was added. Adding rows is cheap: the view catches up when the event
// loop runs or when the selection is asked for.
class Listbox : public Control {
public:
    Listbox(Window& window, std::string name, Control* parent, Geometry geometry, int locks,
        int tabIndex);
    ~Listbox() override;

    std::int64_t RowCount() const;
    void AddRow(const std::string& text);
    void RemoveAllRows();
    // OutOfBoundsException for a row outside the list.
    void RemoveRow(std::int64_t row);
    // OutOfBoundsException for a row or column outside the list.
    std::string CellValueAt(std::int64_t row, std::int64_t column) const;
    bool Selected(std::int64_t row) const;
    void setSelected(std::int64_t row, bool selected);

    // Makes the list a drop target for file references of the file-type filter.
    void AcceptFileDrop(const std::string& filter);

    std::function<void(Listbox&)> Open;
    std::function<void(Listbox&)> Change;
    std::function<void(Listbox&)> DoubleClick;
    std::function<void(Listbox&, const DragItem&, std::int64_t action)> DropObject;

private:
    void raiseOpen() override;
    // Accepts a drag that carries a local file; its drop raises DropObject.
    bool takeFileDrag(QDropEvent* event);
    struct Private;
    std::unique_ptr<Private> d_;
};

// The small arrow control; MouseUp is delivered only after a MouseDown that returned true.
class PopupArrow : public Control {
public:
    PopupArrow(Window& window, std::string name, Control* parent, Geometry geometry, int locks,
        int tabIndex);

    // 2 points up.
    void setFacingDirection(int direction);

    std::function<bool(PopupArrow&, int x, int y)> MouseDown;
    std::function<void(PopupArrow&, int x, int y)> MouseUp;
};

} // namespace platform
