#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace platform {

// Menu handlers bound by item name, at application or window level. A handler returns true when
// it has handled the command.
class MenuHandlers {
public:
    void bind(const std::string& itemName, std::function<bool()> handler)
    {
        handlers_[itemName] = std::move(handler);
    }

    // The handler bound to the name; nil when there is none.
    const std::function<bool()>* find(const std::string& itemName) const
    {
        const auto found = handlers_.find(itemName);
        return found == handlers_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, std::function<bool()>> handlers_;
};

} // namespace platform
