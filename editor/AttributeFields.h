#pragma once

#include <string>

// What the attribute fields hold that the user can change: the texts of the name, the dates and
// the times as shown, and the ticks of the boxes. Display fills it, Apply compares it.
struct AttributeFields {
    std::string name;
    std::string creationDate;
    std::string creationTime;
    std::string modificationDate;
    std::string modificationTime;
    bool locked = false;
    bool visible = false;
    bool readable = false;
    bool writable = false;
    bool extensionVisible = false;
};
