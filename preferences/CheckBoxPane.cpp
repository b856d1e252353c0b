/*
 * Gives the pane a 500 by 20 size and one check box filling it, locked on all four sides so it
 * follows the pane's size.
 */
#include "preferences/CheckBoxPane.h"

void CheckBoxPane::Layout()
{
    setSize(500, 20);
}

platform::CheckBox& CheckBoxPane::addCheckBox(const std::string& name, const std::string& caption)
{
    auto& box = addControl<platform::CheckBox>(name, nullptr, { 0, 0, 500, 20 },
        platform::LockLeft | platform::LockTop | platform::LockRight | platform::LockBottom, 0);
    box.setCaption(caption);
    return box;
}
