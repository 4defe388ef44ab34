/*
 * Turns a price and a stored VIP percentage into whole gold or diamonds, cutting both parts before
 * subtracting: 99.9 at 10 % gives 99 - 9 = 90.
 */
#include "garage/vip_discount.h"

#include <cmath>

#include "platform/prefs/prefs.h"

namespace garage {

int discountedPrice(float price, int percent) {
    float discount = float(percent) / 100.0f * price;
    return int(std::trunc(price)) - int(std::trunc(discount));
}

int discountedPrice(const platform::Prefs& prefs, const std::string& vipKey, float price) {
    return discountedPrice(price, prefs.getInt(vipKey, 0));
}

}  // namespace garage
