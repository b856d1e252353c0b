/*
 * Checks the names that assistive technology reads for controls, through spokenName. Form places
 * labels and fields at fixed coordinates so that each field meets one rule. A field is named by
 * the nearest label to its left in the same group. A field or list inside a group takes the
 * group's caption, and a label's ampersands reach the name unchanged.
 */
#include "SpokenName.h"
#include "UiTestSupport.h"

#include "platform/ui/Controls.h"

using namespace platform;

namespace {

constexpr int leftTop = LockLeft | LockTop;

// Fields beside labels as forms place them, and a group beside a label that is not in it.
class Form : public Window {
protected:
    void Layout() override { setSize(500, 400); }

    void CreateControls() override
    {
        // Both labels end left of the field at x 120, "Far:" at x 50 and "Near:" at x 110, so the
        // expected name is "Near:".
        label("Far", "Far:", { 10, 10, 40, 20 });
        label("Near", "Near:", { 60, 10, 50, 20 });
        field("NearestLabel", { 120, 10, 100, 20 });

        label("OffByOne", "Off by one:", { 10, 40, 100, 20 });
        // The field's top is 39 against the label's 40, and it is still expected to take "Off by
        // one:".
        field("OnePointHigher", { 120, 39, 100, 20 });

        label("Unit", "bytes.", { 230, 70, 50, 20 });
        // The only label on this row lies to the right of the field, so the expected name is
        // empty.
        field("OnlyAUnitOnItsRight", { 120, 70, 100, 20 });

        label("Above", "Above:", { 120, 100, 100, 20 });
        // This label sits directly above the field, not to its left, so again no name is expected.
        field("OnlyALabelAbove", { 120, 125, 100, 20 });

        // This label lies left of InTheGroup at the same height but outside the group, so the
        // field is expected to take the caption "Files" instead.
        label("Outside", "Outside:", { 10, 200, 100, 20 });
        auto& group = addControl<GroupBox>("Group", nullptr, { 150, 160, 340, 230 }, leftTop, 0);
        group.setCaption("Files");
        addControl<TextField>("InTheGroup", &group, { 200, 200, 100, 20 }, leftTop, 0);
        addControl<Listbox>("List", &group, { 160, 240, 320, 140 }, leftTop, 1);
    }

private:
    void label(const std::string& name, const std::string& text, Geometry geometry)
    {
        addControl<Label>(name, nullptr, geometry, leftTop, 0).setText(text);
    }
    void field(const std::string& name, Geometry geometry)
    {
        addControl<TextField>(name, nullptr, geometry, leftTop, 0);
    }
};

class AccessibleNamesTest : public UiTest {
protected:
    std::shared_ptr<Form> form = Window::instance<Form>();
};

TEST_F(AccessibleNamesTest, AFieldIsNamedByTheNearestLabelOnItsLeftInTheSameGroup)
{
    const struct {
        const char* field;
        const char* name;
    } cases[] = {
        { "NearestLabel", "Near:" },
        { "OnePointHigher", "Off by one:" },
        { "OnlyAUnitOnItsRight", "" },
        { "OnlyALabelAbove", "" },
        { "InTheGroup", "Files" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(spokenName(form->control<TextField>(c.field)), c.name);
    }
}

TEST_F(AccessibleNamesTest, AListIsNamedByItsGroupsCaptionAsItChanges)
{
    auto& list = form->control<Listbox>("List");
    EXPECT_EQ(spokenName(list), "Files");
    form->control<GroupBox>("Group").setCaption("Files contained in \"a & b\"");
    EXPECT_EQ(spokenName(list), "Files contained in \"a & b\"");
    EXPECT_EQ(spokenName(form->control<TextField>("InTheGroup")), "Files contained in \"a & b\"");
}

// A label that names a field would take an ampersand for a mnemonic marker and hide it.
TEST_F(AccessibleNamesTest, ALabelThatNamesAFieldKeepsItsAmpersands)
{
    auto& label = form->control<Label>("Near");
    label.setText("Size & count:");
    EXPECT_EQ(label.Text(), "Size & count:");
    EXPECT_EQ(spokenName(label), "Size & count:");
    EXPECT_EQ(spokenName(form->control<TextField>("NearestLabel")), "Size & count:");
    EXPECT_EQ(form->control<Label>("Far").Text(), "Far:");
}

} // namespace
