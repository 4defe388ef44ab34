#pragma once
// The components that have one recurring step (per frame, fixed or late), in the order the
// scene walks them: objects in creation order, each object's components in the order they
// were attached. A component is listed from its attach until its object goes, whatever its
// enabled or active state; the walk checks those as it reaches it.
//
// Most of a race's objects (track pieces, colliders, widgets) have no recurring step, so
// walking these lists instead of every object is what keeps a headless frame cheap.
#include <cstddef>
#include <vector>

#include "platform/component.h"

namespace platform {

class StepList {
public:
    // Takes the component's place in walk order. During a walk it joins when the walk ends,
    // so a walk never meets a component twice or one added behind its back.
    void add(Component& component);
    // The components of these objects (sorted by address) leave the list.
    void removeObjects(const std::vector<const GameObject*>& sortedGone);

    // Calls step(component) for each listed component, in walk order.
    template <class F>
    void walk(F&& step) {
        ++walking_;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (Component* c = entries_[i]) step(*c);
        if (--walking_ == 0 && (holes_ || !joining_.empty())) settle();
    }

    size_t size() const { return entries_.size() + joining_.size(); }
    // The listed components in walk order (for tests and benchmarks).
    std::vector<Component*> entries() const;

private:
    void insert(Component& component);
    void settle();

    std::vector<Component*> entries_;
    std::vector<Component*> joining_;  // added during a walk
    int walking_ = 0;
    bool holes_ = false;  // entries removed during a walk, left as null until it ends
};

}  // namespace platform
