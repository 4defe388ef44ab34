#pragma once
// The race's repair dialog, after the result of a level race, on the race's central object:
// the damage the race left on the selected car, a timed repair for gold (damage x 15, damage
// / 10 minutes rounded up, on the device clock like the garage's) or, while one runs, an
// instant repair for 2 diamonds; a rewarded video for gold; and the way back to the menu
// behind a loading screen. Prices show what the wallet holds ("Owned Gold", "Owned
// Diamonds"). Too little currency plays the error sound and changes nothing.
#include <functional>
#include <string>

#include "damage/repair_record.h"
#include "platform/component.h"

namespace platform {
class Engine;
class GameObject;
namespace ui {
class RawImage;
class Text;
}  // namespace ui
}  // namespace platform

namespace car {
class RaceCentral;
enum class UIClips;
}  // namespace car

class GameplayDemageHandler : public platform::Component {
public:
    static constexpr int DEMAGE_COST_MULTIPLE = damage::DEMAGE_COST_MULTIPLE;
    static constexpr int MAX_HEALTH = 100;
    static constexpr double kLeaveDelay = 2.0;   // s of the loading screen before the next scene
    static constexpr int kVideoGold = 100;

    // How the race asks for a rewarded video (the advert manager lives in the menu library,
    // which links this one); the game sets it at start-up. Unset: the video button does nothing.
    static inline std::function<void(platform::Engine&, int gold, int diamonds)> showRewardedVideo;

    // --- scene data ---
    platform::GameObject* _repairCostObject = nullptr;
    platform::ui::Text* _repairCostText = nullptr;
    platform::GameObject* _demageBar = nullptr;
    platform::ui::Text* _repairTimer = nullptr;
    platform::GameObject* _repairButton = nullptr;
    platform::GameObject* _repairNowButton = nullptr;
    std::string _coin;
    std::string _diamond;
    platform::ui::RawImage* _costImage = nullptr;
    platform::GameObject* _demageArrow = nullptr;
    platform::GameObject* _loading = nullptr;

    // --- run time ---
    car::RaceCentral* _localGamemanager = nullptr;
    int _localDemage = 0;
    float _demageAmmountVisual = 0;
    bool _repairingStatus = false;
    int _demageRepairCost = 0;
    int SELECTED_INDEX = -2;
    int REAL_INDEX = -2;
    int REPAIR_TIME = 0;
    int LAST_SELECTED_INDEX = -1;
    int LAST_REAL_INDEX = -1;
    std::string TIME_LEFT_TILL_REPAIR = "Repairing+ 00:00";

    void fields(platform::FieldVisitor& v) override;
    void load() override;

    // The race end, after it added the race's damage.
    void updateDemageVisuals();
    void OnOpenDemage();
    void checkRepairStatus(int _selectedIndex, int _realCarIndex);
    // The dialog's buttons.
    void OnRepair();
    void OnRepairNow();
    void OnVideoCash();
    void OnNext();
    void OnMenu();
    // Registered by name: the repeating repair step and the delayed leave.
    void repairing();
    void leave();

private:
    void updateDemageValues();
    void startRepairing();
    void finishRepair();
    void playClip(car::UIClips clip);
};
