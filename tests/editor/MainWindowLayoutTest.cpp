// The main window as a user meets it: where its controls stand and how they follow a resize, the
// order Tab takes through them, what a screen reader says of them, and what they show and allow
// before anything is listed.
#include "EditorFixture.h"
#include "SpokenName.h"

#include "platform/text/DateTime.h"

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// What a failing comparison shows of a place.
[[maybe_unused]] static void PrintTo(const QRect& place, std::ostream* out)
{
    *out << place.x() << ", " << place.y() << ", " << place.width() << " x " << place.height();
}

namespace {

// Where the control stands in the window's content area, as drawn.
QRect placeOf(const MainWindow& window, const platform::Control& control)
{
    // mapTo gives the position within the window widget. Subtracting contentTop measures from the
    // content area, so places do not depend on what the window draws above it.
    const QWidget* widget = control.widget();
    return { widget->mapTo(window.widget(), QPoint(0, 0)) - QPoint(0, window.contentTop()),
        widget->size() };
}

std::map<std::string, QRect> placesOf(const MainWindow& window)
{
    // Keyed by Name; if two controls shared a name, the later one would overwrite the earlier.
    std::map<std::string, QRect> places;
    for (const auto& control : window.controls())
        places[control->Name()] = placeOf(window, *control);
    return places;
}

// The caption of a control that has one, a label's or a field's text; empty for the others.
std::string textOf(const platform::Control& control)
{
    // The first kind that matches gives the text. A control of none of these kinds, such as the
    // list or the arrow, gives an empty string.
    if (auto* label = dynamic_cast<const platform::Label*>(&control))
        return label->Text();
    if (auto* box = dynamic_cast<const platform::GroupBox*>(&control))
        return box->Caption();
    if (auto* box = dynamic_cast<const platform::CheckBox*>(&control))
        return box->Caption();
    if (auto* button = dynamic_cast<const platform::BevelButton*>(&control))
        return button->Caption();
    if (auto* button = dynamic_cast<const platform::PushButton*>(&control))
        return button->Caption();
    if (auto* field = dynamic_cast<const platform::TextField*>(&control))
        return field->Text();
    return {};
}

// What each control shows, whether it can be used, and where it stands.
std::vector<std::string> stateOf(const MainWindow& window)
{
    std::vector<std::string> state;
    for (const auto& control : window.controls()) {
        std::ostringstream line;
        // A place of x 10, y 20, width 80 and height 18 ends the line as " at 10,20 80x18". A
        // ticked box and a list then add " ticked" and " N rows".
        const QRect place = placeOf(window, *control);
        line << control->Name() << " \"" << textOf(*control) << "\" help \"" << control->HelpTag()
             << "\"" << (control->Enabled() ? " enabled" : "")
             << (control->Visible() ? " visible" : "") << " at " << place.x() << "," << place.y()
             << " " << place.width() << "x" << place.height();
        if (auto* box = dynamic_cast<const platform::CheckBox*>(control.get()))
            line << (box->Value() ? " ticked" : "");
        if (auto* list = dynamic_cast<const platform::Listbox*>(control.get()))
            line << " " << list->RowCount() << " rows";
        state.push_back(line.str());
    }
    return state;
}

// The control that has the keyboard focus; "none" when none has it.
std::string focusedControl(const MainWindow& window)
{
    for (const auto& control : window.controls()) {
        // Pointers are compared exactly, so focus on an inner widget that no control returns from
        // widget() reports "none".
        if (control->widget() == QApplication::focusWidget())
            return control->Name();
    }
    return "none";
}

// The controls that the key takes the focus to, press after press, until it is back where it
// started.
std::vector<std::string> focusCycle(const MainWindow& window, Qt::Key key)
{
    QWidget* const start = QApplication::focusWidget();
    std::vector<std::string> visited;
    // The control count bounds the loop, so a cycle that never returns to the start still stops. A
    // null focus also ends it. If Tab leaves the focus on the list, the first press is back at the
    // start and the result is {"MainListBox"}.
    for (QWidget* focus = start; focus && visited.size() < window.controls().size();) {
        QTest::keyClick(focus, key);
        focus = QApplication::focusWidget();
        visited.push_back(focusedControl(window));
        if (focus == start)
            break;
    }
    return visited;
}

using MainWindowLayoutTest = EditorFixture;

TEST_F(MainWindowLayoutTest, TheWindowIsADocumentOf550By550WithApplyAsItsDefaultButton)
{
    EXPECT_EQ(window().Width(), 550);
    EXPECT_EQ(window().Height(), 550);
    EXPECT_EQ(window().Type(), 0);
    EXPECT_TRUE(window().ApplyPushButton().Default());
    // Apply is the default button but not the cancel button;
    // ReturnPressesApplyOnlyWhileItIsEnabled depends on both.
    EXPECT_FALSE(window().ApplyPushButton().Cancel());
}

TEST_F(MainWindowLayoutTest, WidthIsFixedAndHeightStaysWithinItsLimits)
{
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // Width always comes back to 550. Height has a floor at 550 (400x300 gives 550x550) and a
    // ceiling at 32767 (40000 gives 32767).
    for (const Case& c : { Case { 700, 550, 550, 550 }, Case { 400, 300, 550, 550 },
             Case { 550, 900, 550, 900 }, Case { 550, 40000, 550, 32767 } }) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        window().setWidth(c.width);
        window().setHeight(c.height);
        // The resize is handled through events, so they are processed before the size is read
        // back.
        QApplication::processEvents();
        EXPECT_EQ(window().Width(), c.expectedWidth);
        EXPECT_EQ(window().Height(), c.expectedHeight);
    }
}

TEST_F(MainWindowLayoutTest, EachControlIsRegisteredUnderItsAccessorsName)
{
    const MainWindow& w = window();
    std::size_t declared = 0;
// MAIN_WINDOW_CONTROLS calls this once per declared control. Each call checks that the control
// found by its name string and kind is the very object the accessor returns, and counts it.
#define EXPECT_REGISTERED(name, kind, ...)                                                         \
    EXPECT_EQ(&w.control<platform::kind>(#name), &w.name()) << #name;                              \
    ++declared;
    MAIN_WINDOW_CONTROLS(EXPECT_REGISTERED)
#undef EXPECT_REGISTERED
    EXPECT_EQ(w.controls().size(), declared);
}

TEST_F(MainWindowLayoutTest, BeforeAnythingIsListedOnlyRelaunchCanBePressedAndTheFieldsAreEmpty)
{
    const MainWindow& w = window();
    for (const auto& control : w.controls()) {
        SCOPED_TRACE(control->Name());
        EXPECT_TRUE(control->Visible());
        // Labels and group boxes are never greyed.
        const bool passive = dynamic_cast<const platform::Label*>(control.get())
            || dynamic_cast<const platform::GroupBox*>(control.get());
        // With nothing listed, everything that can be greyed is greyed except Relaunch.
        EXPECT_EQ(control->Enabled(), passive || control.get() == &w.RelaunchBevelButton());
        if (auto* field = dynamic_cast<const platform::TextField*>(control.get())) {
            EXPECT_EQ(field->Text(), "");
        }
        if (auto* box = dynamic_cast<const platform::CheckBox*>(control.get())) {
            EXPECT_FALSE(box->Value());
        }
    }
    EXPECT_EQ(w.MainListBox().RowCount(), 0);
    EXPECT_FALSE(w.folder().has_value());
}

TEST_F(MainWindowLayoutTest, EachControlStandsInsideWhatHoldsItAndClearOfTheOthers)
{
    const MainWindow& w = window();
    // Top-level controls must fit in the content area, which starts at 0,0 as placeOf measures.
    const QRect content(0, 0, w.Width(), w.Height());
    const auto& controls = w.controls();
    for (auto control = controls.begin(); control != controls.end(); ++control) {
        SCOPED_TRACE((*control)->Name());
        const platform::Control* holder = (*control)->parentControl();
        const QRect place = placeOf(w, **control);
        EXPECT_TRUE((holder ? placeOf(w, *holder) : content).contains(place));
        // Only siblings sharing a holder are compared, and each pair only once, starting after the
        // current control.
        for (auto later = control + 1; later != controls.end(); ++later) {
            // The parent-folder arrow sits on the list group's frame.
            const bool arrowOnGroup
                = control->get() == &w.MainGroupBox() && later->get() == &w.UpPopupArrow();
            if ((*later)->parentControl() == holder && !arrowOnGroup) {
                EXPECT_FALSE(place.intersects(placeOf(w, **later))) << (*later)->Name();
            }
        }
    }
    // At the group's top right corner, and above it: a click there reaches the arrow.
    const QRect arrow = placeOf(w, w.UpPopupArrow());
    const QRect group = placeOf(w, w.MainGroupBox());
    EXPECT_EQ(arrow.top(), group.top());
    // The arrow's right edge is within one arrow width of the group's right edge.
    EXPECT_LT(group.right() - arrow.right(), arrow.width());
    const QWidget* arrowWidget = w.UpPopupArrow().widget();
    // The widget hit at the arrow's centre is the arrow itself, so no sibling drawn on top can
    // take its clicks.
    EXPECT_EQ(w.widget()->childAt(arrowWidget->mapTo(w.widget(), arrowWidget->rect().center())),
        arrowWidget);
}

TEST_F(MainWindowLayoutTest, ATallerWindowGrowsTheListAndTakesEverythingBelowItDown)
{
    // Places are recorded before the resize, so every control can be compared with where it was
    // created.
    const std::map<std::string, QRect> created = placesOf(window());
    const std::vector<const platform::Control*> growing
        = { &window().MainGroupBox(), &window().MainListBox() };

    window().setHeight(650);
    QApplication::processEvents();

    ASSERT_EQ(window().Height(), 650);
    for (const auto& control : window().controls()) {
        SCOPED_TRACE(control->Name());
        const QRect was = created.at(control->Name());
        const QRect now = placeOf(window(), *control);
        // With 100 more pixels, the group and the list grow by 100 in height, the arrow stays put
        // and every other control moves down by 100.
        if (std::ranges::count(growing, control.get()) != 0)
            EXPECT_EQ(now, was.adjusted(0, 0, 0, 100));
        else if (control.get() == &window().UpPopupArrow())
            EXPECT_EQ(now, was);
        else
            EXPECT_EQ(now, was.translated(0, 100));
    }

    window().setHeight(550);
    QApplication::processEvents();
    // Shrinking back restores every place exactly, so the resize leaves nothing behind.
    EXPECT_EQ(placesOf(window()), created);
}

TEST_F(MainWindowLayoutTest, TabGoesThroughTheListTheFieldsTheBoxesAndApplyInTheLayoutsOrder)
{
    temp.file("a.txt");
    listTemp();
    // Focus moves by key only in an active window, so the window is activated and the events
    // processed before focusing the list.
    window().activate();
    QApplication::processEvents();
    window().MainListBox().SetFocus();
    ASSERT_TRUE(window().MainListBox().hasFocus());
    // With no row selected, the fields and Apply are disabled: the focus stays on the list.
    EXPECT_EQ(focusCycle(window(), Qt::Key_Tab), std::vector<std::string> { "MainListBox" });

    selectRow("a.txt");
    window().MainListBox().SetFocus();
    // The buttons beside the fields and the arrow take no focus.
    const std::vector<std::string> forward = { "NameTextField", "CreationDateTextField",
        "CreationTimeTextField", "ModificationDateTextField", "ModificationTimeTextField",
        "LockedCheckBox", "ExtensionCheckBox", "VisibleCheckBox", "ReadableCheckBox",
        "WritableCheckBox", "ApplyPushButton", "MainListBox" };
    EXPECT_EQ(focusCycle(window(), Qt::Key_Tab), forward);

    // Backward drops the last forward entry, the list, then ends on the list: Apply, Writable, and
    // so on back to Name, then the list.
    std::vector<std::string> backward(forward.rbegin() + 1, forward.rend());
    backward.push_back("MainListBox");
    EXPECT_EQ(focusCycle(window(), Qt::Key_Backtab), backward);
}

TEST_F(MainWindowLayoutTest, OneWindowWhileOpenAndAFreshOneAfterClose)
{
    EXPECT_EQ(MainWindow::instance().get(), &window());
    // While the window is open, every call returns the same shared window.
    EXPECT_EQ(MainWindow::instance().get(), MainWindow::instance().get());
    const std::vector<std::string> created = stateOf(window());

    temp.file("a.txt");
    listTemp();
    selectRow("a.txt");
    ASSERT_TRUE(window().NameTextField().Enabled());

    window().Close();
    // After Close, instance() makes a new window, hidden until shown. Its state matches the first
    // window's as created, so nothing from the earlier listing carries over.
    const auto fresh = MainWindow::instance();
    EXPECT_NE(fresh.get(), &window());
    EXPECT_FALSE(fresh->Visible());
    fresh->Show();
    EXPECT_EQ(stateOf(*fresh), created);
    EXPECT_FALSE(fresh->folder().has_value());
    EXPECT_EQ(MainWindow::instance(), fresh);
    fresh->Close();
}

TEST_F(MainWindowLayoutTest, ListHelpTagShowsTwoLines)
{
    const std::string tag = window().MainListBox().HelpTag();
    // 68 is 28 + 39, the lengths of the two lines, plus a one-character separator.
    EXPECT_EQ(tag.size(), 68u);
    const QStringList lines = window().MainListBox().widget()->toolTip().split(
        QRegularExpression("\n|<br\\s*/?>"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines,
        QStringList({ "Drop a file or a folder here", "Select an item to modify its properties" }));
}

TEST_F(MainWindowLayoutTest, ScreenReadersNameEveryFieldBoxAndButton)
{
    const MainWindow& w = window();
    const std::pair<const platform::Control*, const char*> names[] = {
        // Fields by their labels.
        { &w.NameTextField(), "Name:" },
        { &w.CreationDateTextField(), "Creation date:" },
        { &w.CreationTimeTextField(), "Creation time:" },
        { &w.ModificationDateTextField(), "Modification date:" },
        { &w.ModificationTimeTextField(), "Modification time:" },
        { &w.SizeTextField(), "Size:" },
        // Boxes and buttons by their captions.
        { &w.FolderCheckBox(), "Folder" },
        { &w.LockedCheckBox(), "Locked" },
        { &w.VisibleCheckBox(), "Visible" },
        { &w.ReadableCheckBox(), "Readable" },
        { &w.WritableCheckBox(), "Writable" },
        { &w.ExtensionCheckBox(), "Extension visible" },
        { &w.CreationDateTimeBevelButton(), "Set to now" },
        { &w.ModificationDateTimeBevelButton(), "Set to now" },
        { &w.RelaunchBevelButton(), "Relaunch the Finder" },
        { &w.DeleteBevelButton(), "Delete the file" },
        { &w.ApplyPushButton(), "Apply modifications" },
        // The list and the groups by the groups' captions.
        { &w.SelectionGroupBox(), "Selection properties" },
        { &w.MainGroupBox(), "Drop a file or a folder here" },
        { &w.MainListBox(), "Drop a file or a folder here" },
    };
    // Fields are named by their labels, boxes and buttons by their captions, and the list and
    // groups by the groups' captions.
    for (const auto& [control, name] : names) {
        SCOPED_TRACE(control->Name());
        EXPECT_EQ(spokenName(*control), name);
    }
    // Help tags describe what the name does not say.
    const std::pair<const platform::Control*, const char*> descriptions[] = {
        { &w.RelaunchBevelButton(),
            "Click to relaunch the Finder (necessary when Mac OS does not automatically refresh "
            "it)" },
        { &w.UpPopupArrow(), "Open parent folder" },
    };
    // These descriptions are read from the accessible interface, where the help tags appear.
    for (const auto& [control, description] : descriptions) {
        SCOPED_TRACE(control->Name());
        EXPECT_EQ(QAccessible::queryAccessibleInterface(control->widget())
                      ->text(QAccessible::Description)
                      .toStdString(),
            description);
    }

    temp.file("a.txt");
    listTemp();
    // Once a folder is listed, the list's spoken name changes to the group caption naming that
    // folder.
    EXPECT_EQ(spokenName(window().MainListBox()),
        "Files contained in \"" + platform::FolderItem(temp.path()).Name() + "\"");
}

TEST_F(MainWindowLayoutTest, ReturnPressesApplyOnlyWhileItIsEnabled)
{
    int pressed = 0;
    // The counter replaces Apply's action, so only presses are counted and nothing is applied.
    window().ApplyPushButton().Action = [&](platform::PushButton&) { ++pressed; };
    window().activate();

    // Apply is disabled before anything is listed, so Return does nothing.
    QTest::keyClick(window().widget(), Qt::Key_Return);
    EXPECT_EQ(pressed, 0);

    window().ApplyPushButton().setEnabled(true);
    QTest::keyClick(window().widget(), Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    // Apply is not the cancel button, so Escape does not press it.
    QTest::keyClick(window().widget(), Qt::Key_Escape);
    EXPECT_EQ(pressed, 1);
}

TEST_F(MainWindowLayoutTest, RelaunchButtonIsSmallAndItalic)
{
    auto& relaunch = window().RelaunchBevelButton();
    EXPECT_TRUE(relaunch.widget()->font().italic());
    EXPECT_EQ(relaunch.widget()->font().pixelSize(), 10);
    EXPECT_FALSE(window().DeleteBevelButton().widget()->font().italic());
}

TEST_F(MainWindowLayoutTest, SetToNowButtonsAndApplyRunTheirHandlers)
{
    temp.file("a.txt", "", 1000);
    listTemp();
    selectRow("a.txt");
    const platform::SeamOverride<platform::DateTime()> clock(
        platform::DateTime::clock(), [] { return platform::DateTime(2021, 3, 5, 9, 7, 3); });

    window().CreationDateTimeBevelButton().Push();
    // Dates show day first: 5 March 2021 reads 05/03/2021.
    EXPECT_EQ(window().CreationDateTextField().Text(), "05/03/2021");
    EXPECT_EQ(window().CreationTimeTextField().Text(), "09:07:03");
    // The modification date is still the file's own (01/01/1970), so the creation button touches
    // only the creation fields.
    EXPECT_EQ(window().ModificationDateTextField().Text(), "01/01/1970");

    window().ModificationDateTimeBevelButton().Push();
    EXPECT_EQ(window().ModificationDateTextField().Text(), "05/03/2021");
    EXPECT_EQ(window().ModificationTimeTextField().Text(), "09:07:03");

    window().NameTextField().setText("b.txt");
    window().ApplyPushButton().Push();
    // Apply renames the item to b.txt, and the list shows the new name with no message.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(rows(), std::vector<std::string> { "b.txt" });
    EXPECT_TRUE(window().DeleteBevelButton().Action);
}

} // namespace
