#pragma once

#include "platform/ui/Window.h"

#include <QMenuBar>
#include <QWidget>

// The menu bar a window shows above its content; nil for none.
inline QMenuBar* menuBarOf(const platform::Window& window)
{
    return window.widget()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
}
