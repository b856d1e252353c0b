#include "editor/FinderScripts.h"
#include "editor/MainWindow.h"

#include "platform/thread/SleepCurrent.h"

void MainWindow::RelaunchBevelButton_Action(platform::BevelButton& /*button*/)
{
    // The file manager needs a moment to let go of its bus name before it is started again. The
    // pause holds the main thread on purpose: the window waits for the whole relaunch.
    QuitFinderScript({});
    platform::SleepCurrent(1000);
    ActivateFinderScript({});
}
