#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ControlList.h"

#include <memory>
#include <string>

namespace platform {

// A pane: a control that holds controls of its own, built by its own Layout and CreateControls
// when the window adds it. Its controls are placed in the pane's coordinates (its top left corner
// is 0, 0) and follow their locks as the pane's size departs from its designed size; their Open
// events are raised by the window with the window's other controls. The pane itself takes no
// keyboard focus and paints no background: the window shows through it.
class ContainerControl : public Control {
public:
    ContainerControl(Window& window, std::string name, Control* parent, Geometry geometry,
        int locks, int tabIndex);

    // The control of the pane registered under the name, as its kind; NilObjectException when
    // there is none of that kind.
    template <class C> C& control(const std::string& name) const { return controls_.get<C>(name); }

protected:
    virtual void Layout() { }
    virtual void CreateControls() { }

    // The size the pane is designed at; its controls' locks measure from it. Until it is set,
    // the size the window gave the pane.
    void setSize(int width, int height);

    // Makes a control of the pane; a nil parent is the pane itself.
    template <class C>
    C& addControl(
        const std::string& name, Control* parent, Geometry geometry, int locks, int tabIndex)
    {
        return controls_.add(std::unique_ptr<C>(
            new C(window(), name, parent ? parent : this, geometry, locks, tabIndex)));
    }

private:
    void build() override;
    void raiseOpen() override;
    const ControlList* ownControls() const override { return &controls_; }
    void placed() override;

    int designWidth_;
    int designHeight_;
    ControlList controls_;
};

} // namespace platform
