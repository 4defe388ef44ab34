#pragma once
// Multicast callbacks: handlers are raised in subscription order.
#include <deque>
#include <functional>
#include <utility>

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
            if (it->id == id) {
                if (raising_) it->id = 0;  // swept when the raise ends
                else handlers_.erase(it);
                return;
            }
    }
    void clear() {
        if (!raising_) { handlers_.clear(); return; }
        for (auto& e : handlers_) e.id = 0;
    }
    bool empty() const { return size() == 0; }
    size_t size() const {
        size_t n = 0;
        for (auto& e : handlers_) n += e.id != 0;
        return n;
    }

    // Handlers added while raising are not called this time; removed ones are skipped.
    // Nothing is copied: a deque keeps every handler in place while others are added.
    void raise(Args... args) {
        ++raising_;
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i)
            if (handlers_[i].id != 0) handlers_[i].handler(args...);
        if (--raising_ == 0) std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }

private:
    struct Entry { Id id; Handler handler; };
    std::deque<Entry> handlers_;
    Id nextId_ = 1;
    int raising_ = 0;
};

}  // namespace platform
