/*
 * Tests Window: one open instance per class, building of controls and menu handlers, lock-driven
 * layout as the window resizes, size limits, tab order, default and cancel keys, open and close
 * events, sheets and modal windows, window kinds, and refusal of calls off the main thread.
 * LockedWindow records its events and button presses, and AnswerSheet closes itself holding the
 * caption of the button pressed. The modal tests answer from inside the loop by overriding the
 * Window::modalShown seam, which runs once the window is on screen, so the loop gets its press or
 * close without waiting for a user.
 */
#include "UiTestSupport.h"

#include "GeometryPrint.h"
#include "NamedCase.h"

#include "platform/base/Dispatch.h"
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <limits>
#include <map>

using namespace platform;

namespace {

// Laid out like the main window: 550 wide and at least 550 high, a list that grows with the
// window inside a group locked to top and bottom, a group locked to the bottom with a field in
// it, a default button, a cancel button and a small arrow over the top group's frame.
class LockedWindow : public Window {
public:
    // Moves and resizes made here, while opening, are expected to raise no Moved or Resized.
    void Event_Open() override
    {
        events.push_back("Open");
        if (moveWhileOpening) {
            setLeft(40);
            setTop(60);
            setHeight(600);
        }
    }
    void Event_Moved() override { events.push_back("Moved"); }
    void Event_Resized() override { events.push_back("Resized"); }
    // Returning true keeps the window open; the flag tells a quit apart from a plain close.
    bool Event_CancelClose(bool appQuitting) override
    {
        events.push_back(appQuitting ? "CancelClose quitting" : "CancelClose");
        return refuseClose;
    }
    void Event_Close() override { events.push_back("Close"); }

    std::vector<std::string> events;
    std::vector<std::string> pressed;
    bool moveWhileOpening = false;
    bool refuseClose = false;

protected:
    // Minimum and maximum width are both 550, so only the height can change, from 550 up to 32767.
    void Layout() override
    {
        setSize(550, 550);
        setMinimumSize(550, 550);
        setMaximumSize(550, 32767);
        setTitle("Locked");
    }

    void CreateControls() override
    {
        // Locked to top and bottom, the group grows by whatever the window's height gains.
        auto& top = addControl<GroupBox>(
            "TopGroup", nullptr, { 10, 10, 530, 200 }, LockLeft | LockTop | LockBottom, 0);
        // Parented to the top group; its rectangle is given in window coordinates, while its
        // widget is placed relative to the group.
        addControl<Listbox>("List", &top, { 20, 30, 510, 170 }, LockLeft | LockTop | LockBottom, 1);
        auto& bottom = addControl<GroupBox>(
            "BottomGroup", nullptr, { 10, 220, 530, 290 }, LockLeft | LockBottom, 1);
        // Window coordinates 200,240 minus the group's 10,220 put the widget at 190,20 inside
        // BottomGroup.
        addControl<TextField>("Field", &bottom, { 200, 240, 330, 20 }, LockLeft | LockBottom, 0);
        auto& ok = addControl<PushButton>(
            "Ok", nullptr, { 380, 520, 160, 20 }, LockLeft | LockBottom, 2);
        // The default button is what Return and Enter press.
        ok.setDefault(true);
        ok.Action = [this](PushButton&) { pressed.push_back("Ok"); };
        auto& cancel = addControl<PushButton>(
            "Cancel", nullptr, { 210, 520, 160, 20 }, LockLeft | LockBottom, 3);
        // The cancel button is what Escape presses.
        cancel.setCancel(true);
        cancel.Action = [this](PushButton&) { pressed.push_back("Cancel"); };
        addControl<PopupArrow>("Arrow", nullptr, { 525, 10, 10, 10 }, LockLeft | LockTop, 4);
        // Locked right, the label would follow the width, which this window never changes.
        addControl<Label>("Corner", nullptr, { 500, 520, 40, 20 }, LockRight | LockTop, 5);
    }

    void AddMenuHandlers() override
    {
        // Returns true; menuHandler hands back this callable under the name FileOpen.
        bindMenuHandler("FileOpen", [this] {
            pressed.push_back("FileOpen");
            return true;
        });
    }
};

// A two-button sheet that answers the caption of the button pressed.
class AnswerSheet : public Window {
public:
    std::string answer;

protected:
    // A sheet with no title-bar buttons that keeps its size once shown.
    void Layout() override
    {
        setSize(300, 100);
        setType(Sheet);
        setButtons(false, false, false);
        setResizeable(false);
    }

    void CreateControls() override
    {
        auto& no
            = addControl<PushButton>("No", nullptr, { 10, 70, 130, 20 }, LockLeft | LockTop, 0);
        no.setCaption("No");
        no.setCancel(true);
        no.Action = [this](PushButton& button) { answerWith(button); };
        auto& yes
            = addControl<PushButton>("Yes", nullptr, { 160, 70, 130, 20 }, LockLeft | LockTop, 1);
        yes.setCaption("Yes");
        yes.setDefault(true);
        yes.Action = [this](PushButton& button) { answerWith(button); };
    }

private:
    // Records the caption before closing; the close ends any modal loop the sheet is in.
    void answerWith(PushButton& button)
    {
        answer = button.Caption();
        Close();
    }
};

class WindowTest : public UiTest { };

TEST_F(WindowTest, OneOpenWindowPerClassAndANewOneAfterClose)
{
    auto first = Window::instance<LockedWindow>();
    // While a window of the class is open, instance returns the same object.
    EXPECT_EQ(Window::instance<LockedWindow>(), first);
    EXPECT_NE(Window::instance<AnswerSheet>().get(), static_cast<Window*>(first.get()));
    EXPECT_FALSE(first->Visible());
    // Typed before the close, to show the closed object keeps its state.
    first->control<TextField>("Field").setText("typed");

    first->Close();
    EXPECT_FALSE(first->isOpen());
    EXPECT_EQ(first->events, (std::vector<std::string> { "Close" }));
    // The closed object stays readable by whoever holds it.
    EXPECT_EQ(first->control<TextField>("Field").Text(), "typed");

    // The old one is closed, so this builds a fresh window with an empty field.
    const auto second = Window::instance<LockedWindow>();
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->isOpen());
    EXPECT_EQ(second->control<TextField>("Field").Text(), "");

    // The registry lets go of a closed window once the event loop has run, and its controls go
    // with it, those inside a group too.
    std::weak_ptr<LockedWindow> closed = first;
    const QPointer<QWidget> button = first->control<PushButton>("Ok").widget();
    const QPointer<QWidget> field = first->control<TextField>("Field").widget();
    // Dropping the test's own reference and running the events lets the registry free the closed
    // window and its widgets, Field inside BottomGroup included.
    first.reset();
    settle();
    EXPECT_TRUE(closed.expired());
    EXPECT_TRUE(button.isNull());
    EXPECT_TRUE(field.isNull());
}

// A modal loop that a handler opens runs the deletions posted inside it (settle stands for it): a
// window closed there, as one that fades out under the alert its own press opened, stays until
// that handler has returned.
TEST_F(WindowTest, AWindowClosedUnderItsOwnRunningHandlerStaysUntilTheHandlerReturns)
{
    std::weak_ptr<LockedWindow> closed = Window::instance<LockedWindow>();
    const QPointer<QWidget> field = closed.lock()->control<TextField>("Field").widget();
    bool keptUnderTheHandler = false;
    // The test reads keptUnderTheHandler right after dispatch, so it expects the lambda to have
    // run by then, as a handler.
    dispatch([&] {
        closed.lock()->Close();
        settle();
        // Even after the events ran, the window and its field must still exist while the handler
        // runs.
        keptUnderTheHandler = !closed.expired() && field;
    });
    EXPECT_TRUE(keptUnderTheHandler);
    // Once the handler has returned, the next round of events frees both.
    settle();
    EXPECT_TRUE(closed.expired());
    EXPECT_TRUE(field.isNull());
}

TEST_F(WindowTest, BuildsTheControlsAndBindsTheMenuHandlers)
{
    const auto window = Window::instance<LockedWindow>();
    // TopGroup, List, BottomGroup, Field, Ok, Cancel, Arrow and Corner.
    EXPECT_EQ(window->controls().size(), 8u);
    EXPECT_EQ(window->control<Listbox>("List").Name(), "List");
    EXPECT_EQ(window->Title(), "Locked");
    // A control of another type under the name is refused the same way as a missing name.
    EXPECT_THROW(window->control<Listbox>("Field"), NilObjectException);
    EXPECT_THROW(window->control<Label>("Missing"), NilObjectException);
    const auto* handler = window->menuHandler("FileOpen");
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE((*handler)());
    EXPECT_EQ(window->pressed, (std::vector<std::string> { "FileOpen" }));
    EXPECT_EQ(window->menuHandler("FileQuit"), nullptr);
}

TEST_F(WindowTest, ControlsFollowTheirLocksWhenTheWindowGrows)
{
    const auto window = Window::instance<LockedWindow>();
    window->Show();
    // 550 to 650: every bottom-locked edge moves down by 100.
    window->setHeight(650);
    ASSERT_EQ(window->Height(), 650);

    // TopGroup 200 + 100 high, List 170 + 100, BottomGroup top 220 + 100, Field 240 + 100, Ok 520
    // + 100.
    const std::pair<std::string, Geometry> expected[] = {
        { "TopGroup", { 10, 10, 530, 300 } }, // top and bottom: grows
        { "List", { 20, 30, 510, 270 } },
        { "BottomGroup", { 10, 320, 530, 290 } }, // bottom: moves down
        { "Field", { 200, 340, 330, 20 } }, { "Ok", { 380, 620, 160, 20 } },
        { "Arrow", { 525, 10, 10, 10 } }, // left and top: stays
        { "Corner", { 500, 520, 40, 20 } }, // the width did not change
    };
    for (const auto& [name, geometry] : expected) {
        const Control& control = window->control<Control>(name);
        EXPECT_EQ(control.geometry(), geometry) << name;
    }
    // Inside a group the widget keeps its offset from the group.
    EXPECT_EQ(window->control<TextField>("Field").widget()->geometry(), QRect(190, 20, 330, 20));
    // Group-relative: List 20 - 10 = 10 and 30 - 10 = 20; Field 200 - 10 = 190 and 340 - 320 = 20.
    EXPECT_EQ(window->control<Listbox>("List").widget()->geometry(), QRect(10, 20, 510, 270));
    EXPECT_EQ(
        window->control<GroupBox>("BottomGroup").widget()->geometry(), QRect(10, 320, 530, 290));

    // Back to the design size, everything is where it was made.
    window->setHeight(550);
    // The layout is worked out from the design rectangles, so shrinking back undoes the growth
    // exactly.
    EXPECT_EQ(window->control<Control>("Field").geometry(), (Geometry { 200, 240, 330, 20 }));
}

TEST_F(WindowTest, ARightLockedControlMovesWithTheWidth)
{
    struct Wide : Window {
        void Layout() override { setSize(200, 100); }
        void CreateControls() override
        {
            addControl<Label>("Right", nullptr, { 150, 10, 40, 20 }, LockRight | LockTop, 0);
            addControl<Label>("Both", nullptr, { 10, 40, 180, 20 }, LockLeft | LockRight, 1);
        }
    };
    const auto window = Window::instance<Wide>();
    // 200 to 260, a gain of 60: Right's left 150 + 60 = 210; Both, locked on both sides, stretches
    // to 180 + 60 = 240.
    window->setWidth(260);
    EXPECT_EQ(window->control<Label>("Right").geometry(), (Geometry { 210, 10, 40, 20 }));
    EXPECT_EQ(window->control<Label>("Both").geometry(), (Geometry { 10, 40, 240, 20 }));
}

TEST_F(WindowTest, SizeStaysWithinTheMinimumAndMaximum)
{
    const auto window = Window::instance<LockedWindow>();
    window->Show();
    // Width is pinned to 550 either way; heights clamp to the minimum 550 and the maximum 32767.
    const std::pair<int, int> widths[] = { { 700, 550 }, { 400, 550 } };
    for (const auto& [asked, got] : widths) {
        window->setWidth(asked);
        EXPECT_EQ(window->Width(), got) << asked;
    }
    const std::pair<int, int> heights[] = { { 400, 550 }, { 800, 800 }, { 40000, 32767 } };
    for (const auto& [asked, got] : heights) {
        window->setHeight(asked);
        EXPECT_EQ(window->Height(), got) << asked;
    }
}

TEST_F(WindowTest, PositionAndSizeReadBackAsSet)
{
    const auto window = Window::instance<LockedWindow>();
    window->Show();
    window->setLeft(120);
    window->setTop(90);
    window->setHeight(700);
    EXPECT_EQ(window->Left(), 120);
    EXPECT_EQ(window->Top(), 90);
    EXPECT_EQ(window->Width(), 550);
    EXPECT_EQ(window->Height(), 700);
}

// Left is pulled back by the width and top by the clamped height, so right and bottom edges land
// exactly on the largest int.
TEST_F(WindowTest, APlaceAtTheEndOfTheCoordinatesKeepsTheFarEdgesWithinThem)
{
    constexpr int largest = std::numeric_limits<int>::max();
    const auto window = Window::instance<LockedWindow>();
    window->setLeft(largest);
    window->setTop(largest);
    window->setHeight(largest);
    EXPECT_EQ(window->Left(), largest - 550);
    EXPECT_EQ(window->Top(), largest - 32767);
    EXPECT_EQ(window->Width(), 550);
    EXPECT_EQ(window->Height(), 32767);
}

// Tab indexes: B 0, G 1 with D 0 and C 1 inside, A 2, Bevel 3, E 4; a group's children come
// straight after it.
TEST_F(WindowTest, TabOrderFollowsTabIndexWithGroupChildrenAfterTheirGroup)
{
    struct Tabbed : Window {
        void CreateControls() override
        {
            addControl<TextField>("A", nullptr, { 10, 10, 100, 20 }, LockLeft, 2);
            addControl<TextField>("B", nullptr, { 10, 40, 100, 20 }, LockLeft, 0);
            auto& group = addControl<GroupBox>("G", nullptr, { 10, 70, 300, 100 }, LockLeft, 1);
            addControl<TextField>("C", &group, { 20, 90, 100, 20 }, LockLeft, 1);
            addControl<TextField>("D", &group, { 20, 120, 100, 20 }, LockLeft, 0);
            addControl<BevelButton>("Bevel", nullptr, { 10, 180, 100, 20 }, LockLeft, 3);
            addControl<PushButton>("E", nullptr, { 10, 210, 100, 20 }, LockLeft, 4);
        }
    };
    const auto window = Window::instance<Tabbed>();
    std::map<QWidget*, std::string> names;
    for (const auto& control : window->controls())
        names[control->widget()] = control->Name();

    // G and Bevel are named but missing, since tabOrder keeps only widgets whose focus policy
    // takes Tab; Bevel's is checked to be NoFocus.
    EXPECT_EQ(tabOrder(names, window->control<TextField>("B").widget()),
        (std::vector<std::string> { "B", "D", "C", "A", "E" }));
    EXPECT_EQ(window->control<BevelButton>("Bevel").widget()->focusPolicy(), Qt::NoFocus);
}

TEST_F(WindowTest, ReturnPressesTheDefaultButtonAndEscapeTheCancelButton)
{
    const auto window = Window::instance<LockedWindow>();
    window->Show();
    QWidget* field = window->control<TextField>("Field").widget();
    // Each key goes both to the window and to the field inside a group, which must pass it on.
    const struct {
        QWidget* target;
        Qt::Key key;
        std::string pressed;
    } cases[] = {
        { window->widget(), Qt::Key_Return, "Ok" },
        { window->widget(), Qt::Key_Enter, "Ok" },
        { window->widget(), Qt::Key_Escape, "Cancel" },
        { field, Qt::Key_Return, "Ok" },
        { field, Qt::Key_Escape, "Cancel" },
    };
    for (const auto& each : cases) {
        // Cleared per case, so each checks exactly one press.
        window->pressed.clear();
        QTest::keyClick(each.target, each.key);
        EXPECT_EQ(window->pressed, (std::vector<std::string> { each.pressed }))
            << each.target->metaObject()->className() << " " << each.key;
    }
}

TEST_F(WindowTest, ADisabledDefaultButtonIsNotPressed)
{
    const auto window = Window::instance<LockedWindow>();
    window->Show();
    window->control<PushButton>("Ok").setEnabled(false);
    QTest::keyClick(window->widget(), Qt::Key_Return);
    window->control<PushButton>("Cancel").setEnabled(false);
    QTest::keyClick(window->widget(), Qt::Key_Escape);
    // Even Push on the disabled default button presses nothing.
    window->control<PushButton>("Ok").Push();
    EXPECT_TRUE(window->pressed.empty());
}

TEST_F(WindowTest, OpenComesFirstAndItsOwnMovesAreNotReported)
{
    const auto window = Window::instance<LockedWindow>();
    window->moveWhileOpening = true;
    window->Show();
    // settle runs the queued events, so any Moved or Resized from opening would show up before the
    // check.
    settle();
    EXPECT_EQ(window->events, (std::vector<std::string> { "Open" }));
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Left(), 40);
    EXPECT_EQ(window->Top(), 60);
    EXPECT_EQ(window->Height(), 600);

    // Showing an open window again raises no second Open.
    window->Show();
    window->setLeft(100);
    settle();
    window->setHeight(700);
    settle();
    EXPECT_EQ(window->events, (std::vector<std::string> { "Open", "Moved", "Resized" }));
}

TEST_F(WindowTest, AWindowThatClosesItselfWhileOpeningNeverAppears)
{
    struct ClosesOnOpen : Window {
        // Close from inside Open: the window never becomes visible.
        void Event_Open() override { Close(); }
    };
    const auto window = Window::instance<ClosesOnOpen>();
    window->Show();
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(window->Visible());
    // The first one closed, so a new instance is built; its ShowModal returns straight away.
    const auto modal = Window::instance<ClosesOnOpen>();
    ASSERT_NE(modal, window);
    modal->ShowModal(); // returns at once: there is nothing to wait for
    EXPECT_FALSE(modal->Visible());
}

TEST_F(WindowTest, CancelCloseCanRefuseTheUsersClose)
{
    const auto window = Window::instance<LockedWindow>();
    window->Show();
    window->refuseClose = true;
    // Closing the widget stands for the user's close box and asks CancelClose without the quitting
    // flag.
    window->widget()->close();
    EXPECT_TRUE(window->isOpen());
    EXPECT_TRUE(window->Visible());
    // Refused, the window stays the registered instance.
    EXPECT_EQ(Window::instance<LockedWindow>(), window);

    window->refuseClose = false;
    window->widget()->close();
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->events,
        (std::vector<std::string> { "Open", "CancelClose", "CancelClose", "Close" }));
}

TEST_F(WindowTest, RequestCloseAsksWithTheQuittingFlag)
{
    const auto window = Window::instance<LockedWindow>();
    window->refuseClose = true;
    // requestClose passes the quitting flag on and returns false when the window refuses.
    EXPECT_FALSE(window->requestClose(true));
    window->refuseClose = false;
    EXPECT_TRUE(window->requestClose(true));
    EXPECT_EQ(window->events,
        (std::vector<std::string> { "CancelClose quitting", "CancelClose quitting", "Close" }));
}

// What a modal window looked like once it was on screen.
struct ModalState {
    bool visible = false;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    bool activeModal = false;
};

// A click delivered as the window system delivers it, so modality applies.
void clickThroughTheWindowSystem(const Control& control)
{
    QWidget* widget = control.widget();
    const QPoint centre = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, centre);
}

ModalState stateOf(Window& window)
{
    return { window.Visible(), window.widget()->windowModality(), window.widget()->parentWidget(),
        QApplication::activeModalWidget() == window.widget() };
}

TEST_F(WindowTest, ASheetIsModalOnItsParentUntilAButtonClosesIt)
{
    const auto parent = Window::instance<LockedWindow>();
    parent->Show();
    parent->setLeft(30);
    parent->setTop(20);
    ModalState shown;
    Geometry place;
    SeamOverride<void(Window&)> answer(Window::modalShown(), [&](Window& window) {
        shown = stateOf(window);
        place = { window.Left(), window.Top(), window.Width(), window.Height() };
        // The parent takes no input meanwhile.
        clickThroughTheWindowSystem(parent->control<PushButton>("Ok"));
        // Escape presses No, the cancel button, which answers and closes the sheet, ending the
        // loop.
        QTest::keyClick(window.widget(), Qt::Key_Escape);
    });
    const auto sheet = Window::instance<AnswerSheet>();
    sheet->ShowModalWithin(*parent);

    EXPECT_EQ(sheet->answer, "No");
    EXPECT_TRUE(shown.visible);
    // Centred on the parent, 550 x 550.
    EXPECT_EQ(place, (Geometry { 30 + 125, 20 + 225, 300, 100 }));
    EXPECT_EQ(shown.modality, Qt::WindowModal);
    EXPECT_EQ(shown.parent, parent->widget());
    EXPECT_TRUE(shown.activeModal);
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_FALSE(sheet->Visible());
    // After closing, the sheet is detached from the parent and no modal widget is left.
    EXPECT_EQ(sheet->widget()->parentWidget(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(parent->pressed.empty());
    // With the sheet gone, the same click reaches the parent.
    clickThroughTheWindowSystem(parent->control<PushButton>("Ok"));
    EXPECT_EQ(parent->pressed, (std::vector<std::string> { "Ok" }));
}

// A sheet whose Open event puts it at a place of its own, as one that remembers its place does.
class PlacedSheet : public AnswerSheet {
public:
    // Runs before the sheet is placed on the parent; the place it sets is kept or replaced by
    // centring.
    void Event_Open() override
    {
        setLeft(openAt.left);
        setTop(openAt.top);
    }

    Geometry openAt;
};

struct SheetPlaceCase : NamedCase {
    Geometry openAt;
    bool kept; // else centred on the parent
};

class SheetPlaceTest : public UiTest, public ::testing::WithParamInterface<SheetPlaceCase> { };

TEST_P(SheetPlaceTest, APlaceFromTheOpenEventIsKeptOnlyOnTheParent)
{
    const auto parent = Window::instance<LockedWindow>();
    parent->Show();
    parent->setLeft(30);
    parent->setTop(20);
    // The offscreen platform's frame is two pixels wide.
    ASSERT_EQ(parent->widget()->frameGeometry(), QRect(28, 18, 554, 554));
    const auto sheet = Window::instance<PlacedSheet>();
    sheet->openAt = GetParam().openAt;
    Geometry shown;
    SeamOverride<void(Window&)> answer(Window::modalShown(), [&](Window& window) {
        shown = { window.Left(), window.Top(), window.Width(), window.Height() };
        QTest::keyClick(window.widget(), Qt::Key_Escape);
    });
    sheet->ShowModalWithin(*parent);
    const Geometry centred { 30 + 125, 20 + 225, 300, 100 };
    EXPECT_EQ(shown, GetParam().kept ? GetParam().openAt : centred);
}

// 282 + 300 = 582 and 472 + 100 = 572 just fit; one pixel further on any side, and the sheet is
// centred instead.
INSTANTIATE_TEST_SUITE_P(Places, SheetPlaceTest,
    ::testing::Values(SheetPlaceCase { "Inside", { 100, 300, 300, 100 }, true },
        SheetPlaceCase { "OnTheFramesTopLeftCorner", { 28, 18, 300, 100 }, true },
        SheetPlaceCase { "OnTheFramesBottomRightCorner", { 282, 472, 300, 100 }, true },
        SheetPlaceCase { "OverTheLeftEdge", { 27, 300, 300, 100 }, false },
        SheetPlaceCase { "OverTheRightEdge", { 283, 300, 300, 100 }, false },
        SheetPlaceCase { "OverTheTopEdge", { 100, 17, 300, 100 }, false },
        SheetPlaceCase { "OverTheBottomEdge", { 100, 473, 300, 100 }, false },
        SheetPlaceCase { "FarAway", { 2000, 1500, 300, 100 }, false }),
    CaseName());

TEST_F(WindowTest, ShownModallyAgainItComesForwardWithoutASecondLoop)
{
    const auto parent = Window::instance<LockedWindow>();
    parent->Show();
    const auto sheet = Window::instance<AnswerSheet>();
    int shown = 0;
    bool returnedAtOnce = false;
    SeamOverride<void(Window&)> answer(Window::modalShown(), [&](Window& window) {
        // Counts loops; a second one must end every loop, since the outer one would otherwise
        // never return.
        if (++shown > 1) {
            // A nested loop: end every loop, or the first one would never return.
            ADD_FAILURE() << "a second modal loop ran";
            QCoreApplication::exit(1);
            return;
        }
        // The parent is activated before the sheet is shown again within it.
        parent->activate();
        // Called from inside the running loop, this must return at once with the sheet still the
        // active modal widget.
        sheet->ShowModalWithin(*parent);
        returnedAtOnce = true;
        EXPECT_TRUE(sheet->Visible());
        EXPECT_EQ(QApplication::activeModalWidget(), sheet->widget());
        EXPECT_EQ(sheet->widget()->parentWidget(), parent->widget());
        // Return presses Yes, closing the sheet and ending the one loop.
        QTest::keyClick(window.widget(), Qt::Key_Return);
    });
    sheet->ShowModalWithin(*parent);
    EXPECT_TRUE(returnedAtOnce);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(sheet->answer, "Yes");
    EXPECT_FALSE(sheet->isOpen());
}

TEST_F(WindowTest, AModalWindowBlocksTheApplicationUntilItCloses)
{
    ModalState shown;
    SeamOverride<void(Window&)> answer(Window::modalShown(), [&](Window& window) {
        shown = stateOf(window);
        QTest::keyClick(window.widget(), Qt::Key_Return);
    });
    const auto sheet = Window::instance<AnswerSheet>();
    // Shown with no parent, the window is application-modal.
    sheet->ShowModal();
    EXPECT_EQ(sheet->answer, "Yes");
    EXPECT_EQ(shown.modality, Qt::ApplicationModal);
    EXPECT_EQ(shown.parent, nullptr);
    EXPECT_TRUE(shown.activeModal);
}

TEST_F(WindowTest, TheCloseBoxEndsAModalWindowWithoutAnAnswer)
{
    // The close box ends the loop with no button pressed, so answer stays empty.
    SeamOverride<void(Window&)> answer(
        Window::modalShown(), [](Window& window) { window.widget()->close(); });
    const auto sheet = Window::instance<AnswerSheet>();
    sheet->ShowModal();
    EXPECT_EQ(sheet->answer, "");
    EXPECT_FALSE(sheet->isOpen());
}

TEST_F(WindowTest, EachKindIsItsOwnSortOfWindow)
{
    struct Plain : Window {
        // PlainBox maps to a frameless Qt::SplashScreen.
        void Layout() override { setType(PlainBox); }
    };
    struct Fixed : Window {
        // Only the close button of the three is asked for.
        void Layout() override { setButtons(true, false, false); }
    };
    const auto plain = Window::instance<Plain>();
    EXPECT_EQ(plain->Type(), Window::PlainBox);
    // A splash window: no entry in the task bar or the window switcher.
    EXPECT_EQ(plain->widget()->windowType(), Qt::SplashScreen);
    EXPECT_TRUE(plain->widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
    const auto sheet = Window::instance<AnswerSheet>();
    EXPECT_EQ(sheet->widget()->windowType(), Qt::Sheet);
    EXPECT_EQ(sheet->Type(), Window::Sheet);
    // No frame from the window manager, so no button or menu to close it with; an edge of its
    // own instead.
    const Qt::WindowFlags sheetFlags = sheet->widget()->windowFlags();
    EXPECT_TRUE(sheetFlags.testFlag(Qt::FramelessWindowHint));
    for (const auto hint : { Qt::WindowTitleHint, Qt::WindowCloseButtonHint,
             Qt::WindowMaximizeButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowSystemMenuHint })
        EXPECT_FALSE(sheetFlags.testFlag(hint)) << hint;
    // The sheet draws its own edge, so the corner pixel differs from one inside the sheet.
    const QImage drawn = sheet->widget()->grab().toImage();
    EXPECT_NE(drawn.pixel(0, 0), drawn.pixel(150, 40));
    const auto document = Window::instance<Fixed>();
    EXPECT_EQ(document->widget()->windowType(), Qt::Window);
    const Qt::WindowFlags flags = document->widget()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));

    // A window that may not be resized keeps its size once shown.
    sheet->Show();
    // Not resizeable, so the height stays 100 once shown.
    sheet->setHeight(300);
    EXPECT_EQ(sheet->Height(), 100);
}

TEST_F(WindowTest, OffTheMainThreadEveryOperationIsRefused)
{
    const auto window = Window::instance<LockedWindow>();
    auto& field = window->control<TextField>("Field");
    // Each, run on a worker, must raise the same ThreadAccessingUIException, building a new
    // instance included.
    const std::function<void()> operations[] = {
        [&] { window->setTitle("elsewhere"); },
        [&] { window->Show(); },
        [&] { field.setText("elsewhere"); },
        [&] { (void)window->control<Listbox>("List").RowCount(); },
        [] { (void)Window::instance<AnswerSheet>(); },
    };
    for (const auto& operation : operations)
        EXPECT_EQ(errorOnAWorker(operation), refusedOffTheMainThread);
    // Refused operations leave the title and visibility as they were.
    EXPECT_EQ(window->Title(), "Locked");
    EXPECT_FALSE(window->Visible());
}

} // namespace
