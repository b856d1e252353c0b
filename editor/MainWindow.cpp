#include "editor/MainWindow.h"

#include <type_traits>
#include <variant>

namespace {

using platform::BevelButton;
using platform::CheckBox;
using platform::Geometry;
using platform::GroupBox;
using platform::Label;
using platform::Listbox;
using platform::PopupArrow;
using platform::PushButton;
using platform::TextField;

template <class C> constexpr std::type_identity<C> as {};

using Kind = std::variant<std::type_identity<GroupBox>, std::type_identity<Label>,
    std::type_identity<TextField>, std::type_identity<CheckBox>, std::type_identity<BevelButton>,
    std::type_identity<Listbox>, std::type_identity<PushButton>, std::type_identity<PopupArrow>>;

using Text = std::string (*)(const std::string& language);

constexpr int leftBottom = platform::LockLeft | platform::LockBottom;
constexpr int leftTopBottom = platform::LockLeft | platform::LockTop | platform::LockBottom;
constexpr int leftTop = platform::LockLeft | platform::LockTop;

struct ControlRow {
    const char* name;
    Kind kind;
    const char* parent; // nullptr: the window itself
    Geometry geometry;
    int locks;
    int tabIndex;
    bool enabled;
    Text caption; // the caption, or a label's text
    Text helpTag;
    int alignment; // labels and text fields
};

using W = MainWindow;
constexpr const char* selection = "SelectionGroupBox";
constexpr int right = platform::AlignRight;
constexpr int centre = platform::AlignCenter;
constexpr int plain = platform::AlignDefault;
constexpr bool on = true;
constexpr bool off = false;

// The controls in the order they are created: later ones lie over earlier ones.
const ControlRow controlTable[] = {
    { "SelectionGroupBox", as<GroupBox>, nullptr, { 10, 220, 530, 290 }, leftBottom, 1, on,
        W::SelectionGroupBoxCaption, nullptr, plain },
    { "NameLabel", as<Label>, selection, { 20, 240, 170, 20 }, leftBottom, 0, on, W::NameLabelText,
        nullptr, right },
    { "NameTextField", as<TextField>, selection, { 200, 240, 330, 20 }, leftBottom, 1, off, nullptr,
        nullptr, plain },
    { "CreationDateLabel", as<Label>, selection, { 20, 270, 170, 20 }, leftBottom, 2, on,
        W::CreationDateLabelText, nullptr, right },
    { "CreationDateTextField", as<TextField>, selection, { 200, 270, 90, 20 }, leftBottom, 3, off,
        nullptr, nullptr, centre },
    { "CreationTimeLabel", as<Label>, selection, { 20, 300, 170, 20 }, leftBottom, 5, on,
        W::CreationTimeLabelText, nullptr, right },
    { "CreationTimeTextField", as<TextField>, selection, { 200, 300, 90, 20 }, leftBottom, 6, off,
        nullptr, nullptr, centre },
    { "CreationDateTimeBevelButton", as<BevelButton>, selection, { 300, 270, 230, 50 }, leftBottom,
        4, off, W::CreationDateTimeBevelButtonCaption, nullptr, plain },
    { "ModificationDateLabel", as<Label>, selection, { 20, 330, 170, 20 }, leftBottom, 7, on,
        W::ModificationDateLabelText, nullptr, right },
    { "ModificationDateTextField", as<TextField>, selection, { 200, 330, 90, 20 }, leftBottom, 8,
        off, nullptr, nullptr, centre },
    { "ModificationTimeLabel", as<Label>, selection, { 20, 360, 170, 20 }, leftBottom, 10, on,
        W::ModificationTimeLabelText, nullptr, right },
    { "ModificationTimeTextField", as<TextField>, selection, { 200, 359, 90, 20 }, leftBottom, 11,
        off, nullptr, nullptr, centre },
    { "ModificationDateTimeBevelButton", as<BevelButton>, selection, { 300, 330, 230, 50 },
        leftBottom, 9, off, W::ModificationDateTimeBevelButtonCaption, nullptr, plain },
    { "FolderCheckBox", as<CheckBox>, selection, { 20, 420, 120, 20 }, leftBottom, 15, off,
        W::FolderCheckBoxCaption, nullptr, plain },
    { "LockedCheckBox", as<CheckBox>, selection, { 150, 420, 120, 20 }, leftBottom, 16, off,
        W::LockedCheckBoxCaption, nullptr, plain },
    { "VisibleCheckBox", as<CheckBox>, selection, { 20, 450, 120, 20 }, leftBottom, 18, off,
        W::VisibleCheckBoxCaption, nullptr, plain },
    { "ReadableCheckBox", as<CheckBox>, selection, { 150, 450, 120, 20 }, leftBottom, 19, off,
        W::ReadableCheckBoxCaption, nullptr, plain },
    { "WritableCheckBox", as<CheckBox>, selection, { 280, 450, 120, 20 }, leftBottom, 20, off,
        W::WritableCheckBoxCaption, nullptr, plain },
    { "ExtensionCheckBox", as<CheckBox>, selection, { 280, 420, 120, 20 }, leftBottom, 17, off,
        W::ExtensionCheckBoxCaption, nullptr, plain },
    { "RelaunchBevelButton", as<BevelButton>, selection, { 20, 480, 140, 20 }, leftBottom, 21, on,
        W::RelaunchBevelButtonCaption, W::RelaunchBevelButtonHelpTag, plain },
    { "SizeLabel", as<Label>, selection, { 20, 390, 170, 20 }, leftBottom, 12, on, W::SizeLabelText,
        nullptr, right },
    { "DeleteBevelButton", as<BevelButton>, selection, { 390, 480, 140, 20 }, leftBottom, 22, off,
        W::DeleteBevelButtonCaption, nullptr, plain },
    { "SizeTextField", as<TextField>, selection, { 200, 390, 160, 20 }, leftBottom, 13, off,
        nullptr, nullptr, centre },
    { "BytesLabel", as<Label>, selection, { 370, 390, 50, 20 }, leftBottom, 14, on,
        W::BytesLabelText, nullptr, plain },
    { "MainGroupBox", as<GroupBox>, nullptr, { 10, 10, 530, 200 }, leftTopBottom, 0, on,
        W::MainGroupBoxCaption, nullptr, plain },
    { "MainListBox", as<Listbox>, "MainGroupBox", { 20, 30, 510, 170 }, leftTopBottom, 1, off,
        nullptr, W::MainListBoxHelpTag, plain },
    { "ApplyPushButton", as<PushButton>, nullptr, { 380, 520, 160, 20 }, leftBottom, 2, off,
        W::ApplyPushButtonCaption, nullptr, plain },
    { "UpPopupArrow", as<PopupArrow>, nullptr, { 525, 10, 10, 10 }, leftTop, 3, off, nullptr,
        W::UpPopupArrowHelpTag, plain },
};

void applyKindSettings(platform::Label& label, const ControlRow& row)
{
    label.setTextAlignment(row.alignment);
    label.setMultiline(false);
}

void applyKindSettings(platform::TextField& field, const ControlRow& row)
{
    field.setTextAlignment(row.alignment);
}

void applyKindSettings(platform::Control&, const ControlRow&) { }

template <class C> void setUp(C& control, const ControlRow& row)
{
    if constexpr (std::is_same_v<C, platform::Label>) {
        if (row.caption)
            control.setText(row.caption({}));
    } else if constexpr (requires { control.setCaption(std::string()); }) {
        if (row.caption)
            control.setCaption(row.caption({}));
    }
    if (row.helpTag)
        control.setHelpTag(row.helpTag({}));
    applyKindSettings(control, row);
    control.setEnabled(row.enabled);
}

} // namespace

MainWindow::MainWindow() = default;

std::shared_ptr<MainWindow> MainWindow::instance()
{
    return platform::Window::instance<MainWindow>();
}

void MainWindow::Layout()
{
    setSize(550, 550);
    setMinimumSize(550, 550);
    setMaximumSize(550, 32767);
    setType(Document);
    setTitle({});
    setButtons(true, true, true);
    setResizeable(true);
}

void MainWindow::CreateControls()
{
    for (const ControlRow& row : controlTable) {
        platform::Control* parent = row.parent ? &control<platform::Control>(row.parent) : nullptr;
        std::visit(
            [&]<class C>(std::type_identity<C>) {
                setUp(addControl<C>(row.name, parent, row.geometry, row.locks, row.tabIndex), row);
            },
            row.kind);
    }

    RelaunchBevelButton().setFontSize(10);
    RelaunchBevelButton().setItalic(true);
    ApplyPushButton().setDefault(true);
    UpPopupArrow().setFacingDirection(2);

    CreationDateTimeBevelButton().Action
        = [this](platform::BevelButton& button) { CreationDateTimeBevelButton_Action(button); };
    ModificationDateTimeBevelButton().Action
        = [this](platform::BevelButton& button) { ModificationDateTimeBevelButton_Action(button); };
    DeleteBevelButton().Action
        = [this](platform::BevelButton& button) { DeleteBevelButton_Action(button); };
    RelaunchBevelButton().Action
        = [this](platform::BevelButton& button) { RelaunchBevelButton_Action(button); };

    auto& list = MainListBox();
    list.DoubleClick = [this](platform::Listbox& sender) { MainListBox_DoubleClick(sender); };
    list.Change = [this](platform::Listbox& sender) { MainListBox_Change(sender); };
    list.Open = [this](platform::Listbox& sender) { MainListBox_Open(sender); };
    list.DropObject = [this](platform::Listbox& sender, const platform::DragItem& drag,
                          std::int64_t action) { MainListBox_DropObject(sender, drag, action); };

    ApplyPushButton().Action
        = [this](platform::PushButton& button) { ApplyPushButton_Action(button); };

    auto& arrow = UpPopupArrow();
    arrow.MouseUp = [this](platform::PopupArrow& sender, int x, int y) {
        UpPopupArrow_MouseUp(sender, x, y);
    };
    arrow.MouseDown = [this](platform::PopupArrow& sender, int x, int y) {
        return UpPopupArrow_MouseDown(sender, x, y);
    };
}

void MainWindow::AddMenuHandlers()
{
    bindMenuHandler("FileOpen", [this] { return _FileOpen_Action(); });
}
