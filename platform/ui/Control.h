#pragma once

#include "platform/ui/MouseCursor.h"

#include <cstdint>
#include <memory>
#include <string>

class QObject;
class QWidget;

namespace platform {

class ControlList;
class Window;

// Window edges a control keeps its distance from when the window is resized.
enum Lock : int { LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };

// Position and size in points, measured from the top left corner of the window's content area,
// also for a control inside a group box.
struct Geometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Geometry&) const = default;
};

// TextAlignment values.
enum Alignment : int { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

// A control of a window. Every operation raises ThreadAccessingUIException off the main thread.
// Controls are made by Window::addControl and live as long as their window.
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    Window& window() const { return window_; }
    Control* parentControl() const { return parent_; }
    int TabIndex() const { return tabIndex_; }
    int locks() const { return locks_; }

    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);

    // The tooltip; a carriage return or line feed breaks it into lines.
    const std::string& HelpTag() const { return helpTag_; }
    void setHelpTag(const std::string& text);

    void SetFocus();
    bool hasFocus() const;

    // Current geometry, following the locks since creation: in window coordinates, or in its
    // pane's for a control that a pane holds.
    Geometry geometry() const { return current_; }

    void setFontSize(int points);
    void setBold(bool bold);
    void setItalic(bool italic);
    void setUnderline(bool underline);

    // The cursor shown while the mouse is over the control.
    void setMouseCursor(Cursors cursor);

    // The Qt widget behind the control, for the platform and for tests' simulated input.
    QWidget* widget() const { return widget_; }

protected:
    Control(Window& window, std::string name, Control* parent, Geometry geometry, int locks,
        int tabIndex);
    // Takes the widget that shows the control; it becomes a child of the parent's widget.
    void attach(QWidget* widget);
    // Raised once the window has been built; controls with an Open event override it.
    virtual void raiseOpen() { }
    // Run once the control is registered with its holder: a pane builds its own controls.
    virtual void build() { }
    // The controls that this control holds of its own (a pane's); they are measured from its
    // corner. Nil for every other kind.
    virtual const ControlList* ownControls() const { return nullptr; }
    // Run each time the control has been placed.
    virtual void placed() { }
    // Lives as long as the control: the context of its connections and event filters, so none of
    // them reaches the control once it is gone while its widget waits for deletion.
    QObject* context() const { return context_.get(); }

private:
    friend class Window;
    friend class ControlList;
    void relayout(int grownWidth, int grownHeight);
    void place();

    Window& window_;
    std::string name_;
    Control* parent_;
    Geometry created_;
    Geometry current_;
    int locks_;
    int tabIndex_;
    std::string helpTag_;
    QWidget* widget_ = nullptr;
    std::unique_ptr<QObject> context_;
};

} // namespace platform
