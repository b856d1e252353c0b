#include "DeferredDeletions.h"

#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace {

// Counts the deferred deletions delivered while it is installed.
class DeletionCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::DeferredDelete)
            ++count;
        return false;
    }
};

} // namespace

void runDeferredDeletions()
{
    auto* application = QCoreApplication::instance();
    if (!application)
        return;
    DeletionCounter counter;
    application->installEventFilter(&counter);
    // A deletion can post another (a released window posts its widget's): one pass each, until a
    // pass deletes nothing.
    do {
        counter.count = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (counter.count > 0);
    application->removeEventFilter(&counter);
}

void closeAllWindows()
{
    for (const auto& window : platform::Window::openWindows())
        window->Close();
    runDeferredDeletions();
}
