#pragma once
// Damage and repair in the garage, on "Main UI System": the damage bar, price and buttons
// of the repair panel, the repair notification panel, and the garage's way to level
// selection, which a car under repair or at 60 damage or more cannot take.
//
// A timed repair costs damage x 15 gold and lasts damage / 10 minutes of real time; it
// is a stamp in the store, so it runs on while the game is closed and in either scene.
// While it runs, 2 diamonds finish it at once.
#include <string>

#include "damage/repair_record.h"
#include "garage/garage_links.h"
#include "platform/component.h"

namespace platform {
class GameObject;
namespace ui {
class RawImage;
class Text;
}  // namespace ui
}  // namespace platform

enum class InterfaceClips;
class DateHandler;
class InterfaceSound;
class MenuShell;
class ShopManager;
class SpendConfirmation;

class DemageHandler : public platform::Component, public CarRepairStatus {
public:
    // The garage's notification of a running repair (time left and damage bar).
    struct RepairingPanel {
        platform::GameObject* repairNotificationPanel = nullptr;
        platform::ui::Text* _repairTimer = nullptr;
        platform::GameObject* _demageBar = nullptr;

        void fields(platform::FieldVisitor& v);
    };

    static constexpr int DEMAGE_COST_MULTIPLE = damage::DEMAGE_COST_MULTIPLE;
    static constexpr int MAX_HEALTH = 100;

    void fields(platform::FieldVisitor& v) override;
    void load() override;

    void checkRepairStatus(int _selectedIndex, int _realCarIndex) override;
    void OnOpenDemage();
    void OnRepair();
    void OnRepairNow();
    void repairNow(bool confirmed);
    void activateNotificationPanel();
    void dActivateNotificationPanel();
    // The repeating repair step (registered by name: it runs every 5 s while a repair shows).
    void repairing();

    // Read by the menu shell.
    int _localDemage = 0;
    bool _repairingStatus = false;

    int repairTime() const { return REPAIR_TIME; }
    int repairCost() const { return _demageRepairCost; }
    const std::string& timeLeftText() const { return TIME_LEFT_TILL_REPAIR; }

private:
    void takeReferences();
    void updateDemageValues();
    void updateDemageVisuals();
    void startRepairing();
    void finishRepair();
    void playSound(InterfaceClips clip);
    void setNotificationShown(bool shown);

    platform::GameObject* _repairCostObject = nullptr;
    platform::ui::Text* _repairCostText = nullptr;
    platform::GameObject* _demageBar = nullptr;
    platform::ui::Text* _repairTimer = nullptr;
    platform::GameObject* _repairButton = nullptr;
    platform::GameObject* _repairNowButton = nullptr;
    RepairingPanel _repairNotificationPanel;
    platform::GameObject* _nextButton = nullptr;
    std::string _coin;
    std::string _diamond;
    platform::ui::RawImage* _costImage = nullptr;
    platform::GameObject* _demageNotification = nullptr;
    platform::GameObject* _demageArrow = nullptr;
    DateHandler* _localDateHandler = nullptr;
    InterfaceSound* _localSoundManager = nullptr;
    MenuShell* _localMainMenuManager = nullptr;
    SpendConfirmation* _spendConfirmation = nullptr;
    ShopManager* _localShopManager = nullptr;
    bool _referencesTaken = false;

    float _demageAmmountVisual = 0;
    int _demageRepairCost = 0;
    int SELECTED_INDEX = -2;
    int REAL_INDEX = -2;
    int REPAIR_TIME = 0;
    int LAST_SELECTED_INDEX = -1;
    int LAST_REAL_INDEX = -1;
    std::string TIME_LEFT_TILL_REPAIR = "Repairing+ 00:00";
};
