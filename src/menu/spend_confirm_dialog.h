#pragma once
// The question before diamonds are spent, on "Main UI System": what is bought, the price,
// the balance after, Confirm and Cancel. The garage, the repair code and the VIP page ask
// it through `SpendConfirmation`; Confirm runs their spend step once, Cancel drops it.
// Gold is spent without asking.
#include <functional>
#include <string>

#include "menu/menu_links.h"
#include "platform/component.h"

namespace platform {
class GameObject;
namespace ui {
class Text;
}
}  // namespace platform

class SpendConfirmDialog : public platform::Component, public SpendConfirmation {
public:
    void fields(platform::FieldVisitor& v) override;
    void load() override;

    void askToSpendDiamonds(const std::string& what, int price, std::function<void()> spend) override;
    void OnConfirmSpend();
    void OnCancelSpend();

    bool asking() const { return bool(_spend); }

private:
    platform::GameObject* _dialog = nullptr;
    platform::ui::Text* _whatText = nullptr;
    platform::ui::Text* _priceText = nullptr;
    platform::ui::Text* _balanceText = nullptr;
    InterfaceSound* _sound = nullptr;
    std::function<void()> _spend;
};
