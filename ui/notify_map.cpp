/*
 * Keeps handlers in the order they were added and gives a notification to the first that fits, so
 * a handler for a named sender must be added before a general one of the same type.
 */
#include "ui/notify_map.h"

#include "ui/control.h"

namespace velmorant::ui {

NotifyMap& NotifyMap::On(const QString& type, Handler handler)
{
    return On(type, QString(), std::move(handler));
}

NotifyMap& NotifyMap::On(const QString& type, const QString& sender_name, Handler handler)
{
    entries_.push_back({type, sender_name, std::move(handler)});
    return *this;
}

bool NotifyMap::Dispatch(const Notification& notification) const
{
    for (const Entry& entry : entries_) {
        if (entry.type != notification.type)
            continue;
        // A notification without a sender fits just the entries that name none.
        if (!entry.sender_name.isEmpty() &&
            (notification.sender == nullptr || notification.sender->Name() != entry.sender_name))
            continue;
        entry.handler(notification);
        return true;
    }
    return false;
}

} // namespace velmorant::ui
