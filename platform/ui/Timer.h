#pragma once

#include "platform/ui/Control.h"

#include <functional>
#include <string>

class QTimer;

namespace platform {

// A timer of a window; it has no appearance. Action is raised each time it fires, only while it is
// Enabled and its window is open. Setting RunMode or Period restarts the count of a running timer.
class Timer : public Control {
public:
    enum Mode : int { Off = 0, Single = 1, Multiple = 2 };

    Timer(Window& window, std::string name, Control* parent, Geometry geometry, int locks,
        int tabIndex);
    ~Timer() override;

    // Single fires once after Period and then reads Off again; Multiple fires every Period.
    // Another value raises InvalidArgumentException.
    int RunMode() const;
    void setRunMode(int mode);
    // In milliseconds, 1000 at creation; below 1 raises InvalidArgumentException.
    int Period() const;
    void setPeriod(int milliseconds);

    std::function<void(Timer&)> Action;

private:
    friend class ManualTimerClock;
    void restart();
    void stop();
    // The period has run out.
    void elapse();

    int mode_ = Off;
    int period_ = 1000;
    QTimer* clock_;
};

} // namespace platform
