/*
 * Keeps delayed calls in an unsorted list and scans for the earliest due one before each call.
 * Cancelling marks entries; they are erased at once when nothing is running, otherwise when
 * runDue() ends, so entries don't shift under a run.
 */
#include "platform/timers.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/log.h"

namespace platform {

void Timers::schedule(Component& owner, std::string_view operation, double due, double repeat) {
    entries_.push_back({&owner, std::string(operation), due, repeat, nextOrder_++, false});
}

void Timers::cancel(const Component& owner, std::string_view operation) {
    for (auto& e : entries_)
        if (e.owner == &owner && e.operation == operation) e.cancelled = true;
    if (!running_) compact();
}

void Timers::cancelAll(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) e.cancelled = true;
    if (!running_) compact();
}

bool Timers::isScheduled(const Component& owner, std::string_view operation) const {
    for (auto& e : entries_)
        if (!e.cancelled && e.owner == &owner && e.operation == operation) return true;
    return false;
}

void Timers::compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

void Timers::runDue(double now) {
    running_ = true;
    // Bounded so that a zero or tiny repeat cannot hang a frame.
    for (int guard = 0; guard < 100000; ++guard) {
        Entry* next = nullptr;
        for (auto& e : entries_)
            if (!e.cancelled && e.due <= now && (!next || e.due < next->due || (e.due == next->due && e.order < next->order)))
                next = &e;
        if (!next) break;
        Component* owner = next->owner;
        std::string operation = next->operation;
        if (next->repeat >= 0) {
            // Steps from the old due time, not from `now`: due at 2 with repeat 1, a run at 4.5
            // fires for 2, 3 and 4 and leaves 5. The floor keeps a zero repeat moving forward.
            next->due += std::max(next->repeat, 1e-6);
            // A fresh number puts the repeat behind calls already waiting for the same time.
            next->order = nextOrder_++;
        } else {
            // Marked before the call, so the operation can schedule itself again as a new entry.
            next->cancelled = true;
        }
        // `next` may dangle after the call: the operation may schedule more calls.
        if (!owner->call(operation)) {
            log::error("delayed call: " + owner->typeName() + " on '" + owner->name() + "' has no operation '" + operation + "'");
            cancel(*owner, operation);
        }
    }
    running_ = false;
    compact();
}

}  // namespace platform
