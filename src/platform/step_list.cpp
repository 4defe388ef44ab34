/*
 * Keeps components sorted by object id, then by attach order, while letting them come and go in
 * the middle of a walk. Outside a walk, changes edit the list at once. During one, additions wait
 * in a second list and removals leave null holes, so the walk's index stays right. When the
 * outermost walk ends, settle() folds both in.
 */
#include "platform/step_list.h"

#include <algorithm>
#include <functional>

#include "platform/game_object.h"

namespace platform {

void StepList::add(Component& component) {
    if (walking_ > 0) joining_.push_back(&component);
    else insert(component);
}

void StepList::insert(Component& component) {
    // Object ids follow creation order, as the scene's object list does.
    auto before = [](const Component* a, const Component* b) {
        const uint64_t ia = a->object_->id(), ib = b->object_->id();
        return ia != ib ? ia < ib : a->order_ < b->order_;
    };
    // Nearly always the newest component of the newest object: it goes last.
    if (entries_.empty() || before(entries_.back(), &component)) {
        entries_.push_back(&component);
        return;
    }
    // With objects 3, 5 and 9 listed, a late component of object 5 lands just before 9's.
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), &component, before), &component);
}

void StepList::removeObjects(const std::vector<const GameObject*>& sortedGone) {
    auto gone = [&](const Component* c) {
        return c && std::binary_search(sortedGone.begin(), sortedGone.end(), c->object_, std::less<const GameObject*>());
    };
    std::erase_if(joining_, gone);
    if (walking_ == 0) {
        std::erase_if(entries_, gone);
        return;
    }
    for (auto& c : entries_)
        if (gone(c)) {
            c = nullptr;
            holes_ = true;
        }
}

void StepList::settle() {
    // Holes go first: insert() reads through the entries it compares, so a null would crash it.
    if (holes_) {
        std::erase(entries_, nullptr);
        holes_ = false;
    }
    auto joining = std::move(joining_);
    joining_.clear();
    for (auto* c : joining) insert(*c);
}

std::vector<Component*> StepList::entries() const {
    std::vector<Component*> out;
    for (auto* c : entries_)
        if (c) out.push_back(c);
    return out;
}

}  // namespace platform
