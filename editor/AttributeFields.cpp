/*
 * Fills AttributeFields for a row: name and visibility from `entry`, the one its folder lists;
 * both dates as texts, the lock, the owner read and write bits and the extension flag from `item`.
 */
#include "editor/AttributeFields.h"

#include "editor/AttributeTexts.h"

AttributeFields AttributeFields::of(
    const platform::FolderItem& item, const platform::FolderItem& entry)
{
    const platform::DateTime created = item.CreationDateTime();
    const platform::DateTime modified = item.ModificationDateTime();
    const platform::Permissions permissions(item.PermissionsMode());
    return { entry.Name(), AttributeTexts::dateText(created), AttributeTexts::timeText(created),
        AttributeTexts::dateText(modified), AttributeTexts::timeText(modified), item.Locked(),
        entry.Visible(), permissions.OwnerRead(), permissions.OwnerWrite(),
        item.ExtensionVisible() };
}
