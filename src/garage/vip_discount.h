#pragma once
// VIP levels lower prices by a whole percentage. The discount is worked out in single
// precision and cut toward zero, so it never exceeds the exact percentage:
// 2500 at 15 % costs 2500 - 375 = 2125; 999 at 15 % costs 999 - trunc(149.85) = 850.
#include <string>

namespace platform {
class Prefs;
}

namespace garage {

int discountedPrice(float price, int percent);
// The price with the percentage stored under `vipKey` (default 0: no discount).
int discountedPrice(const platform::Prefs& prefs, const std::string& vipKey, float price);

}  // namespace garage
