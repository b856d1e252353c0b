#pragma once

#include "platform/files/FolderItem.h"

#include <string>

// What the attribute fields hold that the user can change: the texts of the name, the dates and
// the times as shown, and the ticks of the boxes. Display fills it, Apply compares it.
struct AttributeFields {
    // What the fields show of the item (aliases resolved): a link row's name and visibility are
    // the link's own, the entry its folder lists; the rest is what it leads to.
    static AttributeFields of(const platform::FolderItem& item)
    {
        return of(item, item.AliasItem().value_or(item));
    }
    // The same, with `entry`, the one its folder lists (a link row's link, else the item), at hand.
    static AttributeFields of(const platform::FolderItem& item, const platform::FolderItem& entry);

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
