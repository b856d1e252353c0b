#pragma once

namespace platform {

// The system's mouse cursors that a control can show while the mouse is over it.
enum class Cursors { StandardPointer, FingerPointer };

} // namespace platform
