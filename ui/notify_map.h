#pragma once

#include "ui/notification.h"

#include <QString>

#include <functional>
#include <vector>

namespace velmorant::ui {

// Dispatch of notifications by type, then by the sender's name: the first entry whose type
// matches and whose sender name matches (an empty name matches any sender) takes it. Matching by
// name means a control missing from the skin never reaches a handler by accident.
class NotifyMap {
public:
    using Handler = std::function<void(const Notification&)>;

    NotifyMap& On(const QString& type, Handler handler);
    NotifyMap& On(const QString& type, const QString& sender_name, Handler handler);

    // True when an entry took the notification.
    bool Dispatch(const Notification& notification) const;

private:
    struct Entry {
        QString type;
        QString sender_name;
        Handler handler;
    };
    std::vector<Entry> entries_;
};

} // namespace velmorant::ui
