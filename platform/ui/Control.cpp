#include "platform/ui/Control.h"

#include "platform/ui/MainThread.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QWidget>

namespace platform {

namespace {

// Sizes are in the same points as the geometry, which the screen shows one to a pixel: a font
// sized in typographic points would outgrow the fields laid out for it.
QFont fontOfSize(QFont font, int points)
{
    font.setPixelSize(points);
    return font;
}

// Every control starts in the application's font at 12 points.
QFont systemFont()
{
    return fontOfSize(QApplication::font(), 12);
}

// Turns one style of the widget's font on or off, its size and family kept.
void restyleFont(QWidget* widget, void (QFont::*style)(bool), bool on)
{
    requireMainThread();
    QFont font = widget->font();
    (font.*style)(on);
    widget->setFont(font);
}

} // namespace

Control::Control(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : window_(window)
    , name_(std::move(name))
    , parent_(parent)
    , created_(geometry)
    , current_(geometry)
    , locks_(locks)
    , tabIndex_(tabIndex)
{
    requireMainThread();
    context_ = std::make_unique<QObject>();
}

Control::~Control() = default;

void Control::attach(QWidget* widget)
{
    widget_ = widget;
    widget->setParent(parent_ ? parent_->widget() : window_.widget());
    widget->setFont(systemFont());
    place();
    widget->show();
    // A control made later lies above the ones made before it, also over a group box's frame.
    widget->raise();
}

void Control::relayout(int grownWidth, int grownHeight)
{
    current_ = created_;
    if ((locks_ & LockLeft) && (locks_ & LockRight))
        current_.width += grownWidth;
    else if (locks_ & LockRight)
        current_.left += grownWidth;
    if ((locks_ & LockTop) && (locks_ & LockBottom))
        current_.height += grownHeight;
    else if (locks_ & LockBottom)
        current_.top += grownHeight;
    place();
}

// The widget sits in its parent's widget: in the window's, below its menu bar; inside a group box,
// window coordinates less the box's position; a pane's controls are measured from the pane's
// corner already.
void Control::place()
{
    const bool measuredFromParent = parent_ && !parent_->ownControls();
    const int left = current_.left - (measuredFromParent ? parent_->current_.left : 0);
    const int top = current_.top - (measuredFromParent ? parent_->current_.top : 0)
        + (parent_ ? 0 : window_.contentTop());
    widget_->setGeometry(left, top, current_.width, current_.height);
    placed();
}

bool Control::Enabled() const
{
    requireMainThread();
    return !widget_->testAttribute(Qt::WA_ForceDisabled);
}

void Control::setEnabled(bool enabled)
{
    requireMainThread();
    widget_->setEnabled(enabled);
}

bool Control::Visible() const
{
    requireMainThread();
    return !widget_->isHidden();
}

void Control::setVisible(bool visible)
{
    requireMainThread();
    widget_->setVisible(visible);
}

void Control::setHelpTag(const std::string& text)
{
    requireMainThread();
    widget_->setToolTip(toShownQString(text));
    helpTag_ = text;
}

void Control::SetFocus()
{
    requireMainThread();
    widget_->setFocus(Qt::OtherFocusReason);
    if (window_.Visible())
        widget_->window()->activateWindow();
}

// The control is its window's focus widget, whether or not the window is the active one.
bool Control::hasFocus() const
{
    requireMainThread();
    return widget_->window()->focusWidget() == widget_;
}

void Control::setFontSize(int points)
{
    requireMainThread();
    widget_->setFont(fontOfSize(widget_->font(), points));
}

void Control::setBold(bool bold)
{
    restyleFont(widget_, &QFont::setBold, bold);
}

void Control::setItalic(bool italic)
{
    restyleFont(widget_, &QFont::setItalic, italic);
}

void Control::setUnderline(bool underline)
{
    restyleFont(widget_, &QFont::setUnderline, underline);
}

} // namespace platform
