/*
 * Raises a label's events: Open through the dispatcher, and, once watchMouse has put a filter
 * (owned by the control's context) on the QLabel, MouseEnter and MouseExit for the pointer and
 * MouseDown for a press.
 */
#include "platform/ui/ControlEvent.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventFilter.h"

#include <QLabel>
#include <QMouseEvent>

namespace platform {

void Label::raiseOpen()
{
    raiseEvent(Open, *this);
}

void Label::watchMouse()
{
    new EventFilter(label_, context(), [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::Enter:
            raiseEvent(MouseEnter, *this);
            return false;
        case QEvent::Leave:
            raiseEvent(MouseExit, *this);
            return false;
        case QEvent::MouseButtonPress: {
            if (!MouseDown || !label_->isEnabled())
                return false;
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            bool taken = false;
            dispatch([&] { taken = MouseDown(*this, at.x(), at.y()); });
            // True only when the label is enabled and a bound MouseDown took the press; false lets
            // the press go on to the window.
            return taken;
        }
        default:
            return false;
        }
    });
}

} // namespace platform
