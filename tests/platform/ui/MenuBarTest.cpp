/*
 * Tests the menu bar a document window builds from the application's MenuBar. menuBar() builds a
 * File, Edit and Help tree of MenuItem objects, MenuBarTest installs it on the application in its
 * constructor, and FieldWindow is a 300 by 200 window with one bottom-locked text field that
 * records its FileOpen choices and mouse presses. Tests reach the Qt side through menuBarOf and
 * the QActions found by item name. They check that the bar adds to the window's frame while
 * content coordinates stay put, where special items are moved, that a choice goes to the window
 * before the application, when AutoEnabled items are enabled, and how Edit items act on the
 * focused field.
 */
#include "GeometryPrint.h"
#include "MenuBarOf.h"
#include "NamedCase.h"
#include "UiTestSupport.h"

#include "platform/ui/Controls.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Kind defaults to MenuItem and is one of the special item classes for About, Preferences and
// Quit; shortcuts are written with Cmd+, which the bar later shows as Ctrl+.
template <class Kind = MenuItem>
std::unique_ptr<MenuItem> item(const std::string& name, const std::string& text,
    const std::string& shortcut = {}, bool autoEnabled = true)
{
    auto made = std::make_unique<Kind>();
    made->setName(name);
    made->setText(text);
    made->setShortcut(shortcut);
    made->setAutoEnabled(autoEnabled);
    return made;
}

// A menu's title with the items in it.
template <class... Items> std::unique_ptr<MenuItem> menu(const std::string& name, Items... items)
{
    // Titles are not AutoEnabled, and the name doubles as the text, which is how action() finds a
    // menu by its title; the fold adds the items in argument order.
    auto title = item(name, name, {}, false);
    (title->AddMenu(std::move(items)), ...);
    return title;
}

// File: Open (Ctrl+O). Edit: the five text commands, and "Always", which has no AutoEnabled and
// no handler. Help: Home, About, Preferences, Quit.
std::shared_ptr<MenuBar> menuBar()
{
    auto bar = std::make_shared<MenuBar>();
    bar->AddMenu(menu("File", item("FileOpen", "Open...", "Cmd+O")));
    bar->AddMenu(menu("Edit", item("EditCut", "Cut", "Cmd+X"), item("EditCopy", "Copy", "Cmd+C"),
        item("EditPaste", "Paste", "Cmd+V"), item("EditClear", "Clear"),
        item("EditSelectAll", "Select all", "Cmd+A"), item("Always", "Always", {}, false)));
    bar->AddMenu(menu("Help", item("HelpHome", "Home"), item<AppleMenuItem>("About", "About..."),
        item<PrefsMenuItem>("Prefs", "Preferences..."), item<QuitMenuItem>("Quit", "Quit")));
    return bar;
}

// A document window of 300 x 200 with a field locked to its bottom; its FileOpen handler and its
// presses are recorded.
class FieldWindow : public Window {
public:
    // chosen records every run of the window's FileOpen handler, even when it returns false.
    std::vector<std::string> chosen;
    std::vector<QPoint> presses;
    // The FileOpen handler returns this value, so false passes the choice on to the application.
    bool handles = true;

    TextField& field() const { return control<TextField>("Field"); }
    // Assumes the field's widget is a QLineEdit.
    QLineEdit& edit() const { return *static_cast<QLineEdit*>(field().widget()); }

protected:
    void Layout() override
    {
        setSize(300, 200);
        // The minimum equal to the size is why setHeight(20) later leaves the height at 200.
        setMinimumSize(300, 200);
    }
    void CreateControls() override
    {
        // At y 150 with height 20 the field leaves 30 px below it in 200 px of content; LockBottom
        // keeps that gap, so content 250 high puts it at y 200.
        addControl<TextField>("Field", nullptr, { 10, 150, 200, 20 }, LockLeft | LockBottom, 0);
    }
    void AddMenuHandlers() override
    {
        bindMenuHandler("FileOpen", [this] {
            chosen.push_back("window FileOpen");
            return handles;
        });
    }
    bool Event_MouseDown(int x, int y) override
    {
        // Positions arrive relative to the content's corner, not the widget that also holds the
        // bar.
        presses.emplace_back(x, y);
        return true;
    }
};

class MenuBarTest : public UiTest {
protected:
    // Every test starts with the standard bar; tests that need another one set it before creating
    // a window.
    MenuBarTest() { application.setMenuBar(menuBar()); }

    static QAction& action(const Window& window, const char* name)
    {
        // Items are found by objectName, which carries the item's name; a missing one throws
        // rather than returning null.
        auto* found = menuBarOf(window)->findChild<QAction*>(name);
        if (!found)
            throw std::runtime_error(std::string("no action ") + name);
        return *found;
    }

    // The menu as shown: each item's text and shortcut, "-" for a separator.
    static std::vector<std::string> shown(const Window& window, const char* title)
    {
        std::vector<std::string> entries;
        for (const QAction* entry : action(window, title).menu()->actions()) {
            // Trimming drops the trailing blank when an item has no shortcut; QAction text keeps a
            // literal & written as &&.
            entries.push_back(entry->isSeparator()
                    ? "-"
                    : (entry->text() + " " + entry->shortcut().toString()).trimmed().toStdString());
        }
        return entries;
    }

    // Opens the menu, as a click on its title does, and closes it again.
    static void open(const Window& window, const char* title)
    {
        QMenu* menu = action(window, title).menu();
        // Popping the menu up and hiding it again is what the tests do before reading isEnabled,
        // since AutoEnabled items are evaluated when their menu opens.
        menu->popup(QPoint(0, 0));
        menu->hide();
    }

    std::shared_ptr<FieldWindow> shownWindow()
    {
        const auto window = Window::instance<FieldWindow>();
        window->Show();
        window->activate();
        // Waits for activation so focus and key clicks reach this window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->widget()));
        return window;
    }

    void bindApplication(const std::string& name, bool handles)
    {
        // Name and handles are captured by value so the handler keeps them after this call; its
        // runs go to the fixture's chosen, apart from the window's.
        application._AddMenuHandler(name, [this, name, handles] {
            chosen.push_back("application " + name);
            return handles;
        });
    }

    std::vector<std::string> chosen;
};

TEST_F(MenuBarTest, ADocumentWindowGrowsByTheBarAndItsContentKeepsItsCoordinates)
{
    const auto window = shownWindow();
    ASSERT_NE(menuBarOf(*window), nullptr);
    // contentTop is the bar's height, the amount the widget grows above the content.
    const int bar = window->contentTop();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(menuBarOf(*window)->geometry(), QRect(0, 0, 300, bar));

    window->setLeft(100);
    window->setTop(80);
    window->setHeight(250);
    EXPECT_EQ((Geometry { window->Left(), window->Top(), window->Width(), window->Height() }),
        (Geometry { 100, 80, 300, 250 }));
    // Left, Top and Height describe the content; the Qt widget starts bar pixels higher and is bar
    // pixels taller, so top 80 and height 250 give 80 - bar and 250 + bar.
    EXPECT_EQ(window->widget()->geometry(), QRect(100, 80 - bar, 300, 250 + bar));
    // Locked to the bottom, the field keeps its distance from the content's bottom edge.
    EXPECT_EQ(window->field().geometry(), (Geometry { 10, 200, 200, 20 }));
    // The field's widget lies bar pixels below its content position of y 200.
    EXPECT_EQ(window->field().widget()->geometry(), QRect(10, 200 + bar, 200, 20));
    window->setHeight(20);
    EXPECT_EQ(window->Height(), 200);

    // A press is measured from the content's corner.
    QTest::mouseClick(window->widget(), Qt::LeftButton, {}, QPoint(5, bar + 7));
    // A click bar + 7 pixels down the widget arrives as content y 7.
    EXPECT_EQ(window->presses, std::vector<QPoint> { QPoint(5, 7) });

    struct Sheet : Window {
        void Layout() override { setType(Window::Sheet); }
    };
    struct Plain : Window {
        void Layout() override { setType(Window::PlainBox); }
    };
    // Sheet and PlainBox windows get no bar, so menuBarOf returns null for them.
    EXPECT_EQ(menuBarOf(*Window::instance<Sheet>()), nullptr);
    EXPECT_EQ(menuBarOf(*Window::instance<Plain>()), nullptr);
}

TEST_F(MenuBarTest, KeptOnScreenTheBarAboveTheContentStaysOnTheScreenToo)
{
    const auto window = shownWindow();
    const int bar = window->contentTop();
    // One screen whose available area starts at y 40 and is 700 high.
    const Geometry area { 0, 40, 1000, 700 };
    const SeamOverride<std::vector<ScreenArea>()> desktop(screensSeam(), [&] {
        return std::vector<ScreenArea> { { area, area } };
    });
    // keptOnScreen takes content geometry and moves it so the bar above it fits too: content top
    // at least 40 + bar, and a height trimmed to 700 - bar when content and bar would not fit; the
    // int minimum top still clamps to 40 + bar.
    const struct {
        const char* what;
        Geometry content;
        Geometry kept;
    } cases[] = {
        { "on the screen", { 100, 200, 300, 250 }, { 100, 200, 300, 250 } },
        { "content at the top edge", { 100, 40, 300, 250 }, { 100, 40 + bar, 300, 250 } },
        { "above the screen", { 100, -500, 300, 250 }, { 100, 40 + bar, 300, 250 } },
        { "taller than the screen", { 0, 0, 300, 2000 }, { 0, 40 + bar, 300, 700 - bar } },
        { "the largest numbers", { 0, std::numeric_limits<int>::min(), 300, 250 },
            { 0, 40 + bar, 300, 250 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(window->keptOnScreen(c.content), c.kept);
    }
}

TEST_F(MenuBarTest, TheSpecialItemsGoWhereLinuxDesktopsKeepThem)
{
    auto bar = std::make_shared<MenuBar>();
    // Quit keeps a shortcut of its own; Tools has a separator last already; there is no Edit menu.
    bar->AddMenu(menu("File", item("Open", "Open...", "Cmd+O")));
    // The item with text "-" is a separator, and "Fish & Chips" carries a literal ampersand.
    bar->AddMenu(menu("Tools", item("Fish", "Fish & Chips"), item("Line", "-"),
        item<PrefsMenuItem>("Prefs", "Preferences..."),
        item<QuitMenuItem>("Quit", "Quit", "Cmd+W")));
    bar->AddMenu(menu("Help", item("Home", "Home"), item<AppleMenuItem>("About", "About...")));
    application.setMenuBar(bar);
    const auto window = Window::instance<FieldWindow>();
    // Quit moves to the end of File after an added separator and keeps its own shortcut, Cmd+W
    // shown as Ctrl+W.
    EXPECT_EQ(shown(*window, "File"),
        (std::vector<std::string> { "Open... Ctrl+O", "-", "Quit Ctrl+W" }));
    // With Quit gone, Preferences stays in Tools after the existing separator and no second one is
    // added; the ampersand is doubled in the text so Qt shows it rather than taking it as a
    // mnemonic.
    EXPECT_EQ(shown(*window, "Tools"),
        (std::vector<std::string> { "Fish && Chips", "-", "Preferences..." }));
    // About stays last in Help, after an added separator.
    EXPECT_EQ(shown(*window, "Help"), (std::vector<std::string> { "Home", "-", "About..." }));
    // iconText keeps the single ampersand as written.
    EXPECT_EQ(action(*window, "Fish").iconText(), "Fish & Chips");
}

TEST_F(MenuBarTest, AShortcutThatNamesNoKeyStopsTheBuild)
{
    auto bar = std::make_shared<MenuBar>();
    bar->AddMenu(menu("File", item("Open", "Open...", "Cmd+Nothing")));
    application.setMenuBar(bar);
    // A shortcut with an unknown key name makes window creation throw, and no half-built window
    // stays open.
    EXPECT_THROW(Window::instance<FieldWindow>(), InvalidArgumentException);
    EXPECT_TRUE(Window::openWindows().empty());
}

TEST_F(MenuBarTest, AChoiceAsksTheWindowThenTheApplicationUntilOneHandlesIt)
{
    const auto window = shownWindow();
    bindApplication("FileOpen", true);
    bindApplication("HelpHome", true);

    // The window's handler returns true, so the application's FileOpen handler is not run.
    action(*window, "FileOpen").trigger();
    EXPECT_EQ(window->chosen, std::vector<std::string> { "window FileOpen" });
    EXPECT_TRUE(chosen.empty());

    // With handles false the FileOpen choice falls through to the application; HelpHome has only
    // the application's handler.
    window->handles = false;
    action(*window, "FileOpen").trigger();
    action(*window, "HelpHome").trigger();
    EXPECT_EQ(
        chosen, (std::vector<std::string> { "application FileOpen", "application HelpHome" }));

    // Ctrl+O from the field reaches the window's handler, once.
    window->field().SetFocus();
    QTest::keyClick(window->field().widget(), Qt::Key_O, Qt::ControlModifier);
    // Three: the two triggered FileOpen runs and this key press; four would mean the key ran the
    // handler through both the field and the bar.
    EXPECT_EQ(window->chosen.size(), 3u);
}

TEST_F(MenuBarTest, AnErrorInACommandIsReportedOnceAndTheNextChoiceRuns)
{
    const auto window = shownWindow();
    // The thrown IOException, code 101, is reported once as its type and message, and the next
    // choice still runs.
    application._AddMenuHandler("HelpHome", []() -> bool { throw IOException("No network", 101); });
    bindApplication("About", true);
    action(*window, "HelpHome").trigger();
    EXPECT_EQ(application.errors, std::vector<std::string> { "IOException: No network" });
    action(*window, "About").trigger();
    EXPECT_EQ(chosen, std::vector<std::string> { "application About" });
    application.errors.clear();
}

TEST_F(MenuBarTest, AnAutoEnabledItemIsEnabledWhileItsCommandCanRun)
{
    const auto window = shownWindow();
    bindApplication("About", true);
    window->field().SetFocus();
    // Opening every menu evaluates each AutoEnabled item against the handlers and the focused
    // field.
    for (const char* title : { "File", "Edit", "Help" })
        open(*window, title);
    const std::pair<const char*, bool> expected[] = {
        { "FileOpen", true }, // bound by the window
        { "About", true }, // bound by the application
        { "HelpHome", false }, // bound by nothing
        { "Always", true }, // not AutoEnabled
        { "EditCopy", false }, // an empty field has nothing to copy
        { "Help", true }, // a title opens whatever it holds
    };
    for (const auto& [name, enabled] : expected)
        EXPECT_EQ(action(*window, name).isEnabled(), enabled) << name;

    // A disabled item's shortcut runs nothing.
    bindApplication("HelpHome", true);
    // HelpHome was disabled when Help was opened; binding a handler and adding a shortcut
    // afterwards does not enable it, so the key press runs nothing.
    action(*window, "HelpHome").setShortcut(QKeySequence("Ctrl+H"));
    QTest::keyClick(window->widget(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(chosen.empty());
}

// An Edit item chosen while the field has the focus, with its text, selection and the clipboard.
struct TextCommandCase : NamedCase {
    // The item's name as action() looks it up; the case's own name comes first, from NamedCase.
    const char* item;
    const char* text;
    int selectionStart; // -1: nothing selected
    int selectionLength;
    const char* clipboard;
    bool enabled;
    const char* textAfter;
    const char* selectedAfter;
    const char* clipboardAfter;
};

class TextCommandTest : public MenuBarTest,
                        public ::testing::WithParamInterface<TextCommandCase> { };

TEST_P(TextCommandTest, TheFocusedFieldCarriesItOut)
{
    const TextCommandCase& command = GetParam();
    const auto window = shownWindow();
    QLineEdit& edit = window->edit();
    window->field().setText(command.text);
    window->field().SetFocus();
    // Deselecting first makes the -1 cases start with nothing selected, whatever focusing did.
    edit.deselect();
    if (command.selectionStart >= 0)
        edit.setSelection(command.selectionStart, command.selectionLength);
    QApplication::clipboard()->setText(command.clipboard);

    open(*window, "Edit");
    // Enabling is read after opening Edit, as a user would see it.
    EXPECT_EQ(action(*window, command.item).isEnabled(), command.enabled);
    action(*window, command.item).trigger();
    EXPECT_EQ(window->field().Text(), command.textAfter);
    EXPECT_EQ(edit.selectedText().toStdString(), command.selectedAfter);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), command.clipboardAfter);
}

// Cut of 0..6 in "report.txt" leaves ".txt" and puts "report" on the clipboard; Paste over the
// same span gives "memo.txt"; Clear of 6..4 leaves "report" and the clipboard alone; a disabled
// item such as Paste with an empty clipboard changes nothing.
INSTANTIATE_TEST_SUITE_P(Commands, TextCommandTest,
    ::testing::Values(
        TextCommandCase { "Cut", "EditCut", "report.txt", 0, 6, "old", true, ".txt", "", "report" },
        TextCommandCase { "CutNothingSelected", "EditCut", "report.txt", -1, 0, "old", false,
            "report.txt", "", "old" },
        TextCommandCase {
            "Copy", "EditCopy", "report.txt", 7, 3, "old", true, "report.txt", "txt", "txt" },
        TextCommandCase {
            "Paste", "EditPaste", "report.txt", 0, 6, "memo", true, "memo.txt", "", "memo" },
        TextCommandCase { "PasteEmptyClipboard", "EditPaste", "report.txt", 0, 6, "", false,
            "report.txt", "report", "" },
        TextCommandCase {
            "Clear", "EditClear", "report.txt", 6, 4, "old", true, "report", "", "old" },
        TextCommandCase { "ClearNothingSelected", "EditClear", "report.txt", -1, 0, "old", false,
            "report.txt", "", "old" },
        TextCommandCase { "SelectAll", "EditSelectAll", "report.txt", -1, 0, "old", true,
            "report.txt", "report.txt", "old" },
        TextCommandCase {
            "SelectAllEmpty", "EditSelectAll", "", -1, 0, "old", false, "", "", "old" }),
    CaseName());

TEST_F(MenuBarTest, TheFieldsOwnKeysRunOnceAndWithoutAFieldTheEditItemsDoNothing)
{
    const auto window = shownWindow();
    QWidget* field = window->field().widget();
    window->field().SetFocus();
    QApplication::clipboard()->setText("ab");
    // Ctrl+V pastes "ab" once, where "abab" would mean both field and bar handled the key; then
    // typing C and cutting all leaves "" with "abc" on the clipboard.
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->field().Text(), "ab");
    QTest::keyClick(field, Qt::Key_C);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(window->field().Text(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");

    // Enabled when a field had the focus, the items find none now.
    window->field().setText("kept");
    open(*window, "Edit");
    // Edit was opened with the field focused, so its items were enabled; disabling the field then
    // takes the focus away, as the assertion checks.
    window->field().setEnabled(false);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    for (const char* name : { "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll" }) {
        // Each item is forced on and triggered, and with no focused field neither the text nor the
        // clipboard changes.
        action(*window, name).setEnabled(true);
        action(*window, name).trigger();
    }
    EXPECT_EQ(window->field().Text(), "kept");
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");
}

} // namespace
