/*
 * Turns Bullet's contact manifolds into one contact event per touching pair and into enter and
 * exit events for triggers. The collector remembers the last step's pairs, and comparing against
 * them decides what is new and what has ended. beginStep() has to come before the step's overlaps
 * are added, and collect() after them. The events hold raw collider pointers, so forget() must run
 * before a collider goes away.
 */
#include <algorithm>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics::detail {

namespace {

// Bullet keeps manifold points a little before they touch; these count as touching.
constexpr float kTouchDistance = 0.005f;

}  // namespace

// After the swap in collect() this list holds the pairs of an older step; left in place, they
// would pass for current overlaps and hide exits.
void EventCollector::beginStep() { triggerPairs_.clear(); }

void EventCollector::addTriggerOverlap(Collider& trigger, Collider& other) {
    triggerPairs_.push_back({trigger.id(), other.id(), &trigger, &other});
}

void EventCollector::collect(btCollisionDispatcher& dispatcher) {
    triggerEvents_.clear();
    contactEvents_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) collectManifold(*dispatcher.getManifoldByIndexInternal(i));

    // Triggers: compare this step's overlaps with the last step's, both sorted by ids.
    std::sort(triggerPairs_.begin(), triggerPairs_.end());
    // The same pair can arrive from several manifolds or from addTriggerOverlap() as well.
    // Duplicates must go, or the walk below would raise a second Enter.
    triggerPairs_.erase(std::unique(triggerPairs_.begin(), triggerPairs_.end()), triggerPairs_.end());
    auto now = triggerPairs_.begin();
    auto before = previousTriggerPairs_.begin();
    // Walks both lists in step. With 1-2 and 1-5 before, and 1-2 and 1-7 now, 1-2 raises nothing,
    // 1-5 raises Exit and 1-7 raises Enter.
    while (now != triggerPairs_.end() || before != previousTriggerPairs_.end()) {
        if (before == previousTriggerPairs_.end() || (now != triggerPairs_.end() && *now < *before)) {
            triggerEvents_.push_back({TriggerEvent::Kind::Enter, now->trigger, now->other});
            ++now;
        } else if (now == triggerPairs_.end() || *before < *now) {
            triggerEvents_.push_back({TriggerEvent::Kind::Exit, before->trigger, before->other});
            ++before;
        } else {
            ++now;
            ++before;
        }
    }
    // This step's sorted pairs become the reference for the next one.
    std::swap(triggerPairs_, previousTriggerPairs_);

    // Contacts: one event per pair, in id order, merged across manifolds.
    std::sort(contactEvents_.begin(), contactEvents_.end(), [](const ContactEvent& l, const ContactEvent& r) {
        return ContactKey{l.a->id(), l.b->id()} < ContactKey{r.a->id(), r.b->id()};
    });
    // Sorting has put equal pairs side by side, so comparing with the last kept event is enough.
    // Writing in place works because kept never passes i. Impulses add up: 10 and 5 become 15.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < contactEvents_.size(); ++i) {
        ContactEvent& e = contactEvents_[i];
        if (kept > 0 && contactEvents_[kept - 1].a == e.a && contactEvents_[kept - 1].b == e.b) {
            ContactEvent& merged = contactEvents_[kept - 1];
            merged.point = 0.5f * (merged.point + e.point);
            merged.normal = glm::normalize(merged.normal + e.normal);
            merged.impulse += e.impulse;
            continue;
        }
        contactEvents_[kept++] = e;
    }
    contactEvents_.resize(kept);
    contactKeys_.clear();
    for (ContactEvent& e : contactEvents_) {
        const ContactKey key{e.a->id(), e.b->id()};
        // The binary search needs sorted keys. They are, because they are appended in the order of
        // the sorted events.
        e.began = !std::binary_search(previousContactKeys_.begin(), previousContactKeys_.end(), key);
        contactKeys_.push_back(key);
    }
    std::swap(contactKeys_, previousContactKeys_);
}

void EventCollector::collectManifold(const btPersistentManifold& manifold) {
    const btCollisionObject* object0 = manifold.getBody0();
    const btCollisionObject* object1 = manifold.getBody1();

    int touching = 0;
    btVector3 point(0, 0, 0), normal(0, 0, 0);
    btScalar impulse = 0;
    const btManifoldPoint* deepest = nullptr;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btManifoldPoint& p = manifold.getContactPoint(i);
        // Negative distances are penetration, so gaps of up to 5 mm still count as touching.
        if (p.getDistance() > kTouchDistance) continue;
        if (!deepest || p.getDistance() < deepest->getDistance()) deepest = &p;
        ++touching;
        point += 0.5f * (p.getPositionWorldOnA() + p.getPositionWorldOnB());
        normal += p.m_normalWorldOnB;
        impulse += p.getAppliedImpulse();
    }
    if (!deepest) return;

    // The shape indices of the deepest point decide which colliders the whole manifold is credited
    // to.
    Collider* c0 = colliderOf(object0, deepest->m_index0);
    Collider* c1 = colliderOf(object1, deepest->m_index1);
    if (!c0 || !c1) return;

    if (c0->isTrigger() || c1->isTrigger()) {
        // A trigger overlaps only while the shapes really intersect.
        if (deepest->getDistance() > 0.0f) return;
        Collider* trigger = c0->isTrigger() ? c0 : c1;
        Collider* other = c0->isTrigger() ? c1 : c0;
        triggerPairs_.push_back({trigger->id(), other->id(), trigger, other});
        return;
    }

    ContactEvent e;
    e.a = c0;
    e.b = c1;
    // At least one point was counted if a deepest one exists, so the division is by one or more.
    e.point = toGlm(point / static_cast<btScalar>(touching));
    // Opposing normals can cancel to zero length, which cannot be normalised; straight up stands
    // in.
    e.normal = toGlm(normal.length2() > 0 ? normal.normalized() : btVector3(0, 1, 0));
    e.impulse = impulse;
    // The smaller id goes first, so a pair has the same key whichever way Bullet orders it.
    // Bullet's normal points from the second object to the first, so it flips along with the swap.
    if (e.a->id() > e.b->id()) {
        std::swap(e.a, e.b);
        e.normal = -e.normal;
    }
    contactEvents_.push_back(e);
}

// Since the pair also leaves the previous list, no Exit follows for a forgotten collider. Erasing
// keeps the remaining pairs sorted for the next comparison.
void EventCollector::forget(const Collider& collider) {
    const auto involves = [&](const TriggerPair& p) { return p.trigger == &collider || p.other == &collider; };
    std::erase_if(previousTriggerPairs_, involves);
    std::erase_if(triggerPairs_, involves);
    std::erase_if(triggerEvents_, [&](const TriggerEvent& e) { return e.trigger == &collider || e.other == &collider; });
    std::erase_if(contactEvents_, [&](const ContactEvent& e) { return e.a == &collider || e.b == &collider; });
}

}  // namespace platform::physics::detail
