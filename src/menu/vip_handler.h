#pragma once
// The VIP page of the shop. VIP levels are bought with diamonds one after the other, up
// to five; each carries bonus percentages that, once bought, the garage prices, the race
// damage and the task and achievement rewards read from the store. The page shows one
// level's benefits at a time and the price of the next level.
#include <string>
#include <vector>

#include "platform/component.h"

namespace platform {
class GameObject;
namespace ui {
class Text;
}
}  // namespace platform

class SoundManager;
class ShopManager;
class MainMenuManager;
class SpendConfirmation;

class VIPHandler : public platform::Component {
public:
    static constexpr int MIN_VIP = 0;
    static constexpr int MAX_VIP = 5;

    enum class VIPFields { Header = 0, Level_Reward, Upgrade_OFF, Car_OFF, Demage_OFF, Task_Reward, Paint, Achievement };

    struct VIPContainer {
        int _levelReward = 0;
        int _upgradeFeeOff = 0;
        int _carBuyOff = 0;
        int _carDemageOff = 0;
        int _taskReward = 0;
        bool _paintForFree = false;
        int _achievementReward = 0;

        void fields(platform::FieldVisitor& v);
    };

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;

    void OnNextVip();
    void OnPreviousVip();
    void OnPurchseVipLevel();
    void purchaseVipLevel(bool confirmed);

    int currentVipIndex() const { return _currentVipIndex; }

private:
    void loadVipInfo(int _index);
    platform::ui::Text* vipText(VIPFields field) const;

    std::string _contentFile;
    platform::ui::Text* _currentVipLevel = nullptr;
    std::vector<platform::ui::Text*> _vipTexts;
    platform::GameObject* _vipButton = nullptr;
    platform::ui::Text* _vipCost = nullptr;
    std::vector<int> _vipLevelCost;
    std::vector<VIPContainer> _vips;
    SoundManager* _localSoundManager = nullptr;
    ShopManager* _localShopManager = nullptr;
    MainMenuManager* _localMainMenuManager = nullptr;
    SpendConfirmation* _spendConfirmation = nullptr;
    int _currentVipIndex = 0;
};
