#pragma once
// Delayed and repeating calls of components' operations by name, in game time.
// They stand still while the time scale is 0 and end with their component.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;

class Timers {
public:
    void schedule(Component& owner, std::string_view operation, double due, double repeat);
    void cancel(const Component& owner, std::string_view operation);
    void cancelAll(const Component& owner);
    bool isScheduled(const Component& owner, std::string_view operation) const;
    size_t count() const { return entries_.size(); }

    // Calls every operation due at or before `now`, earliest first (ties in the order
    // they were scheduled); a repeating call that fell behind fires once per period.
    void runDue(double now);

private:
    struct Entry {
        Component* owner;
        std::string operation;
        double due;
        double repeat;  // < 0: once
        uint64_t order;
        bool cancelled;
    };
    void compact();
    std::vector<Entry> entries_;
    uint64_t nextOrder_ = 0;
    bool running_ = false;
};

}  // namespace platform
