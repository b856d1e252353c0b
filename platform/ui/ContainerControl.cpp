/*
 * Backs a pane with a plain QWidget and remembers its designed size. build runs Layout, then
 * CreateControls, then moves the pane's controls by how far its current size differs from that
 * design.
 */
#include "platform/ui/ContainerControl.h"

#include "platform/ui/MainThread.h"

#include <QWidget>

namespace platform {

ContainerControl::ContainerControl(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : Control(window, std::move(name), parent, geometry, locks, tabIndex)
    , designWidth_(geometry.width)
    , designHeight_(geometry.height)
{
    attach(new QWidget);
}

void ContainerControl::setSize(int width, int height)
{
    requireMainThread();
    // Called from Layout, this sets the base that the pane's controls are designed against.
    designWidth_ = width;
    designHeight_ = height;
}

void ContainerControl::build()
{
    Layout();
    CreateControls();
    // Made at their designed places: now they follow their locks to the pane's size.
    placed();
}

void ContainerControl::raiseOpen()
{
    controls_.raiseOpen();
}

void ContainerControl::placed()
{
    const Geometry now = geometry();
    // Designed 400 wide and now 500: each control relays out with 100 of growth.
    controls_.relayout(now.width - designWidth_, now.height - designHeight_);
}

} // namespace platform
