#include "platform/ui/DisplayServer.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace platform {

void sendQueuedDisplayRequests()
{
    // Qt offers no call that sends its queue without running the event loop, which would run
    // other handlers inside the caller's: the queue is flushed on Qt's own connection instead.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform names an X11 interface too, without a connection.
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
        xcb_flush(connection);
}

} // namespace platform
