/*
 * Tests the question sheet, a single QuestionWindow that is built hidden with a label and two
 * buttons and is shown modally by getAnswerToQuestion, which returns the caption of the button
 * that answered. The fixture's ask hooks the modalShown seam, so the hook runs while the sheet is
 * on screen. The hook records what the sheet shows into `shown` and then hands the sheet to an
 * answer callback (a key, a click or a close) that ends the question. Each test then checks the
 * returned caption against what was recorded.
 */
#include "EditorFixture.h"

#include "editor/QuestionWindow.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::Geometry;
using platform::Window;

// locks() is compared for equality, so each control must carry exactly these two locks and no
// others.
constexpr int leftTop = platform::LockLeft | platform::LockTop;

// What the sheet looked like once it was on screen.
struct Shown {
    std::string question;
    std::string first;
    std::string second;
    bool visible = false;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
    // True when Qt reported the sheet as the active modal widget at show time, so it was blocking
    // input to other windows.
    bool blocksOthers = false;
};

class QuestionWindowTest : public EditorFixture {
protected:
    // Asks the question; once the sheet shows, records it and lets `answer` act on it.
    std::string ask(const std::string& first, const std::string& second, Window* parent,
        const std::function<void(QuestionWindow&)>& answer)
    {
        // Scoped to this call. Everything is read before answer runs, because answering closes the
        // sheet and it is no longer visible afterwards.
        platform::SeamOverride<void(Window&)> onShow(Window::modalShown(), [&](Window& window) {
            // A reference dynamic_cast throws std::bad_cast if some other kind of window was shown
            // modally while the override is active.
            auto& sheet = dynamic_cast<QuestionWindow&>(window);
            shown.question = sheet.QuestionLabel().Text();
            shown.first = sheet.FirstPushButton().Caption();
            shown.second = sheet.SecondPushButton().Caption();
            shown.visible = sheet.Visible();
            shown.modality = sheet.widget()->windowModality();
            shown.parent = sheet.widget()->parentWidget();
            shown.blocksOthers = QApplication::activeModalWidget() == sheet.widget();
            answer(sheet);
        });
        // The question text is always "Go on?", so tests vary only the captions and the parent.
        return QuestionWindow::instance()->getAnswerToQuestion("Go on?", first, second, parent);
    }

    // Each ask overwrites it, so a test that asks several times must read it right after each
    // call.
    Shown shown;
};

// In the tests, Return answers with the second (default) button and Escape with the first (cancel)
// button.
std::function<void(QuestionWindow&)> pressKey(Qt::Key key)
{
    return [key](QuestionWindow& sheet) { QTest::keyClick(sheet.widget(), key); };
}

// Takes an accessor member pointer, so one helper can click either button on whichever sheet is
// actually shown.
std::function<void(QuestionWindow&)> click(platform::PushButton& (QuestionWindow::*button)() const)
{
    return [button](QuestionWindow& sheet) {
        QTest::mouseClick((sheet.*button)().widget(), Qt::LeftButton);
    };
}

TEST_F(QuestionWindowTest, IsBuiltHiddenWithItsSettingsAndControls)
{
    const auto sheet = QuestionWindow::instance();
    EXPECT_FALSE(sheet->Visible());
    EXPECT_EQ(sheet->Type(), Window::Sheet);
    EXPECT_EQ(sheet->Title(), "");
    EXPECT_EQ(sheet->Width(), 300);
    EXPECT_EQ(sheet->Height(), 100);
    // The minimum and maximum sizes are equal, so the sheet cannot be resized from 300 by 100.
    EXPECT_EQ(sheet->widget()->minimumSize(), QSize(300, 100));
    EXPECT_EQ(sheet->widget()->maximumSize(), QSize(300, 100));

    struct Expected {
        std::string name;
        Geometry geometry;
        int tabIndex;
    };
    // Listed in tab order. The margins are symmetric: the label spans 10+280=290, the second
    // button 160+130=290, and the first ends at 140, leaving a 20 pixel gap.
    const std::vector<Expected> expected = {
        { "QuestionLabel", { 10, 10, 280, 50 }, 0 },
        { "FirstPushButton", { 10, 70, 130, 20 }, 1 },
        { "SecondPushButton", { 160, 70, 130, 20 }, 2 },
    };
    ASSERT_EQ(sheet->controls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& control = *sheet->controls()[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(control.Name(), expected[i].name);
        EXPECT_EQ(control.geometry(), expected[i].geometry);
        EXPECT_EQ(control.locks(), leftTop);
        EXPECT_EQ(control.TabIndex(), expected[i].tabIndex);
        EXPECT_EQ(control.parentControl(), nullptr);
        EXPECT_TRUE(control.Enabled());
    }

    EXPECT_EQ(sheet->QuestionLabel().Text(), "");
    EXPECT_TRUE(qobject_cast<QLabel*>(sheet->QuestionLabel().widget())->wordWrap());
    EXPECT_EQ(sheet->FirstPushButton().Caption(), "");
    // Escape maps to the first button through Cancel, and Return to the second through Default.
    EXPECT_TRUE(sheet->FirstPushButton().Cancel());
    EXPECT_FALSE(sheet->FirstPushButton().Default());
    EXPECT_EQ(sheet->SecondPushButton().Caption(), "");
    EXPECT_TRUE(sheet->SecondPushButton().Default());
    EXPECT_FALSE(sheet->SecondPushButton().Cancel());
}

TEST_F(QuestionWindowTest, IsOneSheetUntilItClosesThenANewOne)
{
    const auto sheet = QuestionWindow::instance();
    // While the sheet is open, repeated calls give the same sheet; once an answer closes it,
    // instance gives a new one.
    EXPECT_EQ(QuestionWindow::instance(), sheet);

    EXPECT_EQ(ask("No", "Yes", &window(), pressKey(Qt::Key_Return)), "Yes");
    EXPECT_FALSE(sheet->Visible());
    EXPECT_NE(QuestionWindow::instance(), sheet);
}

TEST_F(QuestionWindowTest, EachKeyOrClickAnswersItsButtonsCaption)
{
    struct Case {
        const char* what;
        std::function<void(QuestionWindow&)> answer;
        std::string expected;
    };
    // The captions differ, so a key or click mapped to the wrong button shows up as a wrong
    // answer.
    const std::vector<Case> cases = {
        { "Escape", pressKey(Qt::Key_Escape), "No (Cancel)" },
        { "Return", pressKey(Qt::Key_Return), "Yes (Delete)" },
        { "click left", click(&QuestionWindow::FirstPushButton), "No (Cancel)" },
        { "click right", click(&QuestionWindow::SecondPushButton), "Yes (Delete)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ask("No (Cancel)", "Yes (Delete)", &window(), c.answer), c.expected);
        EXPECT_EQ(shown.question, "Go on?");
        EXPECT_EQ(shown.first, "No (Cancel)");
        EXPECT_EQ(shown.second, "Yes (Delete)");
        EXPECT_TRUE(shown.visible);
    }
}

TEST_F(QuestionWindowTest, WithAParentIsASheetModalToThatWindow)
{
    // With a parent, the sheet is window modal, parented to the fixture window's widget, and still
    // the active modal widget.
    ask("No", "Yes", &window(), pressKey(Qt::Key_Escape));
    EXPECT_EQ(shown.modality, Qt::WindowModal);
    EXPECT_EQ(shown.parent, window().widget());
    EXPECT_TRUE(shown.blocksOthers);
}

TEST_F(QuestionWindowTest, WithoutAParentIsModalForTheWholeApplication)
{
    EXPECT_EQ(ask("No", "Yes", nullptr, pressKey(Qt::Key_Return)), "Yes");
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.modality, Qt::ApplicationModal);
    EXPECT_TRUE(shown.blocksOthers);
}

TEST_F(QuestionWindowTest, EqualCaptionsAnswerThatCaptionFromEitherButton)
{
    // The answer is the caption itself, so with equal captions the caller cannot tell which button
    // was used.
    EXPECT_EQ(ask("Same", "Same", &window(), pressKey(Qt::Key_Escape)), "Same");
    EXPECT_EQ(ask("Same", "Same", &window(), pressKey(Qt::Key_Return)), "Same");
}

TEST_F(QuestionWindowTest, ClosedWithoutAButtonAnswersNothing)
{
    // requestClose(false) is expected to accept the close; an answer without any button is the
    // empty string.
    const auto closeIt = [](QuestionWindow& sheet) { EXPECT_TRUE(sheet.requestClose(false)); };
    EXPECT_EQ(ask("No", "Yes", &window(), closeIt), "");
    EXPECT_EQ(ask("No", "Yes", nullptr, closeIt), "");
    // The window manager's close request.
    EXPECT_EQ(
        ask("No", "Yes", &window(), [](QuestionWindow& sheet) { sheet.widget()->close(); }), "");
}

} // namespace
