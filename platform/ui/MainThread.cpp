/*
 * Guards UI code by throwing ThreadAccessingUIException when the calling thread is not the thread
 * that owns the Qt application object.
 */
#include "platform/ui/MainThread.h"

#include "platform/errors/RuntimeException.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

void requireMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Before any QCoreApplication exists, every thread passes the check.
    if (application && QThread::currentThread() != application->thread())
        throw ThreadAccessingUIException(
            "A thread has attempted to manipulate a user interface element. This can only be "
            "done from the application's main thread.");
}

} // namespace platform
