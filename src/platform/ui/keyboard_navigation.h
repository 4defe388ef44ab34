#pragma once
// Moving the selection with the keyboard or a gamepad: which widgets can take it, the
// reading order Tab walks, and the nearest widget in an arrow's direction.
#include <vector>

#include "platform/math.h"
#include "platform/ui/rect_layout.h"

namespace platform::ui {

class Selectable;
class UiSystem;

struct NavigationTarget {
    Selectable* widget;
    ScreenRect rect;
};

// The widgets a player could click right now on canvases that allow keyboard navigation:
// shown, interactable, navigable, with an area, and not covered at their middle by
// anything drawn above them. In reading order: rows from the top, each row left to right.
std::vector<NavigationTarget> navigationTargets(const UiSystem& ui);

// The next (or previous) target after `current` in reading order, wrapping round; the
// first (or last) when `current` is none of them. Nothing when there are no targets.
Selectable* nextInReadingOrder(const std::vector<NavigationTarget>& targets, const Selectable* current, bool backwards);

// The nearest target whose middle lies in `direction` (a unit vector) from `current`'s
// middle, sideways distance weighing double; nothing when no target lies that way.
Selectable* nearestInDirection(const std::vector<NavigationTarget>& targets, const Selectable& current, Vec2 direction);

}  // namespace platform::ui
