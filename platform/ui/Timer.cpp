/*
 * A window control with no appearance that raises Action after each period, but only while its
 * window is open and it is Enabled. A QTimer drives it, unless a ManualTimerClock is current; in
 * that case the manual clock is started instead. Each setter checks its value and then calls
 * restart, which stops both clocks and starts one of them according to the mode.
 */
#include "platform/ui/Timer.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/ControlEvent.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/ManualTimerClock.h"
#include "platform/ui/Window.h"

#include <QTimer>
#include <QWidget>

namespace platform {

Timer::Timer(
    Window& window, std::string name, Control* parent, Geometry geometry, int locks, int tabIndex)
    : Control(window, std::move(name), parent, geometry, locks, tabIndex)
    , clock_(new QTimer(context()))
{
    // A widget that is never shown gives the timer what every control has: a place among its
    // window's children and the Enabled state.
    auto* placeholder = new QWidget;
    attach(placeholder);
    placeholder->hide();
    // Using context() as the receiver ties the connection's lifetime to that object.
    QObject::connect(clock_, &QTimer::timeout, context(), [this] { elapse(); });
}

Timer::~Timer()
{
    stop();
}

int Timer::RunMode() const
{
    requireMainThread();
    return mode_;
}

void Timer::setRunMode(int mode)
{
    requireMainThread();
    if (mode != Off && mode != Single && mode != Multiple)
        throw InvalidArgumentException("A timer's RunMode is 0 (off), 1 (single) or 2 (multiple), "
                                       "not "
            + std::to_string(mode) + ".");
    mode_ = mode;
    // A running timer begins a fresh count; for example, changing Period from 1000 to 250 halfway
    // through waits a further 250 ms.
    restart();
}

int Timer::Period() const
{
    requireMainThread();
    return period_;
}

void Timer::setPeriod(int milliseconds)
{
    requireMainThread();
    if (milliseconds < 1)
        throw InvalidArgumentException("A timer's Period is at least 1 millisecond, not "
            + std::to_string(milliseconds) + ".");
    period_ = milliseconds;
    restart();
}

void Timer::restart()
{
    stop();
    if (mode_ == Off)
        return;
    if (ManualTimerClock* manual = ManualTimerClock::current()) {
        // The QTimer stays stopped, and the manual clock is told whether to repeat.
        manual->start(*this, period_, mode_ == Multiple);
        return;
    }
    clock_->setSingleShot(mode_ == Single);
    clock_->start(period_);
}

void Timer::stop()
{
    // Both clocks are stopped, because the one that was started depends on which ManualTimerClock
    // was current at that moment.
    clock_->stop();
    if (ManualTimerClock* manual = ManualTimerClock::current())
        manual->stop(*this);
}

// A closed window's timers wait for it to go away without acting on it.
void Timer::elapse()
{
    // Switching to Off before Action is raised means a handler reads RunMode as Off and can set
    // Single again to restart the timer.
    if (mode_ == Single)
        mode_ = Off;
    if (window().isOpen() && Enabled())
        raiseEvent(Action, *this);
}

} // namespace platform
