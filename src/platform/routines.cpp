/*
 * Keeps the started routines and resumes each when its wait is over. start() runs a routine to its
 * first wait; the two resume passes then collect the due handles and resume them one by one.
 * Stopping or ending only marks an entry, and sweep() destroys the marked ones once no routine is
 * running, because a running routine may itself call start() or stop().
 */
#include "platform/routines.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/time.h"

namespace platform {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = RoutineWait::GameTime;
    // WaitSeconds{1.0} reached at game time 12.5 is due at 13.5.
    until = (time ? time->time : 0) + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = RoutineWait::RealTime;
    until = (time ? time->realtimeSinceStartup : 0) + w.seconds;
    return {};
}

Routines::~Routines() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

// Takes over the coroutine frame. An empty routine gives 0, which is no valid id since ids begin
// at 1; a routine that ends in its first run still gets its id.
RoutineHandle Routines::start(Component& owner, Routine routine) {
    auto handle = routine.release();
    if (!handle) return 0;
    handle.promise().time = &time_;
    RoutineHandle id = nextId_++;
    entries_.push_back({id, &owner, handle, false});
    resume(entries_.back());
    if (!resuming_) sweep();
    return id;
}

// The handle is copied first because `entry` may dangle once the vector grows.
void Routines::resume(Entry& entry) {
    auto handle = entry.handle;
    ++resuming_;
    handle.promise().wait = RoutineWait::None;
    handle.resume();
    --resuming_;
    // The entry vector may have grown during the resume; find ours again by handle.
    for (auto& e : entries_) {
        if (e.handle != handle) continue;
        if (handle.done()) {
            if (auto failure = handle.promise().failure) {
                try { std::rethrow_exception(failure); }
                catch (const std::exception& ex) { log::error("routine of " + e.owner->typeName() + " failed: " + ex.what()); }
                catch (...) { log::error("routine of " + e.owner->typeName() + " failed"); }
            }
            e.finished = true;
        }
        break;
    }
}

// A routine may stop itself: it runs on to its next wait and is destroyed by a later sweep.
void Routines::stop(RoutineHandle id) {
    for (auto& e : entries_)
        if (e.id == id) e.finished = true;
    if (!resuming_) sweep();
}

void Routines::stopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) e.finished = true;
    if (!resuming_) sweep();
}

void Routines::sweep() {
    std::erase_if(entries_, [](Entry& e) {
        if (!e.finished) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
}

void Routines::resumeAfterFrame() {
    // Only routines that were waiting when this pass began are resumed in it.
    ready_.clear();
    for (auto& e : entries_) {
        if (e.finished) continue;
        auto& p = e.handle.promise();
        bool due = p.wait == RoutineWait::Frame || p.wait == RoutineWait::None ||
                   (p.wait == RoutineWait::GameTime && time_.time >= p.until) ||
                   (p.wait == RoutineWait::RealTime && time_.realtimeSinceStartup >= p.until);
        if (due) ready_.push_back(e.handle);
    }
    resumeReady();
}

void Routines::resumeAfterFixedStep() {
    ready_.clear();
    for (auto& e : entries_)
        if (!e.finished && e.handle.promise().wait == RoutineWait::FixedStep) ready_.push_back(e.handle);
    resumeReady();
}

// Checking `finished` again skips a routine that an earlier one in this pass has stopped. Entries
// are not swept until the loop ends, so the handles in ready_ stay valid throughout.
void Routines::resumeReady() {
    // A routine resumed here may start another, which appends to the list: look entries up again.
    for (size_t i = 0; i < ready_.size(); ++i)
        for (auto& e : entries_)
            if (e.handle == ready_[i] && !e.finished) { resume(e); break; }
    sweep();
}

}  // namespace platform
