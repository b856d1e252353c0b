/*
 * Builds the main window: its size limits, its controls, their event wiring and its menu handler.
 * CreateControls expands the MAIN_WINDOW_CONTROLS table, so each row adds a control of its kind
 * under its parent, keeps it in typedControls_ for the typed accessors, and passes it through
 * setUp. The accessors read typedControls_, so the per-control tweaks, and the routing of button,
 * list and arrow events to member handlers, come only after the expansion.
 */
#include "editor/MainWindow.h"

#include <string>
#include <type_traits>

namespace {

// What a row sets beyond the control's place.
struct Settings {
    bool enabled;
    MainWindowControls::Text text; // the caption, or a label's text
    MainWindowControls::Text helpTag;
    int alignment; // labels and text fields
};

// Labels are also kept to one line, whatever the row says.
void applyKindSettings(platform::Label& label, const Settings& settings)
{
    label.setTextAlignment(settings.alignment);
    label.setMultiline(false);
}

void applyKindSettings(platform::TextField& field, const Settings& settings)
{
    field.setTextAlignment(settings.alignment);
}

// Every other kind lands here, since this overload binds only to the base Control; labels and text
// fields take their closer overloads.
void applyKindSettings(platform::Control&, const Settings&) { }

template <class C> void setUp(C& control, const Settings& settings)
{
    // A label gets the text through setText; another kind gets it only when it has setCaption,
    // else the row's text is dropped.
    if constexpr (std::is_same_v<C, platform::Label>) {
        if (settings.text)
            control.setText(settings.text({}));
    } else if constexpr (requires { control.setCaption(std::string()); }) {
        if (settings.text)
            control.setCaption(settings.text({}));
    }
    if (settings.helpTag)
        control.setHelpTag(settings.helpTag({}));
    applyKindSettings(control, settings);
    control.setEnabled(settings.enabled);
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
    // Minimum and maximum are both 550 wide, so only the height changes, from 550 up to 32767.
    setMaximumSize(550, 32767);
    setType(Document);
    setTitle({});
    setButtons(true, true, true);
    setResizeable(true);
}

void MainWindow::CreateControls()
{
    using namespace MainWindowControls;
// The parent is read from typedControls_ as the row is expanded, so a container's row must come
// before the rows of its controls; window-level rows name `window`, which stays null.
#define MAIN_WINDOW_CREATE(                                                                        \
    name, kind, parent, place, locks, tabIndex, enabled, text, helpTag, alignment)                 \
    typedControls_.name = &addControl<platform::kind>(                                             \
        #name, typedControls_.parent, platform::Geometry place, locks, tabIndex);                  \
    setUp(*typedControls_.name, { enabled, text, helpTag, alignment });
    MAIN_WINDOW_CONTROLS(MAIN_WINDOW_CREATE)
#undef MAIN_WINDOW_CREATE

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
        // Unlike MouseUp, MouseDown passes the handler's bool back.
        return UpPopupArrow_MouseDown(sender, x, y);
    };
}

void MainWindow::AddMenuHandlers()
{
    bindMenuHandler("FileOpen", [this] { return _FileOpen_Action(); });
}
