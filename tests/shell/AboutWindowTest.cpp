/*
 * Tests the About window: its frameless 300 x 100 box with three centred labels, centring on the
 * main screen, the fade-in, hold and fade-out run by three timers, which presses cut the hold,
 * reuse of a window that is still open, the address label opening a page, and the backdrop picture
 * taken from the bundle's resources. The fixture stubs the screen list and the opening of
 * addresses with seam overrides, and it advances a manual timer clock only through `at`. Every
 * tick therefore happens at a known millisecond after the About command. On teardown, the fixture
 * closes the windows and expects that no message was recorded.
 */
#include "shell/AboutWindow.h"
#include "AppHarness.h"
#include "DeferredDeletions.h"
#include "NamedCase.h"
#include "NewProcess.h"
#include "shell/App.h"

#include "platform/files/Bundle.h"
#include "platform/ui/ManualTimerClock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShowURL.h"

#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using platform::Timer;

namespace {

// Qt keeps a window's opacity in 255 steps.
constexpr double opacityStep = 1.0 / 255;

// Timeline of a window nobody presses, from the About command at 0: twelve fade-in ticks every
// 50 ms, the last one starting the hold; the fade-out starts when the hold ends and its twelfth
// tick closes the window.
constexpr int holdStarts = 600;
// holdEnds is 600 + 10000 = 10600 ms.
constexpr int holdEnds = holdStarts + 10000;
// closesUntouched is 10600 + 12 × 50 = 11200 ms.
constexpr int closesUntouched = holdEnds + 12 * 50;

// A registered App at the build's version in a temporary bundle, timers on a manual clock starting
// at 0, one 1440 x 900 screen, every web address opened and every message box recorded. At the end
// the windows left open close while messages are still recorded, and no error may have been
// reported.
class AboutWindowTest : public ::testing::Test {
protected:
    ~AboutWindowTest() override
    {
        // The windows are closed while the harness is still alive, since members are destroyed
        // only after this body, so any error raised while closing is recorded and fails the check
        // below.
        closeAllWindows();
        EXPECT_EQ(harness.messages, std::vector<std::string> {});
    }

    // Chooses About, as the menu command does.
    std::shared_ptr<AboutWindow> about()
    {
        EXPECT_TRUE(harness.app._AppleAbout_Action());
        return AboutWindow::instance();
    }

    // Moves the clock to `time` milliseconds after the first About command.
    void at(int time)
    {
        // `at` takes absolute times; the clock moves by the difference from the last one.
        clock.advance(time - now);
        now = time;
    }

    static double opacity(const AboutWindow& window) { return window.widget()->windowOpacity(); }

    // The colour drawn at the window's top left corner, where no label covers the backdrop, as
    // "#rrggbb".
    static std::string corner(const AboutWindow& window)
    {
        // The grab renders the whole widget. The labels start at 10, 10, so pixel 5, 5 shows only
        // the backdrop.
        return window.widget()->grab().toImage().pixelColor(5, 5).name().toStdString();
    }

    // RunModes of FadeInTimer, AboutTimer and FadeOutTimer.
    static std::vector<int> modes(const AboutWindow& window)
    {
        return { window.FadeInTimer().RunMode(), window.AboutTimer().RunMode(),
            window.FadeOutTimer().RunMode() };
    }

    // Expects the window open until just before `time` and closed at it.
    void expectClosesAt(const AboutWindow& window, int time)
    {
        // Checking one millisecond before and at `time` pins the close to that exact tick.
        at(time - 1);
        EXPECT_TRUE(window.isOpen()) << "closed before " << time;
        at(time);
        EXPECT_FALSE(window.isOpen()) << "still open at " << time;
        EXPECT_FALSE(window.Visible());
    }

    std::string resourcesFolder() const
    {
        return harness.bundleParent / (harness.bundleName + "/Contents/Resources");
    }

    AppHarness harness;
    platform::ManualTimerClock clock;
    int now = 0;
    std::vector<platform::Geometry> screens { { 0, 0, 1440, 900 } };
    std::vector<std::string> opened;

private:
    // These overrides are declared after screens and opened, so those members already exist when
    // the overrides are built, and the lambdas read them at each call.
    platform::SeamOverride<std::vector<platform::ScreenArea>()> screens_ { platform::screensSeam(),
        [this] {
            std::vector<platform::ScreenArea> areas;
            for (const platform::Geometry& screen : screens)
                areas.push_back({ screen, screen });
            return areas;
        } };
    platform::SeamOverride<bool(const std::string&)> browser_ { platform::showURLSeam(),
        [this](const std::string& url) {
            // Each address is recorded, and success is reported so nothing else is shown.
            opened.push_back(url);
            return true;
        } };
};

struct LabelLook {
    std::string name;
    QRect geometry;
    std::string text;
    int pixelSize;
    bool bold;
    bool underline;
    QColor color;
};

TEST_F(AboutWindowTest, APlainFixedBoxWithThreeCentredLabels)
{
    harness.bundleName = "Sample.app";
    const auto window = about();
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Type(), platform::Window::PlainBox);
    EXPECT_TRUE(window->widget()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->Title(), "");
    EXPECT_EQ(window->widget()->minimumSize(), QSize(300, 100));
    EXPECT_EQ(window->widget()->maximumSize(), QSize(300, 100));
    // On 1440 x 900, (1440 - 300) / 2 = 570 and (900 - 100) / 2 = 400.
    EXPECT_EQ(QRect(window->Left(), window->Top(), window->Width(), window->Height()),
        QRect(570, 400, 300, 100));

    const LabelLook looks[] = {
        { "NameLabel", { 10, 10, 280, 20 }, "Sample " + versionText(), 12, true, false, Qt::black },
        { "DevelopedLabel", { 10, 40, 280, 20 }, "Developed by \"Quorvane Software\"", 12, false,
            false, Qt::black },
        { "URLLabel", { 10, 70, 280, 20 }, "www.quorvane.example", 10, false, true, Qt::blue },
    };
    for (const LabelLook& look : looks) {
        // Labels are found by name, so a renamed control fails here.
        const auto& label = window->control<platform::Label>(look.name);
        const auto* widget = static_cast<const QLabel*>(label.widget());
        EXPECT_EQ(widget->geometry(), look.geometry) << look.name;
        EXPECT_EQ(label.Text(), look.text) << look.name;
        EXPECT_EQ(widget->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << look.name;
        EXPECT_FALSE(widget->wordWrap()) << look.name;
        EXPECT_EQ(widget->font().pixelSize(), look.pixelSize) << look.name;
        EXPECT_EQ(widget->font().bold(), look.bold) << look.name;
        EXPECT_EQ(widget->font().underline(), look.underline) << look.name;
        EXPECT_FALSE(widget->font().italic()) << look.name;
        EXPECT_EQ(widget->palette().color(QPalette::WindowText), look.color) << look.name;
    }
}

TEST_F(AboutWindowTest, TheTimersAsBuilt)
{
    const auto window = about();
    // As built, only the fade-in runs.
    EXPECT_EQ(modes(*window), (std::vector<int> { Timer::Multiple, Timer::Off, Timer::Off }));
    EXPECT_EQ(window->FadeInTimer().Period(), 50);
    EXPECT_EQ(window->AboutTimer().Period(), 10000);
    EXPECT_EQ(window->FadeOutTimer().Period(), 50);
}

struct ScreenCase : NamedCase {
    platform::Geometry screen;
    int left;
    int top;
};

class CentringTest : public AboutWindowTest, public ::testing::WithParamInterface<ScreenCase> { };

TEST_P(CentringTest, CentredOnTheWholeMainScreen)
{
    // The main screen is first in the list; the second screen must not affect centring.
    screens = { GetParam().screen, { 0, 0, 800, 600 } };
    const auto window = about();
    EXPECT_EQ(window->Left(), GetParam().left);
    EXPECT_EQ(window->Top(), GetParam().top);
}

// 1367 - 300 = 1067 halves to 533 and 769 - 100 = 669 halves to 334. For the right-hand screen,
// 1920 + 490 = 2410 and 924 / 2 = 462. For the screen above and to the left, -1280 + 490 = -790
// and -200 + 310 = 110.
INSTANTIATE_TEST_SUITE_P(Screens, CentringTest,
    ::testing::Values(ScreenCase { "Wide", { 0, 0, 1440, 900 }, 570, 400 },
        ScreenCase { "Laptop", { 0, 0, 1366, 768 }, 533, 334 },
        ScreenCase { "OddDifferencesTruncated", { 0, 0, 1367, 769 }, 533, 334 },
        ScreenCase { "MainScreenRightOfAnother", { 1920, 0, 1280, 1024 }, 2410, 462 },
        ScreenCase { "MainScreenAboveAndLeft", { -1280, -200, 1280, 720 }, -790, 110 },
        // Halves of negative differences go toward zero: -99 / 2 is -49, -1 / 2 is 0.
        ScreenCase { "SmallerThanTheWindow", { 0, 0, 201, 99 }, -49, 0 }),
    CaseName());

TEST_F(AboutWindowTest, FadesInHoldsTenSecondsFadesOutAndCloses)
{
    const auto window = about();
    // The window starts fully transparent.
    EXPECT_NEAR(opacity(*window), 0.0, opacityStep);
    // The first tick sets 0.0 again, then each one a tenth more.
    for (int tick = 0; tick <= 10; ++tick) {
        at(50 * (tick + 1));
        EXPECT_NEAR(opacity(*window), tick / 10.0, opacityStep) << "fade-in tick " << tick;
        EXPECT_EQ(modes(*window), (std::vector<int> { Timer::Multiple, Timer::Off, Timer::Off }));
    }
    at(holdStarts);
    EXPECT_EQ(modes(*window), (std::vector<int> { Timer::Off, Timer::Single, Timer::Off }));
    // At 10599 ms the hold is still running.
    at(holdEnds - 1);
    EXPECT_EQ(window->AboutTimer().RunMode(), Timer::Single);
    at(holdEnds);
    EXPECT_EQ(modes(*window), (std::vector<int> { Timer::Off, Timer::Off, Timer::Multiple }));
    // The fade-out has started but has not ticked yet, so the window is still fully opaque.
    EXPECT_NEAR(opacity(*window), 1.0, opacityStep);
    for (int tick = 0; tick <= 10; ++tick) {
        // Fade-out ticks at 10650 to 11150 ms set 1.0 down to 0.0; the next one, at 11200, closes
        // the window.
        at(holdEnds + 50 * (tick + 1));
        EXPECT_NEAR(opacity(*window), 1.0 - tick / 10.0, opacityStep) << "fade-out tick " << tick;
    }
    expectClosesAt(*window, closesUntouched);
    EXPECT_EQ(window->FadeOutTimer().RunMode(), Timer::Off);
}

struct PressCase : NamedCase {
    int pressAt;
    bool cutsTheHold;
};

class PressTest : public AboutWindowTest, public ::testing::WithParamInterface<PressCase> { };

TEST_P(PressTest, OnlyAPressDuringTheHoldStartsTheFadeOut)
{
    const auto window = about();
    at(GetParam().pressAt);
    const std::vector<int> before = modes(*window);
    // A press is handled in every phase; only the timer modes show whether it did anything.
    EXPECT_TRUE(window->Event_MouseDown(150, 50));
    if (!GetParam().cutsTheHold) {
        EXPECT_EQ(modes(*window), before);
        expectClosesAt(*window, closesUntouched);
        return;
    }
    EXPECT_EQ(modes(*window), (std::vector<int> { Timer::Off, Timer::Off, Timer::Multiple }));
    // The first fade-out tick after the press sets 1.0, and the window closes twelve ticks after
    // the press. A press at 5000 ms closes it at 5600.
    at(GetParam().pressAt + 50);
    EXPECT_NEAR(opacity(*window), 1.0, opacityStep);
    expectClosesAt(*window, GetParam().pressAt + 12 * 50);
}

// Presses during the fade-in are ignored, and so are presses once the fade-out has started;
// presses from the hold's first to its last millisecond cut it.
INSTANTIATE_TEST_SUITE_P(Presses, PressTest,
    ::testing::Values(PressCase { "BeforeTheFirstTick", 0, false },
        PressCase { "DuringTheFadeIn", 300, false },
        PressCase { "AsTheHoldStarts", holdStarts, true },
        PressCase { "DuringTheHold", 5000, true },
        PressCase { "AtTheLastMomentOfTheHold", holdEnds - 1, true },
        PressCase { "AsTheFadeOutStarts", holdEnds, false },
        PressCase { "DuringTheFadeOut", holdEnds + 225, false }),
    CaseName());

TEST_F(AboutWindowTest, APressOnAnyTextButTheAddressCutsTheHold)
{
    const auto window = about();
    at(5000);
    // A press on the address leaves the hold running, while one on the other label starts the
    // fade-out.
    QTest::mouseClick(window->URLLabel().widget(), Qt::LeftButton, {}, QPoint(140, 10));
    EXPECT_EQ(window->AboutTimer().RunMode(), Timer::Single);
    QTest::mouseClick(window->DevelopedLabel().widget(), Qt::LeftButton, {}, QPoint(140, 10));
    EXPECT_EQ(modes(*window), (std::vector<int> { Timer::Off, Timer::Off, Timer::Multiple }));
}

struct AboutAgainCase : NamedCase {
    int aboutAt;
};

class AboutAgainTest : public AboutWindowTest,
                       public ::testing::WithParamInterface<AboutAgainCase> { };

TEST_P(AboutAgainTest, ShowsTheSameWindowAndTheFadeGoesOn)
{
    const auto window = about();
    at(GetParam().aboutAt);
    const double shownOpacity = opacity(*window);
    const std::vector<int> shownModes = modes(*window);
    // The command returns the open window and changes neither its opacity nor its timers, so it
    // still closes at 11200 ms.
    EXPECT_EQ(about(), window);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(opacity(*window), shownOpacity);
    EXPECT_EQ(modes(*window), shownModes);
    expectClosesAt(*window, closesUntouched);

    // Once the first window has closed, the command builds a new one that starts fading in from
    // the beginning.
    const auto next = about();
    EXPECT_NE(next, window);
    EXPECT_TRUE(next->Visible());
    EXPECT_NEAR(opacity(*next), 0.0, opacityStep);
    EXPECT_EQ(modes(*next), (std::vector<int> { Timer::Multiple, Timer::Off, Timer::Off }));
}

INSTANTIATE_TEST_SUITE_P(Phases, AboutAgainTest,
    ::testing::Values(AboutAgainCase { "FadingIn", 300 }, AboutAgainCase { "Holding", 5000 },
        AboutAgainCase { "FadingOut", holdEnds + 225 }),
    CaseName());

TEST_F(AboutWindowTest, TheAddressIsALink)
{
    const auto window = about();
    // The window must be exposed before mouse moves are delivered and the cursor shape follows
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
    QWidget* link = window->URLLabel().widget();
    // From outside the window, wherever an earlier test left the mouse.
    QTest::mouseMove(window->widget(), QPoint(-10, -10));
    // 150, 80 is inside the address label, which spans y 70 to 90; 150, 50 is on the middle label.
    QTest::mouseMove(window->widget(), QPoint(150, 50));
    QTest::mouseMove(window->widget(), QPoint(150, 80));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(window->widget(), QPoint(150, 50));
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);

    // The press opens the page, before any release.
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(140, 10));
    EXPECT_EQ(opened, std::vector<std::string> { "http://www.quorvane.example" });
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(140, 10));
}

TEST_F(AboutWindowTest, AnAddressTheDesktopCannotOpenIsReported)
{
    const auto window = about();
    // The stubbed desktop refuses every address for the rest of the test.
    platform::SeamOverride<bool(const std::string&)> noBrowser(
        platform::showURLSeam(), [](const std::string&) { return false; });
    QTest::mouseClick(window->URLLabel().widget(), Qt::LeftButton, {}, QPoint(140, 10));
    ASSERT_EQ(harness.messages.size(), 1u);
    // rfind with position 0 only checks the prefix, so details after the message can vary.
    EXPECT_EQ(harness.messages[0].rfind(
                  "Unhandled exception\nType: UnsupportedOperationException\nNumber: 0\n"
                  "Message: The desktop could not open http://www.quorvane.example.",
                  0),
        0u)
        << harness.messages[0];
    // The expected message is cleared, so the fixture's final check for no messages still passes.
    harness.messages.clear();
    EXPECT_TRUE(window->isOpen());
}

// The picture is kept for the life of the process, whatever the tests before this one loaded.
TEST_F(AboutWindowTest, TheBackdropIsLoadedOnceFoundAndKept)
{
    // A new process is used, so a picture loaded by an earlier test cannot already be held.
    expectInNewProcess([this] {
        std::filesystem::create_directories(resourcesFolder());
        const auto bare = about();
        // With no picture in the resources, the corner shows the palette's window colour.
        EXPECT_EQ(
            corner(*bare), bare->widget()->palette().color(QPalette::Window).name().toStdString());
        EXPECT_TRUE(bare->Visible());
        bare->Close();

        const std::string picturePath = resourcesFolder() + "/AboutWindowMetalPicture.png";
        // The image is the window's own size, filled with one colour, so the corner pixel shows
        // the picture.
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(QColor("#008080"));
        ASSERT_TRUE(image.save(QString::fromStdString(picturePath), "PNG"));
        const auto dressed = about();
        EXPECT_EQ(corner(*dressed), "#008080");
        // The returned pointer is kept, to show below that the same picture comes back.
        const auto loaded = AboutWindowMetalPicture();
        dressed->Close();

        std::filesystem::remove(picturePath);
        const auto later = about();
        // The file is gone, yet the new window still shows the picture and the function returns
        // the same pointer: it was loaded once and kept.
        EXPECT_EQ(corner(*later), "#008080");
        EXPECT_EQ(AboutWindowMetalPicture(), loaded);
    });
}

TEST_F(AboutWindowTest, TheBuiltBundleCarriesTheBackdrop)
{
    // The executable is reported inside the built bundle, which the ATTRIBUTE_EDITOR_BUNDLE build
    // macro names.
    platform::SeamOverride<std::optional<platform::FolderItem>()> builtBundle(
        platform::executableFileSeam(), [] {
            return std::optional<platform::FolderItem>(
                ATTRIBUTE_EDITOR_BUNDLE "/Contents/MacOS/attribute-editor");
        });
    const auto picture = AboutWindowMetalPicture();
    ASSERT_NE(picture, nullptr);
    // The picture carried by the bundle is 300 x 100, the About window's own size.
    EXPECT_EQ(picture->image().size(), QSize(300, 100));
}

} // namespace
