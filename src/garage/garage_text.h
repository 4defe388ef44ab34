#pragma once
// Small steps the garage's components share: texts of numbers as the garage shows them,
// and widget changes that skip a widget the scene did not wire (the scene loader already
// logged the missing reference).
#include <cstdint>
#include <string>

#include "platform/game_object.h"
#include "platform/ui/text.h"

namespace garage {

// A number as the garage shows it: at most three decimals, no trailing zeros
// (220, 7.5, 0.025; a sum that came out as 0.025000006 shows 0.025).
std::string floatText(float value);

// An addition to a balance or counter, kept inside 32 bits instead of wrapping round.
int32_t saturatedAdd(int32_t value, int64_t change);

inline void setShown(platform::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}
inline void setText(platform::ui::Text* text, std::string value) {
    if (text) text->setText(std::move(value));
}

}  // namespace garage
