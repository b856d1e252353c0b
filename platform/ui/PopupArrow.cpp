/*
 * Implements PopupArrow as a control whose widget paints a filled triangle. An event filter turns
 * its mouse presses and releases into MouseDown and MouseUp. A press records whether MouseDown
 * returned true. Only then is the next release raised as MouseUp, and the flag is cleared, so one
 * press yields at most one MouseUp. setFacingDirection stores the direction on the widget and
 * repaints it.
 */
#include "platform/ui/ControlEvent.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EventFilter.h"
#include "platform/ui/MainThread.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace platform {

namespace {

constexpr int facingUp = 2;

// A small filled triangle: pointing up for direction 2, down otherwise.
class ArrowWidget : public QWidget {
public:
    int direction = facingUp;
    // The last press's MouseDown answered true: its release is delivered.
    bool pressHandled = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(
            isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        // A one-pixel inset keeps the antialiased edges inside the widget.
        const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
        const qreal middle = area.center().x();
        const QPolygonF triangle = direction == facingUp
            ? QPolygonF({ area.bottomLeft(), area.bottomRight(), { middle, area.top() } })
            : QPolygonF({ area.topLeft(), area.topRight(), { middle, area.bottom() } });
        painter.drawPolygon(triangle);
    }
};

} // namespace

PopupArrow::PopupArrow(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : Control(window, std::move(name), parent, geometry, locks, tabIndex)
{
    auto* arrow = new ArrowWidget;
    attach(arrow);
    new EventFilter(arrow, context(), [this, arrow](QEvent* event) {
        const bool press = event->type() == QEvent::MouseButtonPress;
        // Events other than presses and releases pass on untouched.
        if (!press && event->type() != QEvent::MouseButtonRelease)
            return false;
        // On a disabled arrow, presses and releases are swallowed and raise nothing.
        if (!arrow->isEnabled())
            return true;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (press) {
            // Cleared first, so a press with no handler, or whose handler returns false, leaves no
            // release to deliver.
            arrow->pressHandled = false;
            if (MouseDown)
                dispatch([&] { arrow->pressHandled = MouseDown(*this, at.x(), at.y()); });
        } else if (arrow->pressHandled) {
            arrow->pressHandled = false;
            raiseEvent(MouseUp, *this, at.x(), at.y());
        }
        // Consuming the event keeps the widget from handling the mouse itself.
        return true;
    });
}

void PopupArrow::setFacingDirection(int direction)
{
    requireMainThread();
    // The cast relies on the ArrowWidget attached in the constructor being the control's widget.
    auto* arrow = static_cast<ArrowWidget*>(widget());
    arrow->direction = direction;
    arrow->update();
}

} // namespace platform
