#pragma once

#include "platform/text/Localised.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <string>

// The About window: the application's name and version, the maker's credit and web address on a
// backdrop picture. It fades in, holds for ten seconds (a press in it cuts the hold short), fades
// out and closes itself.
class AboutWindow : public platform::Window {
public:
    // The open About window, or a new hidden one.
    static std::shared_ptr<AboutWindow> instance();

    static std::string DevelopedLabelText(const std::string& language = {})
    {
        return platform::localised("AboutWindow.DevelopedLabelText", language);
    }

    platform::Label& NameLabel() const { return control<platform::Label>("NameLabel"); }
    platform::Label& DevelopedLabel() const { return control<platform::Label>("DevelopedLabel"); }
    platform::Label& URLLabel() const { return control<platform::Label>("URLLabel"); }
    platform::Timer& FadeInTimer() const { return control<platform::Timer>("FadeInTimer"); }
    platform::Timer& AboutTimer() const { return control<platform::Timer>("AboutTimer"); }
    platform::Timer& FadeOutTimer() const { return control<platform::Timer>("FadeOutTimer"); }

    void NameLabel_Open(platform::Label& label);
    void URLLabel_MouseEnter(platform::Label& label);
    void URLLabel_MouseExit(platform::Label& label);
    bool URLLabel_MouseDown(platform::Label& label, int x, int y);
    void FadeInTimer_Action(platform::Timer& timer);
    void AboutTimer_Action(platform::Timer& timer);
    void FadeOutTimer_Action(platform::Timer& timer);

    void Event_Open() override;
    bool Event_MouseDown(int x, int y) override;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    // The opacity in percent during a fade, in steps of 10 from -10 to 110.
    std::int64_t timerCounter_ = 0;
};

// The backdrop of the About windows: loaded from the bundle by the first call that finds none
// loaded, then shared by every About window for the life of the process.
std::shared_ptr<platform::Picture> AboutWindowMetalPicture();
