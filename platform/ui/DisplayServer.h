#pragma once

namespace platform {

// Sends the display server every request that Qt holds for it. Qt sends them when its event loop
// next takes an event from the server, which may be long after a change that brings none back,
// such as a window's opacity set from a timer while the pointer keeps still. Nothing to do on a
// platform without an X server connection (offscreen).
void sendQueuedDisplayRequests();

} // namespace platform
