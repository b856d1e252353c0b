/*
 * Tests the preferences sheet: its fixed layout, that each check box stores its setting the moment
 * it is clicked, which keys close it, that every Preferences command builds a new window-modal
 * sheet over the main window, where it opens for a stored left and top, and what the reset and
 * update options do at quit and the next launch. The fixture loads the preferences, with no file
 * there, and shows the main window. preferencesCommand overrides the modal-shown seam so that each
 * test drives the sheet while it is shown, then runs the app's Preferences action. Screen areas
 * are stubbed for placement, and quitting goes through harness.app.Event_Close, which writes the
 * file.
 */
#include "preferences/PreferencesWindow.h"
#include "AppHarness.h"
#include "FileTestHelpers.h"
#include "GeometryPrint.h"
#include "NamedCase.h"
#include "editor/MainWindow.h"
#include "platform/ui/Screen.h"
#include "preferences/PreferencesModule.h"

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using platform::Geometry;
using platform::Window;
using namespace PreferencesModule;

namespace {

// Sheet-level controls are locked to the top and left only.
constexpr int leftTop = platform::LockLeft | platform::LockTop;
// Each box is locked on all four sides because it fills its pane.
constexpr int allSides = leftTop | platform::LockRight | platform::LockBottom;

// A launch without a preferences file: the main window shown, the settings at their defaults.
class PreferencesWindowTest : public ::testing::Test {
protected:
    PreferencesWindowTest()
    {
        // No file exists yet, so every setting starts at its default.
        loadPreferences();
        // The main window is shown so the sheet has a window to attach to.
        mainWindow->Show();
    }

    static std::string preferencesFile()
    {
        // This is the path the module writes, so quit tests can check whether the file was kept or
        // deleted.
        return std::string(std::getenv("XDG_CONFIG_HOME")) + "/Attribute Editor";
    }

    // The Preferences command; once the sheet shows, `use` works it as the user would and must
    // leave it closed.
    void preferencesCommand(const std::function<void(PreferencesWindow&)>& use)
    {
        // The override lasts until the command returns, so the lambda runs only for sheets shown
        // by this command. It records the parent and modality before `use` runs, because `use`
        // closes the sheet.
        platform::SeamOverride<void(Window&)> onShow(Window::modalShown(), [&](Window& window) {
            auto& sheet = dynamic_cast<PreferencesWindow&>(window);
            shownOn = sheet.widget()->parentWidget();
            modality = sheet.widget()->windowModality();
            use(sheet);
        });
        // The action returns true when it handled the command.
        EXPECT_TRUE(harness.app._ApplePreferences_Action());
    }

    // Where the sheet showed, and how, at the last command.
    Geometry shownAt(const PreferencesWindow& sheet) const
    {
        // Left and Top are the content position the sheet reports, not the window manager's frame.
        return { sheet.Left(), sheet.Top(), sheet.Width(), sheet.Height() };
    }

    AppHarness harness;
    std::shared_ptr<MainWindow> mainWindow = MainWindow::instance();
    QWidget* shownOn = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
};

// A click on the box itself, which its caption would not need to reach.
void click(platform::CheckBox& box)
{
    // An x of 8 lands on the indicator at the box's left edge, and the y is half the box's height.
    QTest::mouseClick(box.widget(), Qt::LeftButton, {}, QPoint(8, box.widget()->height() / 2));
}

void pressOK(PreferencesWindow& sheet)
{
    // With no position given, QTest clicks the button's centre.
    QTest::mouseClick(sheet.OKPushButton().widget(), Qt::LeftButton);
}

TEST_F(PreferencesWindowTest, IsAFixedSheetWithTwoPanesAndOK)
{
    const auto sheet = PreferencesWindow::instance();
    EXPECT_FALSE(sheet->Visible());
    EXPECT_EQ(sheet->Type(), Window::Sheet);
    EXPECT_EQ(sheet->Title(), "");
    // The minimum and maximum sizes are equal, so the sheet cannot be resized.
    EXPECT_EQ(sheet->widget()->minimumSize(), QSize(420, 120));
    EXPECT_EQ(sheet->widget()->maximumSize(), QSize(420, 120));
    EXPECT_EQ(sheet->Width(), 420);
    EXPECT_EQ(sheet->Height(), 120);
    const Qt::WindowFlags flags = sheet->widget()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    for (const auto button : { Qt::WindowCloseButtonHint, Qt::WindowMaximizeButtonHint,
             Qt::WindowMinimizeButtonHint, Qt::WindowSystemMenuHint })
        EXPECT_FALSE(flags.testFlag(button)) << button;

    auto& update = sheet->MainCheckForUpdateContainerControl();
    auto& reset = sheet->MainResetPreferencesContainerControl();
    // Each row gives a control, its holder, its place in that holder, its locks, its tab index and
    // its caption.
    const struct {
        platform::Control& control;
        platform::Control* holder; // nil: the sheet
        Geometry place; // in the holder's coordinates
        int locks;
        int tabIndex;
        std::string caption;
    } expected[] = {
        { update, nullptr, { 10, 10, 400, 30 }, leftTop, 0, "" },
        { reset, nullptr, { 10, 50, 400, 30 }, leftTop, 1, "" },
        { sheet->OKPushButton(), nullptr, { 360, 90, 50, 20 }, leftTop, 2, "OK" },
        // Each box fills its pane.
        { update.CheckCheckBox(), &update, { 0, 0, 400, 30 }, allSides, 0,
            "Automatically check for update at launch." },
        { reset.ResetCheckBox(), &reset, { 0, 0, 400, 30 }, allSides, 0,
            "Reset the preferences at next launch." },
    };
    std::vector<std::string> names;
    // Only the sheet's direct controls are listed; the boxes belong to their panes.
    for (const auto& control : sheet->controls())
        names.push_back(control->Name());
    EXPECT_EQ(names,
        (std::vector<std::string> { "MainCheckForUpdateContainerControl",
            "MainResetPreferencesContainerControl", "OKPushButton" }));
    for (const auto& row : expected) {
        SCOPED_TRACE(row.control.Name());
        EXPECT_EQ(row.control.parentControl(), row.holder);
        EXPECT_EQ(row.control.geometry(), row.place);
        EXPECT_EQ(row.control.locks(), row.locks);
        EXPECT_EQ(row.control.TabIndex(), row.tabIndex);
        EXPECT_TRUE(row.control.Enabled());
        EXPECT_TRUE(row.control.Visible());
        std::string caption;
        // Panes have no caption, so their expected caption is empty.
        if (auto* box = dynamic_cast<platform::CheckBox*>(&row.control))
            caption = box->Caption();
        if (auto* button = dynamic_cast<platform::PushButton*>(&row.control))
            caption = button->Caption();
        EXPECT_EQ(caption, row.caption);
    }
    EXPECT_TRUE(sheet->OKPushButton().Default());
    EXPECT_FALSE(sheet->OKPushButton().Cancel());
    // The box at 0, 0 in a pane at 10, 50 lands at 10, 50 on the sheet, which shows that the
    // pane's offset really applies.
    const QWidget* box = reset.ResetCheckBox().widget();
    EXPECT_EQ(
        QRect(box->mapTo(sheet->widget(), QPoint(0, 0)), box->size()), QRect(10, 50, 400, 30));
}

TEST_F(PreferencesWindowTest, EachBoxShowsItsSettingInEveryNewSheet)
{
    // Each box is tried both ticked and unticked, so a sheet that ignored its setting would fail
    // one of the two.
    const std::pair<bool, bool> settings[] = { { false, true }, { true, false } };
    for (const auto& [update, reset] : settings) {
        checkForUpdate_ = update;
        resetPreferences_ = reset;
        const auto sheet = PreferencesWindow::instance();
        EXPECT_EQ(sheet->MainCheckForUpdateContainerControl().CheckCheckBox().Value(), update);
        EXPECT_EQ(sheet->MainResetPreferencesContainerControl().ResetCheckBox().Value(), reset);
        // The sheet is closed so that the next instance() is a new sheet that reads the globals
        // again.
        sheet->Close();
    }
}

TEST_F(PreferencesWindowTest, EachClickStoresItsSettingAtOnceAndOKOnlyCloses)
{
    std::vector<std::pair<bool, bool>> stored;
    preferencesCommand([&](PreferencesWindow& sheet) {
        auto& update = sheet.MainCheckForUpdateContainerControl().CheckCheckBox();
        auto& reset = sheet.MainResetPreferencesContainerControl().ResetCheckBox();
        // Starting from false, false, the clicks go update, reset, update, reset, update, which
        // gives the five pairs expected below. The last click leaves update ticked and reset not.
        for (auto* box : { &update, &reset, &update, &reset, &update }) {
            click(*box);
            stored.emplace_back(checkForUpdate_, resetPreferences_);
        }
        pressOK(sheet);
    });
    EXPECT_EQ(stored,
        (std::vector<std::pair<bool, bool>> {
            { true, false }, { true, true }, { false, true }, { false, false }, { true, false } }));
    // OK keeps whatever the clicks stored; it does not undo them.
    EXPECT_TRUE(checkForUpdate_);
    EXPECT_FALSE(resetPreferences_);
}

TEST_F(PreferencesWindowTest, ReturnAndOKCloseTheSheetEscapeDoesNot)
{
    checkForUpdate_ = true;
    // Return on the sheet and Enter on a box trigger the default OK button, which closes the
    // sheet. OK is not a cancel button, so Escape does nothing.
    const struct {
        const char* what;
        std::function<QWidget*(PreferencesWindow&)> target;
        Qt::Key key;
        bool closes;
    } cases[] = {
        { "Return", [](PreferencesWindow& sheet) { return sheet.widget(); }, Qt::Key_Return, true },
        { "Enter on a box",
            [](PreferencesWindow& sheet) {
                return sheet.MainResetPreferencesContainerControl().ResetCheckBox().widget();
            },
            Qt::Key_Enter, true },
        { "Escape", [](PreferencesWindow& sheet) { return sheet.widget(); }, Qt::Key_Escape,
            false },
        { "Escape on a box",
            [](PreferencesWindow& sheet) {
                return sheet.MainCheckForUpdateContainerControl().CheckCheckBox().widget();
            },
            Qt::Key_Escape, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool openAfterKey = false;
        preferencesCommand([&](PreferencesWindow& sheet) {
            QTest::keyClick(c.target(sheet), c.key);
            // If the key left the sheet open, OK closes it, because preferencesCommand needs a
            // closed sheet.
            openAfterKey = sheet.isOpen() && sheet.Visible();
            if (openAfterKey)
                pressOK(sheet);
        });
        EXPECT_EQ(openAfterKey, !c.closes);
        // No key changes either setting.
        EXPECT_TRUE(checkForUpdate_);
        EXPECT_FALSE(resetPreferences_);
        EXPECT_TRUE(mainWindow->Visible());
    }
}

TEST_F(PreferencesWindowTest, ThePreferencesCommandShowsANewSheetOnTheMainWindowEachTime)
{
    std::vector<std::shared_ptr<Window>> sheets;
    std::vector<bool> resetShown;
    for (int command = 0; command < 2; ++command) {
        preferencesCommand([&](PreferencesWindow& sheet) {
            sheets.push_back(sheet.shared_from_this());
            auto& reset = sheet.MainResetPreferencesContainerControl().ResetCheckBox();
            resetShown.push_back(reset.Value());
            // Reset is ticked only when it is shown unticked, so the second sheet showing true
            // shows that it read the stored setting.
            if (!reset.Value())
                click(reset);
            pressOK(sheet);
        });
        EXPECT_EQ(shownOn, mainWindow->widget());
        EXPECT_EQ(modality, Qt::WindowModal);
        // Deferred deletes are flushed, so the closed sheet is destroyed before the next command.
        // The shared pointers kept in sheets still tell the two apart.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_NE(sheets[0], sheets[1]);
    EXPECT_EQ(resetShown, (std::vector<bool> { false, true }));
    // At the end, only the main window is left open.
    EXPECT_TRUE(Window::openWindows().size() == 1 && Window::openWindows()[0] == mainWindow);
}

// Where the sheet opens for a stored left and top, on a screen of 1000 x 650 whose left and bottom
// edges the main window's content reaches: 0, 100, 550 x 550, in a frame that ends at 551, 651.
// Centred on it the sheet is at 65, 315.
struct PlaceCase : NamedCase {
    std::int64_t left;
    std::int64_t top;
    int shownLeft;
    int shownTop;
};

class PreferencesPlaceTest : public PreferencesWindowTest,
                             public ::testing::WithParamInterface<PlaceCase> { };

TEST_P(PreferencesPlaceTest, EachStoredCoordinateAppliesOnItsOwnOnScreenAndOnTheMainWindow)
{
    // One screen area is stubbed, used for both geometries of the area, for the rest of the test.
    const platform::SeamOverride<std::vector<platform::ScreenArea>()> screen(
        platform::screensSeam(), [] {
            return std::vector<platform::ScreenArea> { { { 0, 0, 1000, 650 },
                { 0, 0, 1000, 650 } } };
        });
    mainWindow->setLeft(0);
    mainWindow->setTop(100);
    // The offscreen platform's frame is two pixels wide.
    ASSERT_EQ(mainWindow->widget()->frameGeometry().bottomRight(), QPoint(551, 651));
    preferencesWindowLeft_ = GetParam().left;
    preferencesWindowTop_ = GetParam().top;
    Geometry shown;
    preferencesCommand([&](PreferencesWindow& sheet) {
        shown = shownAt(sheet);
        pressOK(sheet);
    });
    // The sheet's size stays 420 x 120 in every case.
    EXPECT_EQ(shown, (Geometry { GetParam().shownLeft, GetParam().shownTop, 420, 120 }));
}

// A stored -1 means nothing is stored, but 0 is a real left. 132 + 420 = 552 still fits the frame,
// while 133 goes over it. A stored top of 5000 or 1234567890123 is first brought on screen to 650
// - 120 = 530, which then fits the main window. A left of 5000 on screen is 1000 - 420 = 580,
// still past the frame, so the sheet is centred.
INSTANTIATE_TEST_SUITE_P(Places, PreferencesPlaceTest,
    ::testing::Values(PlaceCase { "NothingStored", -1, -1, 65, 315 },
        PlaceCase { "LeftZero", 0, -1, 0, 315 }, PlaceCase { "LeftOnly", 120, -1, 120, 315 },
        PlaceCase { "TopOnly", -1, 110, 65, 110 }, PlaceCase { "Both", 130, 110, 130, 110 },
        PlaceCase { "OnTheMainWindowsFarCorner", 132, 530, 132, 530 },
        // Off the main window: centred on it as when nothing is stored.
        PlaceCase { "OverTheMainWindowsRightEdge", 133, 110, 65, 315 },
        PlaceCase { "AboveTheMainWindow", 100, 20, 65, 315 },
        PlaceCase { "OffScreenBeyondTheMainWindow", 5000, 110, 65, 315 },
        // Brought onto the screen first, and so onto the main window.
        PlaceCase { "OffScreenBelow", 100, 5000, 100, 530 },
        PlaceCase { "BeyondTheWindowRange", 1, 1234567890123, 1, 530 }),
    CaseName());

TEST_F(PreferencesWindowTest, AMoveIsRecordedAndTheNextSheetOpensThere)
{
    Geometry moved;
    preferencesCommand([&](PreferencesWindow& sheet) {
        // As the window manager moves it, by its frame.
        sheet.widget()->move(70, 80);
        moved = shownAt(sheet);
        pressOK(sheet);
    });
    ASSERT_EQ(moved.left - 70, moved.top - 80) << "the frame's border";
    // The move is stored in the globals while the sheet is still open.
    EXPECT_EQ(preferencesWindowLeft_, moved.left);
    EXPECT_EQ(preferencesWindowTop_, moved.top);

    Geometry shown;
    preferencesCommand([&](PreferencesWindow& sheet) {
        shown = shownAt(sheet);
        pressOK(sheet);
    });
    EXPECT_EQ(shown, moved);

    // Quitting writes the file, and the two coordinates must appear as consecutive lines.
    harness.app.Event_Close();
    const std::string text = files_test::contentsOf(preferencesFile());
    EXPECT_NE(text.find("\nPREFERENCESWINDOWLEFT = " + std::to_string(moved.left)
                  + "\nPREFERENCESWINDOWTOP = " + std::to_string(moved.top) + "\n"),
        std::string::npos)
        << text;
}

// What the next launch finds after the sheet's options and a quit.
struct QuitCase : NamedCase {
    int resetClicks;
    bool updateTicked;
    bool fileKept;
    bool updateAtNextLaunch;
};

class PreferencesQuitTest : public PreferencesWindowTest,
                            public ::testing::WithParamInterface<QuitCase> { };

TEST_P(PreferencesQuitTest, TheOptionsActAtQuitAndTheNextLaunch)
{
    const QuitCase& c = GetParam();
    // An earlier quit left a file; this run moved the main window.
    savePreferences();
    ASSERT_TRUE(files_test::exists(preferencesFile()));
    // Left is set to 12, so a kept file can be told apart from the defaults at the next launch.
    mainWindowLeft_ = 12;

    preferencesCommand([&](PreferencesWindow& sheet) {
        // Each click toggles reset, so two clicks leave it unticked.
        for (int i = 0; i < c.resetClicks; ++i)
            click(sheet.MainResetPreferencesContainerControl().ResetCheckBox());
        if (c.updateTicked)
            click(sheet.MainCheckForUpdateContainerControl().CheckCheckBox());
        pressOK(sheet);
    });
    // Nothing acts before the quit.
    EXPECT_TRUE(files_test::exists(preferencesFile()));
    harness.app.Event_Close();

    EXPECT_EQ(files_test::exists(preferencesFile()), c.fileKept);
    const std::string trash = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash";
    EXPECT_FALSE(files_test::exists(trash + "/files/Attribute Editor"));
    EXPECT_TRUE(harness.messages.empty());

    // The next launch: the settings as the process starts them, then loaded.
    mainWindowLeft_ = 0;
    checkForUpdate_ = false;
    resetPreferences_ = false;
    loadPreferences();
    EXPECT_EQ(mainWindowLeft_, c.fileKept ? 12 : -1);
    EXPECT_EQ(checkForUpdate_, c.updateAtNextLaunch);
}

// Reset deletes the file, so an update ticked alongside it is lost. Unticking reset keeps the
// file, with the update still off.
INSTANTIATE_TEST_SUITE_P(Quits, PreferencesQuitTest,
    ::testing::Values(QuitCase { "UpdateTicked", 0, true, true, true },
        QuitCase { "ResetTicked", 1, false, false, false },
        QuitCase { "BothTicked", 1, true, false, false },
        QuitCase { "ResetTickedThenUnticked", 2, false, true, false }),
    CaseName());

} // namespace
