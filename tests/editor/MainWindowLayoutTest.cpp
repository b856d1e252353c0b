#include "EditorFixture.h"
#include "SpokenName.h"

#include "platform/text/DateTime.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <typeindex>

namespace {

using platform::Geometry;

enum class Follows { Bottom, TopAndBottom, Top };

struct Expected {
    const char* name;
    std::type_index kind;
    const char* parent; // "" for the window
    Geometry geometry;
    Follows follows;
    int tabIndex;
    bool enabled;
    const char* text; // caption, or a label's text
    const char* helpTag;
};

template <class C> std::type_index kind()
{
    return typeid(C);
}

const char* const listHelpTag
    = "Drop a file or a folder here\rSelect an item to modify its properties";

const Expected expectedControls[] = {
    { "SelectionGroupBox", kind<platform::GroupBox>(), "", { 10, 220, 530, 290 }, Follows::Bottom,
        1, true, "Selection properties", "" },
    { "NameLabel", kind<platform::Label>(), "SelectionGroupBox", { 20, 240, 170, 20 },
        Follows::Bottom, 0, true, "Name:", "" },
    { "NameTextField", kind<platform::TextField>(), "SelectionGroupBox", { 200, 240, 330, 20 },
        Follows::Bottom, 1, false, "", "" },
    { "CreationDateLabel", kind<platform::Label>(), "SelectionGroupBox", { 20, 270, 170, 20 },
        Follows::Bottom, 2, true, "Creation date:", "" },
    { "CreationDateTextField", kind<platform::TextField>(), "SelectionGroupBox",
        { 200, 270, 90, 20 }, Follows::Bottom, 3, false, "", "" },
    { "CreationTimeLabel", kind<platform::Label>(), "SelectionGroupBox", { 20, 300, 170, 20 },
        Follows::Bottom, 5, true, "Creation time:", "" },
    { "CreationTimeTextField", kind<platform::TextField>(), "SelectionGroupBox",
        { 200, 300, 90, 20 }, Follows::Bottom, 6, false, "", "" },
    { "CreationDateTimeBevelButton", kind<platform::BevelButton>(), "SelectionGroupBox",
        { 300, 270, 230, 50 }, Follows::Bottom, 4, false, "Set to now", "" },
    { "ModificationDateLabel", kind<platform::Label>(), "SelectionGroupBox", { 20, 330, 170, 20 },
        Follows::Bottom, 7, true, "Modification date:", "" },
    { "ModificationDateTextField", kind<platform::TextField>(), "SelectionGroupBox",
        { 200, 330, 90, 20 }, Follows::Bottom, 8, false, "", "" },
    { "ModificationTimeLabel", kind<platform::Label>(), "SelectionGroupBox", { 20, 360, 170, 20 },
        Follows::Bottom, 10, true, "Modification time:", "" },
    { "ModificationTimeTextField", kind<platform::TextField>(), "SelectionGroupBox",
        { 200, 359, 90, 20 }, Follows::Bottom, 11, false, "", "" },
    { "ModificationDateTimeBevelButton", kind<platform::BevelButton>(), "SelectionGroupBox",
        { 300, 330, 230, 50 }, Follows::Bottom, 9, false, "Set to now", "" },
    { "FolderCheckBox", kind<platform::CheckBox>(), "SelectionGroupBox", { 20, 420, 120, 20 },
        Follows::Bottom, 15, false, "Folder", "" },
    { "LockedCheckBox", kind<platform::CheckBox>(), "SelectionGroupBox", { 150, 420, 120, 20 },
        Follows::Bottom, 16, false, "Locked", "" },
    { "VisibleCheckBox", kind<platform::CheckBox>(), "SelectionGroupBox", { 20, 450, 120, 20 },
        Follows::Bottom, 18, false, "Visible", "" },
    { "ReadableCheckBox", kind<platform::CheckBox>(), "SelectionGroupBox", { 150, 450, 120, 20 },
        Follows::Bottom, 19, false, "Readable", "" },
    { "WritableCheckBox", kind<platform::CheckBox>(), "SelectionGroupBox", { 280, 450, 120, 20 },
        Follows::Bottom, 20, false, "Writable", "" },
    { "ExtensionCheckBox", kind<platform::CheckBox>(), "SelectionGroupBox", { 280, 420, 120, 20 },
        Follows::Bottom, 17, false, "Extension visible", "" },
    { "RelaunchBevelButton", kind<platform::BevelButton>(), "SelectionGroupBox",
        { 20, 480, 140, 20 }, Follows::Bottom, 21, true, "Relaunch the Finder",
        "Click to relaunch the Finder (necessary when Mac OS does not automatically refresh it)" },
    { "SizeLabel", kind<platform::Label>(), "SelectionGroupBox", { 20, 390, 170, 20 },
        Follows::Bottom, 12, true, "Size:", "" },
    { "DeleteBevelButton", kind<platform::BevelButton>(), "SelectionGroupBox",
        { 390, 480, 140, 20 }, Follows::Bottom, 22, false, "Delete the file", "" },
    { "SizeTextField", kind<platform::TextField>(), "SelectionGroupBox", { 200, 390, 160, 20 },
        Follows::Bottom, 13, false, "", "" },
    { "BytesLabel", kind<platform::Label>(), "SelectionGroupBox", { 370, 390, 50, 20 },
        Follows::Bottom, 14, true, "bytes.", "" },
    { "MainGroupBox", kind<platform::GroupBox>(), "", { 10, 10, 530, 200 }, Follows::TopAndBottom,
        0, true, "Drop a file or a folder here", "" },
    { "MainListBox", kind<platform::Listbox>(), "MainGroupBox", { 20, 30, 510, 170 },
        Follows::TopAndBottom, 1, false, "", listHelpTag },
    { "ApplyPushButton", kind<platform::PushButton>(), "", { 380, 520, 160, 20 }, Follows::Bottom,
        2, false, "Apply modifications", "" },
    { "UpPopupArrow", kind<platform::PopupArrow>(), "", { 525, 10, 10, 10 }, Follows::Top, 3, false,
        "", "Open parent folder" },
};

// The caption of a control that has one, or a label's text; empty for the others.
std::string textOf(const platform::Control& control)
{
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

Geometry grownBy(const Expected& expected, int height)
{
    Geometry geometry = expected.geometry;
    if (expected.follows == Follows::Bottom)
        geometry.top += height;
    else if (expected.follows == Follows::TopAndBottom)
        geometry.height += height;
    return geometry;
}

// Every control as the window is created: what a freshly built window must show.
void expectCreationState(const MainWindow& window)
{
    ASSERT_EQ(window.controls().size(), std::size(expectedControls));
    for (std::size_t i = 0; i < std::size(expectedControls); ++i) {
        const Expected& expected = expectedControls[i];
        const platform::Control& control = *window.controls()[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(control.Name(), expected.name);
        EXPECT_EQ(std::type_index(typeid(control)), expected.kind);
        EXPECT_EQ(control.parentControl() ? control.parentControl()->Name() : "", expected.parent);
        EXPECT_EQ(control.geometry(), expected.geometry);
        EXPECT_EQ(control.TabIndex(), expected.tabIndex);
        EXPECT_EQ(control.Enabled(), expected.enabled);
        EXPECT_TRUE(control.Visible());
        EXPECT_EQ(textOf(control), expected.text);
        EXPECT_EQ(control.HelpTag(), expected.helpTag);
        if (auto* box = dynamic_cast<const platform::CheckBox*>(&control)) {
            EXPECT_FALSE(box->Value());
        }
    }
    EXPECT_EQ(window.MainListBox().RowCount(), 0);
    EXPECT_FALSE(window.folder().has_value());
}

using MainWindowLayoutTest = EditorFixture;

TEST_F(MainWindowLayoutTest, ControlsAreCreatedInOrderWithTheirKindsPlacesTextsAndStates)
{
    expectCreationState(window());
    EXPECT_EQ(window().Width(), 550);
    EXPECT_EQ(window().Height(), 550);
    EXPECT_EQ(window().Type(), 0);
    EXPECT_TRUE(window().ApplyPushButton().Default());
    EXPECT_FALSE(window().ApplyPushButton().Cancel());
}

TEST_F(MainWindowLayoutTest, ControlsFollowTheirLocksWhenTheWindowGrowsTaller)
{
    window().setHeight(650);
    QApplication::processEvents();
    ASSERT_EQ(window().Height(), 650);
    for (std::size_t i = 0; i < std::size(expectedControls); ++i) {
        SCOPED_TRACE(expectedControls[i].name);
        EXPECT_EQ(window().controls()[i]->geometry(), grownBy(expectedControls[i], 100));
    }
}

TEST_F(MainWindowLayoutTest, WidthIsFixedAndHeightStaysWithinItsLimits)
{
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const Case& c : { Case { 700, 550, 550, 550 }, Case { 400, 300, 550, 550 },
             Case { 550, 900, 550, 900 }, Case { 550, 40000, 550, 32767 } }) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        window().setWidth(c.width);
        window().setHeight(c.height);
        QApplication::processEvents();
        EXPECT_EQ(window().Width(), c.expectedWidth);
        EXPECT_EQ(window().Height(), c.expectedHeight);
    }
}

TEST_F(MainWindowLayoutTest, OneWindowWhileOpenAndAFreshOneAfterClose)
{
    EXPECT_EQ(MainWindow::instance().get(), &window());
    EXPECT_EQ(MainWindow::instance().get(), MainWindow::instance().get());

    temp.file("a.txt");
    listTemp();
    selectRow("a.txt");
    ASSERT_TRUE(window().NameTextField().Enabled());

    window().Close();
    const auto fresh = MainWindow::instance();
    EXPECT_NE(fresh.get(), &window());
    EXPECT_FALSE(fresh->Visible());
    expectCreationState(*fresh);
    EXPECT_EQ(MainWindow::instance(), fresh);
    fresh->Close();
}

TEST_F(MainWindowLayoutTest, ListHelpTagShowsTwoLines)
{
    const std::string tag = window().MainListBox().HelpTag();
    EXPECT_EQ(tag.size(), 68u);
    const QStringList lines = window().MainListBox().widget()->toolTip().split(
        QRegularExpression("\n|<br\\s*/?>"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines,
        QStringList({ "Drop a file or a folder here", "Select an item to modify its properties" }));
}

TEST_F(MainWindowLayoutTest, ScreenReadersNameEachFieldByItsLabelAndTheListByItsCaption)
{
    const MainWindow& w = window();
    const std::pair<const platform::Control*, const char*> expected[] = {
        { &w.NameTextField(), "Name:" },
        { &w.CreationDateTextField(), "Creation date:" },
        { &w.CreationTimeTextField(), "Creation time:" },
        { &w.ModificationDateTextField(), "Modification date:" },
        { &w.ModificationTimeTextField(), "Modification time:" },
        { &w.SizeTextField(), "Size:" },
        { &w.MainListBox(), "Drop a file or a folder here" },
        { &w.ApplyPushButton(), "Apply modifications" },
        { &w.DeleteBevelButton(), "Delete the file" },
    };
    for (const auto& [control, name] : expected) {
        SCOPED_TRACE(control->Name());
        EXPECT_EQ(spokenName(*control), name);
    }
    temp.file("a.txt");
    listTemp();
    EXPECT_EQ(spokenName(window().MainListBox()),
        "Files contained in \"" + platform::FolderItem(temp.path()).Name() + "\"");
}

TEST_F(MainWindowLayoutTest, ReturnPressesApplyOnlyWhileItIsEnabled)
{
    int pressed = 0;
    window().ApplyPushButton().Action = [&](platform::PushButton&) { ++pressed; };
    window().activate();

    QTest::keyClick(window().widget(), Qt::Key_Return);
    EXPECT_EQ(pressed, 0);

    window().ApplyPushButton().setEnabled(true);
    QTest::keyClick(window().widget(), Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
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
    EXPECT_EQ(window().CreationDateTextField().Text(), "05/03/2021");
    EXPECT_EQ(window().CreationTimeTextField().Text(), "09:07:03");
    EXPECT_EQ(window().ModificationDateTextField().Text(), "01/01/1970");

    window().ModificationDateTimeBevelButton().Push();
    EXPECT_EQ(window().ModificationDateTextField().Text(), "05/03/2021");
    EXPECT_EQ(window().ModificationTimeTextField().Text(), "09:07:03");

    window().NameTextField().setText("b.txt");
    window().ApplyPushButton().Push();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(rows(), std::vector<std::string> { "b.txt" });
    EXPECT_TRUE(window().DeleteBevelButton().Action);
}

} // namespace
