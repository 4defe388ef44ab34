#pragma once
// Multicast callbacks: handlers are raised in subscription order.
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id add(Handler handler) {
        Id id = nextId_++;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }
    // Removes one subscription; unknown ids are ignored.
    void remove(Id id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->id == id) { handlers_.erase(it); return; }
    }
    void clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }

    // Handlers added while raising are not called this time; removed ones are skipped.
    void raise(Args... args) {
        auto snapshot = handlers_;
        for (auto& entry : snapshot)
            if (contains(entry.id)) entry.handler(args...);
    }

private:
    struct Entry { Id id; Handler handler; };
    bool contains(Id id) const {
        for (auto& e : handlers_) if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> handlers_;
    Id nextId_ = 1;
};

}  // namespace platform
