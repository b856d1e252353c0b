#pragma once

#include <QString>

class QFontMetrics;
class QGroupBox;

namespace platform {

// The text shortened in its middle with "…" to the longest that fits `room` pixels, both ends kept
// alike (a character is never split); the whole text where it fits.
QString elidedInTheMiddle(const QString& text, const QFontMetrics& metrics, int room);

// The title that `box` shows for `caption`, shortened in its middle where the whole caption does
// not fit the room it has: from where the title starts to the box's far edge, or to the first
// control that lies over the title's line (one made after the box, as the parent-folder arrow),
// with the same margin as before the title.
QString fittedTitle(const QGroupBox& box, const QString& caption);

} // namespace platform
