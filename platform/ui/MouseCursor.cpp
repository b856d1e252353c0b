/*
 * Maps the cursor choice onto the control's Qt widget: FingerPointer shows a pointing hand, and
 * any other value shows the arrow.
 */
#include "platform/ui/Control.h"

#include "platform/ui/MainThread.h"

#include <QWidget>

namespace platform {

void Control::setMouseCursor(Cursors cursor)
{
    requireMainThread();
    widget()->setCursor(
        cursor == Cursors::FingerPointer ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace platform
