#pragma once

#include "platform/ui/Control.h"

#include <QAccessible>
#include <QWidget>

#include <string>

// What a screen reader says for the control: the name its widget gives the accessibility bus.
inline std::string spokenName(const platform::Control& control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control.widget());
    return accessible ? accessible->text(QAccessible::Name).toStdString() : "(not accessible)";
}
