/*
 * Builds and runs a fixed-size question sheet. Layout fixes its size and chrome, and
 * CreateControls adds a multiline label and two answer buttons wired to their action methods.
 * getAnswerToQuestion fills in the texts, clears the last answer and runs the sheet modally.
 * Whichever button is pressed stores its caption in answer_ and closes the sheet, and that caption
 * is what the call returns.
 */
#include "editor/QuestionWindow.h"

QuestionWindow::QuestionWindow() = default;

std::shared_ptr<QuestionWindow> QuestionWindow::instance()
{
    return platform::Window::instance<QuestionWindow>();
}

void QuestionWindow::Layout()
{
    // Size, minimum and maximum are all 300 by 100, and resizing is off, so the sheet keeps this
    // one size.
    setSize(300, 100);
    setMinimumSize(300, 100);
    setMaximumSize(300, 100);
    setType(Sheet);
    setTitle("");
    setButtons(false, false, false);
    setResizeable(false);
}

void QuestionWindow::CreateControls()
{
    _CreateControls0();
}

void QuestionWindow::_CreateControls0()
{
    auto& label = addControl<platform::Label>(
        "QuestionLabel", nullptr, { 10, 10, 280, 50 }, platform::LockLeft | platform::LockTop, 0);
    label.setText("");
    label.setMultiline(true);
    label.setTextAlignment(platform::AlignDefault);

    addAnswerButton("FirstPushButton", { 10, 70, 130, 20 }, 1, true).Action
        = [this](platform::PushButton& button) { FirstPushButton_Action(button); };
    addAnswerButton("SecondPushButton", { 160, 70, 130, 20 }, 2, false).Action
        = [this](platform::PushButton& button) { SecondPushButton_Action(button); };
}

platform::PushButton& QuestionWindow::addAnswerButton(
    const std::string& name, platform::Geometry geometry, int tabIndex, bool cancels)
{
    auto& button = addControl<platform::PushButton>(
        name, nullptr, geometry, platform::LockLeft | platform::LockTop, tabIndex);
    button.setCaption("");
    button.setDefault(!cancels);
    button.setCancel(cancels);
    return button;
}

std::string QuestionWindow::getAnswerToQuestion(const std::string& question,
    const std::string& first, const std::string& second, platform::Window* parent)
{
    QuestionLabel().setText(question);
    FirstPushButton().setCaption(first);
    SecondPushButton().setCaption(second);
    // A sheet closed without a button answers nothing, also when it was shown before.
    answer_.clear();
    // With a parent the sheet is shown within that window, otherwise as a modal window of its own;
    // answer_ is read once that modal call returns.
    if (parent)
        ShowModalWithin(*parent);
    else
        ShowModal();
    return answer_;
}

void QuestionWindow::FirstPushButton_Action(platform::PushButton& button)
{
    answerWith(button);
}

void QuestionWindow::SecondPushButton_Action(platform::PushButton& button)
{
    answerWith(button);
}

void QuestionWindow::answerWith(const platform::PushButton& button)
{
    // The caption is stored before Close, so it is already in answer_ when the modal call in
    // getAnswerToQuestion returns.
    answer_ = button.Caption();
    Close();
}
