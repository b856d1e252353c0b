#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

// A small sheet that asks one question with two buttons and answers the caption of the button
// pressed. The left button cancels (Escape), the right one is the default (Return).
class QuestionWindow : public platform::Window {
public:
    QuestionWindow();

    static std::shared_ptr<QuestionWindow> instance();

    platform::Label& QuestionLabel() const { return control<platform::Label>("QuestionLabel"); }
    platform::PushButton& FirstPushButton() const
    {
        return control<platform::PushButton>("FirstPushButton");
    }
    platform::PushButton& SecondPushButton() const
    {
        return control<platform::PushButton>("SecondPushButton");
    }

    // Shows the question as a sheet on the parent (application-modal without one) and returns the
    // caption of the button pressed, or "" when the sheet closed without a button.
    std::string getAnswerToQuestion(const std::string& question, const std::string& first,
        const std::string& second, platform::Window* parent);

    void FirstPushButton_Action(platform::PushButton& button);
    void SecondPushButton_Action(platform::PushButton& button);

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void _CreateControls0();
    // An empty answer button: the cancelling one is pressed by Escape, the other by Return.
    platform::PushButton& addAnswerButton(
        const std::string& name, platform::Geometry geometry, int tabIndex, bool cancels);
    // Both buttons answer with their caption and close the sheet.
    void answerWith(const platform::PushButton& button);

    std::string answer_;
};
