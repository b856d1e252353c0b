#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace platform {

// Hands the watched object's events to a function until the filter is destroyed; owned by a
// control's context, so no filter outlives its control while the widget waits for deletion.
class EventFilter : public QObject {
public:
    EventFilter(QObject* watched, QObject* owner, std::function<bool(QEvent*)> filter)
        : QObject(owner)
        , filter_(std::move(filter))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return filter_(event); }

private:
    std::function<bool(QEvent*)> filter_;
};

} // namespace platform
