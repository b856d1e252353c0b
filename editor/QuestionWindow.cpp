#include "editor/QuestionWindow.h"

QuestionWindow::QuestionWindow() = default;

std::shared_ptr<QuestionWindow> QuestionWindow::instance()
{
    return platform::Window::instance<QuestionWindow>();
}

void QuestionWindow::Layout()
{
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
    constexpr int locks = platform::LockLeft | platform::LockTop;

    auto& label
        = addControl<platform::Label>("QuestionLabel", nullptr, { 10, 10, 280, 50 }, locks, 0);
    label.setText("");
    label.setMultiline(true);
    label.setTextAlignment(platform::AlignDefault);

    auto& first = addControl<platform::PushButton>(
        "FirstPushButton", nullptr, { 10, 70, 130, 20 }, locks, 1);
    first.setCaption("");
    first.setDefault(false);
    first.setCancel(true);
    first.Action = [this](platform::PushButton& button) { FirstPushButton_Action(button); };

    auto& second = addControl<platform::PushButton>(
        "SecondPushButton", nullptr, { 160, 70, 130, 20 }, locks, 2);
    second.setCaption("");
    second.setDefault(true);
    second.setCancel(false);
    second.Action = [this](platform::PushButton& button) { SecondPushButton_Action(button); };
}

std::string QuestionWindow::getAnswerToQuestion(const std::string& question,
    const std::string& first, const std::string& second, platform::Window* parent)
{
    QuestionLabel().setText(question);
    FirstPushButton().setCaption(first);
    SecondPushButton().setCaption(second);
    // A sheet closed without a button answers nothing, also when it was shown before.
    answer_.clear();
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
    answer_ = button.Caption();
    Close();
}
