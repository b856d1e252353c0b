/*
 * Tests Timer with a ManualTimerClock that only the test moves on, through TimedWindow, whose two
 * timers share one Action that appends a line per firing. The fixture points the window at its own
 * millisecond count, so advance, stepping one millisecond at a time, stamps each line with the
 * time it fired, while leap moves in one step and stamps "-". The lines show that a Single timer
 * reads 0 within its own firing and Off afterwards, that a Multiple one reads 2, that setting the
 * mode or the period restarts the count, and that firings within one leap come in time order.
 */
#include "UiTestSupport.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/ManualTimerClock.h"
#include "platform/ui/Timer.h"

#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Two timers that record each firing as "<name> at <time> reads <RunMode>", the time as the test
// keeps it, "-" when it keeps none.
class TimedWindow : public Window {
public:
    Timer& first() const { return control<Timer>("First"); }
    Timer& second() const { return control<Timer>("Second"); }

    std::vector<std::string> fired;
    std::function<void(Timer&)> onFirst;
    // Null stamps firings as "-"; the fixture points it at its own count.
    const std::int64_t* time = nullptr;

protected:
    void CreateControls() override
    {
        for (const char* name : { "First", "Second" }) {
            addControl<Timer>(name, nullptr, {}, 0, 0).Action = [this](Timer& timer) {
                fired.push_back(timer.Name() + " at " + (time ? std::to_string(*time) : "-")
                    + " reads " + std::to_string(timer.RunMode()));
                // Runs only for First, after the line is recorded, so a handler that throws or
                // starts Second still leaves First's line in place.
                if (onFirst && &timer == &first())
                    onFirst(timer);
            };
        }
    }
};

class TimerTest : public UiTest {
protected:
    using Fired = std::vector<std::string>;

    TimerTest() { window->time = &now; }

    // Moves the clock on a millisecond at a time, so each firing is recorded at its own time.
    void advance(std::int64_t milliseconds)
    {
        for (std::int64_t step = 0; step < milliseconds; ++step) {
            ++now;
            clock.advance(1);
        }
    }

    // Moves the clock on in one step, within which the test knows no time.
    void leap(std::int64_t milliseconds)
    {
        // Cleared for the single advance, because timers firing within it have no known time.
        window->time = nullptr;
        clock.advance(milliseconds);
        now += milliseconds;
        window->time = &now;
    }

    // Declared before window, so the clock is constructed before the timers are built.
    ManualTimerClock clock;
    std::int64_t now = 0;
    std::shared_ptr<TimedWindow> window = Window::instance<TimedWindow>();
};

TEST_F(TimerTest, BuiltOffWithASecondPeriod)
{
    EXPECT_EQ(window->first().RunMode(), Timer::Off);
    EXPECT_EQ(window->first().Period(), 1000);
    EXPECT_TRUE(window->first().Enabled());
    EXPECT_FALSE(window->first().widget()->isVisible());
    advance(5000);
    EXPECT_TRUE(window->fired.empty());
}

TEST_F(TimerTest, SingleFiresOnceAfterItsPeriodAndThenReadsOff)
{
    auto& timer = window->first();
    timer.setRunMode(Timer::Single);
    timer.setPeriod(100);
    // 99 ms is one short of the period; the 100th fires, and the extra second shows a Single timer
    // does not fire again.
    advance(99);
    EXPECT_TRUE(window->fired.empty());
    EXPECT_EQ(timer.RunMode(), Timer::Single);
    advance(1);
    advance(1000);
    EXPECT_EQ(window->fired, Fired { "First at 100 reads 0" });
    EXPECT_EQ(timer.RunMode(), Timer::Off);
}

TEST_F(TimerTest, MultipleFiresEveryPeriodUntilTurnedOff)
{
    auto& timer = window->first();
    timer.setRunMode(Timer::Multiple);
    timer.setPeriod(50);
    // 175 ms covers firings at 50, 100 and 150.
    advance(175);
    timer.setRunMode(Timer::Off);
    advance(1000);
    EXPECT_EQ(window->fired,
        (Fired { "First at 50 reads 2", "First at 100 reads 2", "First at 150 reads 2" }));
}

// The order a window sets them in: the mode first, then the period.
TEST_F(TimerTest, SettingTheModeOrThePeriodStartsTheCountAgain)
{
    auto& timer = window->first();
    timer.setRunMode(Timer::Multiple);
    // With the default period of 1000 nothing fires in these 30 ms; setting the period at 30
    // restarts the count, so it fires at 80, and setting the mode again at 100 restarts it once
    // more, so the next firing is at 150 rather than 130.
    advance(30);
    timer.setPeriod(50);
    advance(50);
    advance(20);
    timer.setRunMode(Timer::Multiple);
    advance(50);
    EXPECT_EQ(window->fired, (Fired { "First at 80 reads 2", "First at 150 reads 2" }));
}

TEST_F(TimerTest, ATimerStartedByAHandlerFiresWithinTheSameStep)
{
    window->second().setPeriod(30);
    window->onFirst = [this](Timer&) { window->second().setRunMode(Timer::Multiple); };
    window->first().setPeriod(100);
    window->first().setRunMode(Timer::Single);
    // First fires at 100 and starts Second, which then fires at 130 and 160 within the same leap.
    leap(170);
    EXPECT_EQ(window->fired,
        (Fired { "First at - reads 0", "Second at - reads 2", "Second at - reads 2" }));
    // Counted from the first timer's firing at 100, not from either end of the step.
    advance(20);
    // Next at 160 + 30 = 190.
    EXPECT_EQ(window->fired.back(), "Second at 190 reads 2");
}

TEST_F(TimerTest, TimersFireInTheOrderOfTheirTimes)
{
    window->first().setPeriod(70);
    window->second().setPeriod(40);
    window->first().setRunMode(Timer::Multiple);
    window->second().setRunMode(Timer::Multiple);
    // Second at 40, First at 70, Second at 80 and 120, First at 140.
    leap(140);
    EXPECT_EQ(window->fired,
        (Fired { "Second at - reads 2", "First at - reads 2", "Second at - reads 2",
            "Second at - reads 2", "First at - reads 2" }));
}

TEST_F(TimerTest, ADisabledTimerOrOneOfAClosedWindowRaisesNothing)
{
    auto& timer = window->first();
    timer.setPeriod(10);
    timer.setRunMode(Timer::Multiple);
    timer.setEnabled(false);
    // Disabled, the timer fires nothing for 50 ms; enabled again, it fires at 60.
    advance(50);
    EXPECT_TRUE(window->fired.empty());
    timer.setEnabled(true);
    advance(10);
    EXPECT_EQ(window->fired, Fired { "First at 60 reads 2" });

    // After Close no more firings, however long the clock runs.
    window->Close();
    advance(100);
    EXPECT_EQ(window->fired.size(), 1u);
}

TEST_F(TimerTest, AModeOrPeriodOutOfRangeIsRefusedAndChangesNothing)
{
    auto& timer = window->first();
    timer.setRunMode(Timer::Single);
    timer.setPeriod(40);
    EXPECT_THROW(timer.setRunMode(3), InvalidArgumentException);
    EXPECT_THROW(timer.setRunMode(-1), InvalidArgumentException);
    EXPECT_THROW(timer.setPeriod(0), InvalidArgumentException);
    EXPECT_EQ(timer.RunMode(), Timer::Single);
    EXPECT_EQ(timer.Period(), 40);
    advance(40);
    // Single with period 40 still in force: one firing, at 40.
    EXPECT_EQ(window->fired, Fired { "First at 40 reads 0" });
}

TEST_F(TimerTest, AFailingActionIsReportedAndTheTimerGoesOn)
{
    window->onFirst = [](Timer&) { throw IOException("The disk is full", 28); };
    window->first().setPeriod(10);
    window->first().setRunMode(Timer::Multiple);
    advance(20);
    // Each of the two firings throws; each error reaches the application, and the timer keeps
    // firing.
    EXPECT_EQ(window->fired.size(), 2u);
    EXPECT_EQ(application.errors,
        (std::vector<std::string> {
            "IOException: The disk is full", "IOException: The disk is full" }));
    // Emptied so the fixture's closing check on errors passes.
    application.errors.clear();
}

// Without the manual clock the event loop's timers run: the one test that waits.
TEST(RealTimerTest, TimersFireOnTheEventLoop)
{
    RecordingApplication application;
    application.registerAsCurrent();
    auto window = Window::instance<TimedWindow>();
    window->first().setPeriod(5);
    window->first().setRunMode(Timer::Single);
    window->second().setPeriod(5);
    window->second().setRunMode(Timer::Multiple);
    // Waits up to 5000 ms on the real event loop for at least four firings; with no time kept,
    // every line is stamped "-".
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->fired.size() >= 4; }, 5000));
    // The Single timer fires once; every other line is Second's.
    EXPECT_EQ(std::count(window->fired.begin(), window->fired.end(), "First at - reads 0"), 1);
    EXPECT_EQ(std::count(window->fired.begin(), window->fired.end(), "Second at - reads 2"),
        static_cast<long>(window->fired.size()) - 1);
    EXPECT_TRUE(application.errors.empty());
}

} // namespace
