/*
 * Drives mouse input through PointerWindow, whose two labels and window-level press handler append
 * each event they see to one shared list, so each test compares that list after a simulated move
 * or click. The fixture shows the window, waits for it to be exposed and then empties the list, so
 * the Open raised while building is seen only by the standalone test. Link's MouseDown returns
 * linkTakesPress: true ends the press at the label, while false, a disabled label, a thrown error
 * or a label with no handler passes it on to the window's Event_MouseDown in window coordinates.
 */
#include "UiTestSupport.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/Controls.h"

#include <QTest>

#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int leftTop = LockLeft | LockTop;

// A label that takes presses, one that leaves them, and the window's own press handler, every
// event recorded.
class PointerWindow : public Window {
public:
    Label& link() const { return control<Label>("Link"); }
    Label& text() const { return control<Label>("Text"); }

    std::vector<std::string> events;
    // What Link's MouseDown answers; a test sets it to false so the press goes on to the window.
    bool linkTakesPress = true;

    bool Event_MouseDown(int x, int y) override
    {
        events.push_back("Window MouseDown " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }

protected:
    void Layout() override { setSize(300, 100); }

    void CreateControls() override
    {
        // Link spans x 10 to 290 and y 70 to 90 in window coordinates, so a press at (4,5) on it
        // reaches the window as (14,75).
        auto& link = addControl<Label>("Link", nullptr, { 10, 70, 280, 20 }, leftTop, 0);
        link.Open = [this](Label&) { events.push_back("Link Open"); };
        link.MouseEnter = [this](Label& label) {
            events.push_back("Link MouseEnter");
            // FingerPointer and StandardPointer read back from the widget as
            // Qt::PointingHandCursor and Qt::ArrowCursor.
            label.setMouseCursor(Cursors::FingerPointer);
        };
        link.MouseExit = [this](Label& label) {
            events.push_back("Link MouseExit");
            label.setMouseCursor(Cursors::StandardPointer);
        };
        link.MouseDown = [this](Label&, int x, int y) {
            events.push_back("Link MouseDown " + std::to_string(x) + "," + std::to_string(y));
            return linkTakesPress;
        };
        // Text has no MouseDown handler; its top-left at (10,10) turns a press at (7,3) into
        // (17,13) for the window.
        addControl<Label>("Text", nullptr, { 10, 10, 280, 20 }, leftTop, 1);
    }
};

class MouseTest : public UiTest {
protected:
    MouseTest()
    {
        window->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
        // Emptied after showing, so no test sees the Link Open raised while the window was built.
        window->events.clear();
    }

    Qt::CursorShape linkCursor() const { return window->link().widget()->cursor().shape(); }

    // Built after UiTest's constructor has registered the application, since base classes are
    // constructed before members.
    std::shared_ptr<PointerWindow> window = Window::instance<PointerWindow>();
};

TEST(LabelOpenTest, RaisedOnceWhenTheWindowIsBuilt)
{
    RecordingApplication application;
    application.registerAsCurrent();
    auto window = Window::instance<PointerWindow>();
    window->Show();
    EXPECT_EQ(window->events, std::vector<std::string> { "Link Open" });
}

TEST_F(MouseTest, EnteringAndLeavingALabelRaiseItsEventsAndSwitchTheCursor)
{
    QWidget* surface = window->widget();
    // From outside the window, wherever an earlier test left the mouse.
    QTest::mouseMove(surface, QPoint(-10, -10));
    // y 50 lies between Text (10 to 30) and Link (70 to 90), so nothing is entered.
    QTest::mouseMove(surface, QPoint(150, 50));
    EXPECT_TRUE(window->events.empty());
    QTest::mouseMove(surface, QPoint(150, 80));
    EXPECT_EQ(window->events, std::vector<std::string> { "Link MouseEnter" });
    EXPECT_EQ(linkCursor(), Qt::PointingHandCursor);
    QTest::mouseMove(surface, QPoint(150, 50));
    EXPECT_EQ(window->events, (std::vector<std::string> { "Link MouseEnter", "Link MouseExit" }));
    EXPECT_EQ(linkCursor(), Qt::ArrowCursor);
}

TEST_F(MouseTest, APressALabelTakesStopsThere)
{
    // A click sends press and release, but only the press is recorded; since Link takes it, the
    // window's handler never runs.
    QTest::mouseClick(window->link().widget(), Qt::LeftButton, {}, QPoint(4, 5));
    EXPECT_EQ(window->events, std::vector<std::string> { "Link MouseDown 4,5" });
}

TEST_F(MouseTest, APressNoLabelTakesGoesOnToTheWindow)
{
    window->linkTakesPress = false;
    QTest::mouseClick(window->link().widget(), Qt::LeftButton, {}, QPoint(4, 5));
    QTest::mouseClick(window->text().widget(), Qt::LeftButton, {}, QPoint(7, 3));
    QTest::mouseClick(window->widget(), Qt::LeftButton, {}, QPoint(150, 50));
    // Window coordinates: each label's own position added.
    EXPECT_EQ(window->events,
        (std::vector<std::string> { "Link MouseDown 4,5", "Window MouseDown 14,75",
            "Window MouseDown 17,13", "Window MouseDown 150,50" }));
}

TEST_F(MouseTest, ADisabledLabelLeavesThePressToTheWindow)
{
    window->link().setEnabled(false);
    QTest::mouseClick(window->link().widget(), Qt::LeftButton, {}, QPoint(4, 5));
    EXPECT_EQ(window->events, std::vector<std::string> { "Window MouseDown 14,75" });
}

TEST_F(MouseTest, AFailingMouseDownIsReportedAndLeavesThePressToTheWindow)
{
    // The thrown error reaches the application's error handler, and the press counts as not taken.
    window->link().MouseDown = [](Label&, int, int) -> bool { throw NilObjectException("nil"); };
    QTest::mouseClick(window->link().widget(), Qt::LeftButton, {}, QPoint(4, 5));
    EXPECT_EQ(application.errors, std::vector<std::string> { "NilObjectException: nil" });
    EXPECT_EQ(window->events, std::vector<std::string> { "Window MouseDown 14,75" });
    // Emptied so UiTest's destructor, which expects no errors, does not fail.
    application.errors.clear();
}

} // namespace
