#pragma once

namespace platform {

// Raises ThreadAccessingUIException unless the caller runs on the application's main thread.
void requireMainThread();

} // namespace platform
