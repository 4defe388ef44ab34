#pragma once
// Runs components' routines: each resumes when what it waits for has come.
#include <vector>

#include "platform/routine.h"

namespace platform {

class Component;
struct Time;

class Routines {
public:
    explicit Routines(const Time& time) : time_(time) {}
    ~Routines();

    // Runs the routine up to its first wait, then keeps it until it ends.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& owner);
    size_t count() const { return entries_.size(); }

    void resumeAfterFrame();      // next-frame and timed waits
    void resumeAfterFixedStep();  // next-fixed-step waits

private:
    struct Entry {
        RoutineHandle id;
        Component* owner;
        Routine::Handle handle;
        bool finished;
    };
    // Resumes one routine; marks it finished when it ends or fails.
    void resume(Entry& entry);
    void sweep();
    void resumeReady();
    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<Routine::Handle> ready_;  // reused by each pass, so a pass allocates nothing
    RoutineHandle nextId_ = 1;
    int resuming_ = 0;
};

}  // namespace platform
