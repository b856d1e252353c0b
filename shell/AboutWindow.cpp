/*
 * Shows a borderless about box that fades in, holds, fades out and closes itself. CreateControls
 * builds its labels and timers from two tables and then wires their handlers. Event_Open centres
 * the box on the first screen and makes it fully transparent. The three timers share timerCounter_
 * as an opacity percent: FadeInTimer raises it to full, then starts AboutTimer once, and when that
 * fires it starts FadeOutTimer, which lowers the opacity and closes the window. A click during the
 * hold skips straight to the fade-out, and the URL label opens the home page.
 */
#include "shell/AboutWindow.h"

#include "shell/App.h"
#include "shell/MakerWebSite.h"

#include "platform/text/Text.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShowURL.h"

namespace {

using platform::Label;
using platform::Timer;

constexpr int leftTop = platform::LockLeft | platform::LockTop;

struct LabelRow {
    const char* name;
    platform::Geometry geometry;
    int tabIndex;
    std::string (*text)(); // nullptr: empty at creation
    int fontSize;
    bool bold;
    bool underline;
    std::uint32_t color;
};

std::string developedText()
{
    return AboutWindow::DevelopedLabelText({});
}

std::string homePageText()
{
    return MakerWebSite::homePage;
}

// The rows are added in this order; NameLabel has no text here and gets it at Open, from the
// running version.
const LabelRow labelTable[] = {
    { "NameLabel", { 10, 10, 280, 20 }, 0, nullptr, 12, true, false, 0x000000 },
    { "DevelopedLabel", { 10, 40, 280, 20 }, 1, developedText, 12, false, false, 0x000000 },
    { "URLLabel", { 10, 70, 280, 20 }, 2, homePageText, 10, false, true, 0x0000FF },
};

struct TimerRow {
    const char* name;
    int runMode;
    int period;
};

// FadeInTimer runs from the moment the window is built.
const TimerRow timerTable[] = {
    { "FadeInTimer", Timer::Multiple, 50 },
    { "AboutTimer", Timer::Off, 10000 },
    { "FadeOutTimer", Timer::Off, 50 },
};

// For example, 50 gives 0.5; the timers only pass values from 0 to 100 in steps of 10.
double opacityOf(std::int64_t percent)
{
    return static_cast<double>(percent) / 100.0;
}

// The start that centres `size` on a screen side from `origin` of `length`, the half truncated
// toward zero.
int centred(int origin, int length, int size)
{
    // Widened to 64 bits so the difference cannot overflow; for example, origin 0, length 1921 and
    // size 300 give 1621 / 2 = 810.
    return static_cast<int>(origin + (std::int64_t { length } - size) / 2);
}

} // namespace

std::shared_ptr<AboutWindow> AboutWindow::instance()
{
    return platform::Window::instance<AboutWindow>();
}

void AboutWindow::Layout()
{
    setBackdrop(AboutWindowMetalPicture());
    setSize(300, 100);
    setMinimumSize(300, 100);
    setMaximumSize(300, 100);
    setType(PlainBox);
    setTitle({});
    setButtons(false, false, false);
    setResizeable(false);
}

void AboutWindow::CreateControls()
{
    for (const LabelRow& row : labelTable) {
        auto& label = addControl<Label>(row.name, nullptr, row.geometry, leftTop, row.tabIndex);
        if (row.text)
            label.setText(row.text());
        label.setTextAlignment(platform::AlignCenter);
        label.setMultiline(false);
        label.setFontSize(row.fontSize);
        label.setBold(row.bold);
        label.setItalic(false);
        label.setUnderline(row.underline);
        label.setTextColor(row.color);
    }
    for (const TimerRow& row : timerTable) {
        auto& timer = addControl<Timer>(row.name, nullptr, {}, 0, 0);
        timer.setRunMode(row.runMode);
        timer.setPeriod(row.period);
        // Every timer is enabled, so only its run mode decides whether it fires, and FadeInTimer
        // alone starts as Multiple.
        timer.setEnabled(true);
    }

    // Wired once every control exists, since these handlers belong to controls the two loops just
    // added.
    NameLabel().Open = [this](Label& label) { NameLabel_Open(label); };
    URLLabel().MouseEnter = [this](Label& label) { URLLabel_MouseEnter(label); };
    URLLabel().MouseExit = [this](Label& label) { URLLabel_MouseExit(label); };
    URLLabel().MouseDown
        = [this](Label& label, int x, int y) { return URLLabel_MouseDown(label, x, y); };
    FadeInTimer().Action = [this](Timer& timer) { FadeInTimer_Action(timer); };
    AboutTimer().Action = [this](Timer& timer) { AboutTimer_Action(timer); };
    FadeOutTimer().Action = [this](Timer& timer) { FadeOutTimer_Action(timer); };
}

void AboutWindow::NameLabel_Open(Label& label)
{
    const App& app = App::instance();
    label.setText(app.getName() + " " + platform::Str(app.MajorVersion()) + "."
        + platform::Str(app.MinorVersion()));
}

void AboutWindow::URLLabel_MouseEnter(Label& label)
{
    label.setMouseCursor(platform::Cursors::FingerPointer);
}

void AboutWindow::URLLabel_MouseExit(Label& label)
{
    label.setMouseCursor(platform::Cursors::StandardPointer);
}

bool AboutWindow::URLLabel_MouseDown(Label&, int, int)
{
    platform::ShowURL(MakerWebSite::homePage);
    return true;
}

void AboutWindow::FadeInTimer_Action(Timer& timer)
{
    // The counter goes 0, 10 … 100, setting opacity from 0 to 1.0 over eleven ticks; at 110 the
    // else branch runs.
    if (timerCounter_ <= 100) {
        setOpacity(opacityOf(timerCounter_));
        timerCounter_ += 10;
    } else {
        timer.setRunMode(Timer::Off);
        // Clamped back to 100 so the fade-out starts fully opaque rather than at 110.
        timerCounter_ = 100;
        // Set to Single so the hold fires once; Event_MouseDown relies on this mode to tell
        // whether the hold is running.
        AboutTimer().setRunMode(Timer::Single);
    }
}

void AboutWindow::AboutTimer_Action(Timer&)
{
    // Starts the fade-out from the 100 that FadeInTimer left in the counter.
    FadeOutTimer().setRunMode(Timer::Multiple);
}

void AboutWindow::FadeOutTimer_Action(Timer& timer)
{
    // The counter goes 100 down to 0 over eleven ticks; once it is -10 the timer stops and the
    // window closes, with opacity last set to 0.
    if (timerCounter_ >= 0) {
        setOpacity(opacityOf(timerCounter_));
        timerCounter_ -= 10;
    } else {
        timer.setRunMode(Timer::Off);
        Close();
    }
}

void AboutWindow::Event_Open()
{
    const platform::Geometry screen = platform::Screen(0);
    setLeft(centred(screen.left, screen.width, Width()));
    setTop(centred(screen.top, screen.height, Height()));
    // Reset on every open so a reopened box fades in from transparent, and set before the first
    // tick so it never flashes opaque.
    timerCounter_ = 0;
    setOpacity(opacityOf(timerCounter_));
}

// Only the hold can be cut short; every press counts as handled.
bool AboutWindow::Event_MouseDown(int, int)
{
    // A press during the fade-in finds AboutTimer still Off, as the table left it, and changes
    // nothing.
    if (AboutTimer().RunMode() == Timer::Single) {
        AboutTimer().setRunMode(Timer::Off);
        FadeOutTimer().setRunMode(Timer::Multiple);
    }
    return true;
}

std::shared_ptr<platform::Picture> AboutWindowMetalPicture()
{
    // A load that finds no picture leaves it empty, so the next window tries again.
    static std::shared_ptr<platform::Picture> cached;
    if (!cached)
        cached = platform::Picture::_OpenFromApp("AboutWindowMetalPicture.png");
    return cached;
}
