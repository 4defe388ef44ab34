/*
 * Applies the graphics quality to the effects: skid-mark capacity is 768 pieces when high, 96 when
 * low.
 */
#include "platform/render/effects/effects_list.h"

namespace platform::fx {

void EffectsList::setHighQuality(bool high) {
    highQuality_ = high;
    skids_.setCapacity(high ? kSkidPiecesHigh : kSkidPiecesLow);
}

}  // namespace platform::fx
