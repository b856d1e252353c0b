#include "GeometryPrint.h"
#include "UiTestSupport.h"

#include "platform/errors/RuntimeException.h"
#include "platform/ui/ContainerControl.h"
#include "platform/ui/Controls.h"

#include <QWidget>

#include <map>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int allSides = LockLeft | LockTop | LockRight | LockBottom;

// The names of a pane's controls.
constexpr const char* paneControls[] = { "Box", "Field", "Group", "Inner" };

// Designed 200 x 40: a check box that fills it, a field, and a group on its right edge with a
// label inside.
class Pane : public ContainerControl {
public:
    using ContainerControl::ContainerControl;

protected:
    void Layout() override { setSize(200, 40); }

    void CreateControls() override
    {
        auto& box = addControl<CheckBox>("Box", nullptr, { 0, 0, 200, 20 }, allSides, 1);
        box.Open = [this](CheckBox&) { opened(); };
        addControl<TextField>("Field", nullptr, { 0, 20, 100, 20 }, LockLeft | LockTop, 0);
        auto& group
            = addControl<GroupBox>("Group", nullptr, { 150, 0, 50, 40 }, LockRight | LockTop, 2);
        addControl<Label>("Inner", &group, { 160, 10, 30, 20 }, LockRight | LockTop, 0);
    }

private:
    void opened();
};

// Two panes of the same class between two controls of the window's own; the first pane grows
// with the window's width.
class Holder : public Window {
public:
    Pane& first() const { return control<Pane>("First"); }
    Pane& second() const { return control<Pane>("Second"); }

    // Each Open event: the check box's holder, and how many controls the window had by then.
    std::vector<std::string> opened;

protected:
    void Layout() override { setSize(400, 300); }

    void CreateControls() override
    {
        auto& before = addControl<CheckBox>("Before", nullptr, { 10, 10, 100, 20 }, LockLeft, 0);
        before.Open = [this](CheckBox&) { opened.push_back("Before " + counted()); };
        addControl<Pane>("First", nullptr, { 10, 50, 300, 60 }, LockLeft | LockTop | LockRight, 1);
        addControl<Pane>("Second", nullptr, { 10, 150, 200, 40 }, LockLeft | LockTop, 2);
        addControl<PushButton>("After", nullptr, { 10, 250, 100, 20 }, LockLeft, 3);
    }

private:
    friend class Pane;
    std::string counted() const { return std::to_string(controls().size()); }
};

void Pane::opened()
{
    auto& holder = dynamic_cast<Holder&>(window());
    holder.opened.push_back(Name() + " " + holder.counted());
}

class ContainerControlTest : public UiTest {
protected:
    std::shared_ptr<Holder> window = Window::instance<Holder>();
};

TEST_F(ContainerControlTest, APanesControlsFollowTheirLocksToThePanesSize)
{
    // The first pane was given 100 x 20 more than it was designed at; the second its own size.
    const std::map<std::string, std::pair<Geometry, Geometry>> expected = {
        { "Box", { { 0, 0, 300, 40 }, { 0, 0, 200, 20 } } },
        { "Field", { { 0, 20, 100, 20 }, { 0, 20, 100, 20 } } },
        { "Group", { { 250, 0, 50, 40 }, { 150, 0, 50, 40 } } },
        { "Inner", { { 260, 10, 30, 20 }, { 160, 10, 30, 20 } } },
    };
    for (const auto& [name, places] : expected) {
        EXPECT_EQ(window->first().control<Control>(name).geometry(), places.first) << name;
        EXPECT_EQ(window->second().control<Control>(name).geometry(), places.second) << name;
    }
    // On screen, the pane's corner is its place in the window; a group's label sits in the group.
    const QWidget* box = window->first().control<CheckBox>("Box").widget();
    EXPECT_EQ(
        QRect(box->mapTo(window->widget(), QPoint(0, 0)), box->size()), QRect(10, 50, 300, 40));
    EXPECT_EQ(window->first().control<Label>("Inner").widget()->geometry(), QRect(10, 10, 30, 20));

    // The window grows: the first pane with it, and its controls with the pane.
    window->setWidth(450);
    EXPECT_EQ(window->first().geometry(), (Geometry { 10, 50, 350, 60 }));
    EXPECT_EQ(window->first().control<Control>("Box").geometry(), (Geometry { 0, 0, 350, 40 }));
    EXPECT_EQ(window->first().control<Control>("Group").geometry(), (Geometry { 300, 0, 50, 40 }));
    EXPECT_EQ(window->second().control<Control>("Box").geometry(), (Geometry { 0, 0, 200, 20 }));
}

TEST_F(ContainerControlTest, EachPaneFindsItsOwnControlsAndOnlyThose)
{
    auto& firstBox = window->first().control<CheckBox>("Box");
    auto& secondBox = window->second().control<CheckBox>("Box");
    EXPECT_NE(&firstBox, &secondBox);
    EXPECT_EQ(&firstBox.window(), window.get());
    EXPECT_EQ(firstBox.parentControl(), &window->first());
    for (const char* name : paneControls) {
        const QWidget* inFirst = window->first().control<Control>(name).widget();
        EXPECT_TRUE(window->first().widget()->isAncestorOf(inFirst)) << name;
        EXPECT_FALSE(window->second().widget()->isAncestorOf(inFirst)) << name;
    }
    EXPECT_THROW(window->control<CheckBox>("Box"), NilObjectException);
    EXPECT_THROW(window->first().control<Label>("Box"), NilObjectException);
    EXPECT_THROW(window->first().control<Label>("Before"), NilObjectException);
}

TEST_F(ContainerControlTest, APanesOpenEventsComeOnceTheWindowIsBuiltInTheOrderMade)
{
    EXPECT_EQ(window->opened, (std::vector<std::string> { "Before 4", "First 4", "Second 4" }));
}

TEST_F(ContainerControlTest, TabbingEntersEachPaneInItsOwnOrderAndSkipsThePaneItself)
{
    std::map<QWidget*, std::string> names;
    for (const auto& control : window->controls())
        names[control->widget()] = control->Name();
    for (const char* pane : { "First", "Second" }) {
        for (const char* name : paneControls)
            names[window->control<Pane>(pane).control<Control>(name).widget()]
                = std::string(pane) + "." + name;
    }

    EXPECT_EQ(tabOrder(names, window->control<CheckBox>("Before").widget()),
        (std::vector<std::string> {
            "Before", "First.Field", "First.Box", "Second.Field", "Second.Box", "After" }));
    EXPECT_EQ(window->first().widget()->focusPolicy(), Qt::NoFocus);
}

} // namespace
