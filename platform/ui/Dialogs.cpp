#include "platform/ui/Dialogs.h"

#include "platform/ui/MainThread.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QWidget>

namespace platform {

namespace {

// The window that dialogs belong to and that comes to the front: the active window, unless it is
// a splash window, which goes away by itself and takes its dialogs with it; else a document window
// on screen; nil when none shows.
QWidget* frontWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (active && active->windowType() != Qt::SplashScreen)
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    }
    return nullptr;
}

// Qt's file dialog keeps the folders it visited and its view in a settings file of its own in the
// user's configuration folder, where the preferences file is to be the program's only one. Qt's
// settings are sent where no file can be made (a path below /dev/null, which is no folder): they
// are neither read nor written.
void keepQtSettingsNowhere()
{
    for (const auto format : { QSettings::NativeFormat, QSettings::IniFormat })
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

} // namespace

void MessageBox(const std::string& text)
{
    requireMainThread();
    messageBoxSeam()(text);
}

Seam<void(const std::string&)>& messageBoxSeam()
{
    static Seam<void(const std::string&)> seam([](const std::string& text) {
        QMessageBox box(QMessageBox::Information, QString(), toShownQString(text), QMessageBox::Ok,
            frontWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
    return seam;
}

void Beep()
{
    requireMainThread();
    beepSeam()();
}

Seam<void()>& beepSeam()
{
    static Seam<void()> seam([] { QApplication::beep(); });
    return seam;
}

std::optional<FolderItem> ShowOpenFileDialog(const std::string& filter)
{
    requireMainThread();
    return openFileDialogSeam()(filter);
}

// "Any File", the program's only filter, lets every file through.
Seam<std::optional<FolderItem>(const std::string&)>& openFileDialogSeam()
{
    static Seam<std::optional<FolderItem>(const std::string&)> seam(
        [](const std::string& filter) -> std::optional<FolderItem> {
            keepQtSettingsNowhere();
            const QString path = QFileDialog::getOpenFileName(
                frontWindow(), QString(), QString(), toQString(filter) + QStringLiteral(" (*)"));
            if (path.isEmpty())
                return std::nullopt;
            return FolderItem(QFile::encodeName(path).toStdString());
        });
    return seam;
}

void activateApplication()
{
    requireMainThread();
    QWidget* window = frontWindow();
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

} // namespace platform
