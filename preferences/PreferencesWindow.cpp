#include "preferences/PreferencesWindow.h"

#include "preferences/PreferencesModule.h"

#include "platform/ui/OnScreen.h"

namespace {

constexpr int leftTop = platform::LockLeft | platform::LockTop;

} // namespace

PreferencesWindow::PreferencesWindow() = default;

std::shared_ptr<PreferencesWindow> PreferencesWindow::instance()
{
    return platform::Window::instance<PreferencesWindow>();
}

void PreferencesWindow::Layout()
{
    setSize(420, 120);
    setMinimumSize(420, 120);
    setMaximumSize(420, 120);
    setType(Sheet);
    setTitle("");
    setButtons(false, false, false);
    setResizeable(false);
}

void PreferencesWindow::CreateControls()
{
    _CreateControls0();
}

void PreferencesWindow::_CreateControls0()
{
    addControl<CheckForUpdateContainerControl>(
        "MainCheckForUpdateContainerControl", nullptr, { 10, 10, 400, 30 }, leftTop, 0);
    addControl<ResetPreferencesContainerControl>(
        "MainResetPreferencesContainerControl", nullptr, { 10, 50, 400, 30 }, leftTop, 1);

    auto& ok = addControl<platform::PushButton>(
        "OKPushButton", nullptr, { 360, 90, 50, 20 }, leftTop, 2);
    ok.setCaption(OKPushButtonCaption());
    ok.setDefault(true);
    ok.setCancel(false);
    ok.Action = [this](platform::PushButton& button) { OKPushButton_Action(button); };
}

// The boxes have stored their settings already: there is nothing to confirm or undo.
void PreferencesWindow::OKPushButton_Action(platform::PushButton& button)
{
    (void)button;
    Close();
}

void PreferencesWindow::Event_Moved()
{
    PreferencesModule::preferencesWindowLeft_ = Left();
    PreferencesModule::preferencesWindowTop_ = Top();
}

// Each stored coordinate applies on its own; one that is not stored (-1) leaves the sheet where
// the platform put it.
void PreferencesWindow::Event_Open()
{
    if (PreferencesModule::preferencesWindowLeft_ >= 0)
        setLeft(PreferencesModule::windowValue(PreferencesModule::preferencesWindowLeft_));
    if (PreferencesModule::preferencesWindowTop_ >= 0)
        setTop(PreferencesModule::windowValue(PreferencesModule::preferencesWindowTop_));
    // A place stored while another screen was attached would leave the sheet out of sight, still
    // blocking the main window.
    const platform::Geometry kept = platform::keepOnScreen({ Left(), Top(), Width(), Height() });
    if (kept.left != Left())
        setLeft(kept.left);
    if (kept.top != Top())
        setTop(kept.top);
}
