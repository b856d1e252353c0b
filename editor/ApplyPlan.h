#pragma once

#include "editor/AttributeFields.h"

#include "platform/files/FolderItem.h"
#include "platform/text/DateTime.h"

#include <optional>

// What "Apply modifications" does to one item, apart from any window. Only what the user changed
// between the fields as shown and as typed is written: what another program changed meanwhile
// stays. Everything typed is checked before the first write; a locked item is unlocked for the
// writes it would refuse and locked again last; a write that fails puts back what was written
// before it. A link row's name and visibility are the link's own, in its folder; the rest is
// written to what it leads to.
class ApplyPlan {
public:
    // `item` is the row's item, aliases resolved. Raises what the writes would raise for the
    // name, an InvalidArgumentException for a date or time out of range (the creation pair's
    // first), and the refusal of a lock this account may not change, in that order, before
    // anything is written.
    ApplyPlan(
        const AttributeFields& shown, const AttributeFields& typed, platform::FolderItem item);
    ApplyPlan(const ApplyPlan&) = delete;
    ApplyPlan& operator=(const ApplyPlan&) = delete;

    // Writes the changes, all or nothing: when one fails, what was written is put back and
    // IOException names the attribute that failed.
    void write();

private:
    // The entry the folder lists: a link row's link, else the item.
    platform::FolderItem& entry() { return link_ ? *link_ : item_; }
    bool renamed() const { return typed_.name != shown_.name; }
    bool permissionsChanged() const
    {
        return typed_.readable != shown_.readable || typed_.writable != shown_.writable;
    }

    AttributeFields shown_;
    AttributeFields typed_;
    platform::FolderItem item_;
    std::optional<platform::FolderItem> link_;
    // The dates typed, read once; nil where their fields did not change.
    std::optional<platform::DateTime> creation_;
    std::optional<platform::DateTime> modification_;
    // The lock the item ends with: the one typed when the box changed, else the one it has now.
    bool locked_ = false;
    // A locked (immutable) item takes no other change of its own, so it is unlocked first.
    bool unlockFirst_ = false;
};
