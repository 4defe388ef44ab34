/*
 * Decides which widgets keyboard or gamepad selection can land on and which one comes next. A
 * caller takes a snapshot with navigationTargets and hands it to nextInReadingOrder or
 * nearestInDirection, which look the current widget up by pointer and keep nothing between calls.
 * Rectangles are in screen pixels with y growing upwards, so the top row has the largest y.
 */
#include "platform/ui/keyboard_navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_order.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

namespace {

// Returns the first component that passes all the tests, so a locked or non-navigable one does not
// hide a later one on the same object.
Selectable* navigableOn(GameObject& object) {
    for (auto& c : object.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isInteractable() && s->navigation() != Navigation::None)
            return s;
    return nullptr;
}

// Rows from the top of the screen (a widget joins a row when its middle lies within the
// row's first widget's height), each row from the left.
void sortIntoReadingOrder(std::vector<NavigationTarget>& targets) {
    // Sorting by height first puts the members of a row next to each other, so the scan below can
    // stop at the first widget that is too low.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const auto& a, const auto& b) { return a.rect.center().y > b.rect.center().y; });
    for (size_t rowStart = 0; rowStart < targets.size();) {
        const auto& first = targets[rowStart].rect;
        // The limit is measured from the row's first widget, not from the previous one, so a
        // staircase of widgets does not merge into one row. A first widget 40 high with its middle
        // at 500 takes in middles down to 480.
        float halfHeight = first.size().y * 0.5f;
        size_t rowEnd = rowStart + 1;
        while (rowEnd < targets.size() && first.center().y - targets[rowEnd].rect.center().y <= halfHeight) ++rowEnd;
        // Being stable, this keeps widgets with equal x in their order from top to bottom.
        std::stable_sort(targets.begin() + long(rowStart), targets.begin() + long(rowEnd),
                         [](const auto& a, const auto& b) { return a.rect.center().x < b.rect.center().x; });
        rowStart = rowEnd;
    }
}

}  // namespace

std::vector<NavigationTarget> navigationTargets(const UiSystem& ui) {
    std::vector<NavigationTarget> targets;
    std::vector<Canvas*> navigable;
    for (auto* canvas : ui.canvasesInDrawOrder())
        if (canvas->keyboardNavigation()) navigable.push_back(canvas);
    if (navigable.empty()) return targets;
    forEachInDrawOrder(navigable, ui.screenSize(), [&](GameObject& object, const WidgetFrame& frame) {
        auto* widget = navigableOn(object);
        if (!widget) return;
        auto rect = frame.screenRect();
        if (rect.size().x <= 0 || rect.size().y <= 0) return;
        // Covered by a dialog, or off the screen: the pointer could not click it either.
        if (ui.hitTest(rect.center()) != widget) return;
        targets.push_back({widget, rect});
    });
    sortIntoReadingOrder(targets);
    return targets;
}

Selectable* nextInReadingOrder(const std::vector<NavigationTarget>& targets, const Selectable* current, bool backwards) {
    if (targets.empty()) return nullptr;
    auto at = std::find_if(targets.begin(), targets.end(), [&](const auto& t) { return t.widget == current; });
    if (at == targets.end()) return backwards ? targets.back().widget : targets.front().widget;
    auto index = size_t(at - targets.begin());
    size_t n = targets.size();
    // Adding n before subtracting keeps the unsigned index from going below zero: with 3 targets,
    // backwards from index 0 gives (0 + 3 - 1) % 3 = 2. A lone target leads back to itself.
    return targets[backwards ? (index + n - 1) % n : (index + 1) % n].widget;
}

Selectable* nearestInDirection(const std::vector<NavigationTarget>& targets, const Selectable& current, Vec2 direction) {
    auto from = std::find_if(targets.begin(), targets.end(), [&](const auto& t) { return t.widget == &current; });
    if (from == targets.end()) return nullptr;
    Vec2 origin = from->rect.center();
    Selectable* best = nullptr;
    float bestScore = 0;
    for (const auto& t : targets) {
        if (t.widget == &current) continue;
        Vec2 v = t.rect.center() - origin;
        float along = glm::dot(v, direction);
        // Drops widgets behind the current one or level with it, within half a pixel.
        if (along <= 0.5f) continue;
        float sideways = std::abs(v.x * direction.y - v.y * direction.x);
        // For direction (1, 0), an offset of (100, 0) scores 100 and (60, 30) scores 60 + 2 * 30 =
        // 120, so the widget straight ahead wins although it is farther away. On a tie the earlier
        // in the list stays.
        float score = along + 2 * sideways;
        if (!best || score < bestScore) {
            best = t.widget;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace platform::ui
