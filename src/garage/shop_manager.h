#pragma once
// The garage of the menu scene, on "Main UI System": the gold and diamond wallet and its
// balance texts, the shop window's tabs, the car catalogue on display with browsing and
// purchase, gift cars, the four attribute upgrades and the paint shop.
//
// The instance wallet operations refresh the balance texts; their class-wide twins (the
// store first, as `SessionVariables` takes it) write the record alone and serve the race
// scene and the advert manager.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "garage/car_purchase_class.h"
#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class GameObject;
class MeshRenderer;
class Prefs;
namespace ui {
class Button;
class RawImage;
class Text;
}  // namespace ui
}  // namespace platform

enum class InterfaceClips;
enum class ShortOf;
class InterfaceSound;
class SpendConfirmation;
class MenuShell;
class CalendarCars;
class CarRepairStatus;

class ShopManager : public platform::Component {
public:
    enum class GameCurrency { Gold = 0, Diamonds = 1 };
    enum class ShopWindowsTabs { Get = 0, Vip = 1, Gift = 2 };
    enum class GiftDeals { Deal1 = 0, Deal2 = 1 };
    enum class UpdatePanels { TopSpeed = 0, Torque = 1, Nos = 2, Grip = 3 };

    void fields(platform::FieldVisitor& v) override;
    void load() override;

    // --- wallet ---
    static int getGoldAmmount(const platform::Prefs& prefs);
    static int getDiamondAmmount(const platform::Prefs& prefs);
    void addCoins(int _count);
    void addDiamonds(int _count);
    void deduceGold(int _ammount);
    void deduceDiamonds(int _ammount);
    void subtractDiamonds(int _count);
    static void addCoins(platform::Prefs& prefs, int _count, bool _status);
    static void addDiamonds(platform::Prefs& prefs, int _count, bool _status);
    static void deduceGold(platform::Prefs& prefs, int _ammount, bool _static);
    static void deduceDiamonds(platform::Prefs& prefs, int _ammount, bool _static);
    void deduceCurrency(GameCurrency _currency, int _ammount);
    void updateMarketVariables();
    // The price after the VIP discount whose percentage is stored under `_key`.
    int getVipOffAmmount(const std::string& _key, float _currentValue) const;
    void diamondToGoldDeal(int _localDiamond, int _localGold);
    void openWindow(ShopWindowsTabs _openTab);

    // --- catalogue and purchase ---
    void nextCar();
    void previousCar();
    void refreshCarProperties();
    void unlockCar();
    // A comma-separated list of car indexes, each unlocked as written.
    void unlockGiftCars(const std::string& _li);
    void checkDeals();

    // --- upgrades ---
    void UpdateUpgradePanels();
    void UpdateMeter();
    void OnUpdateSpeed();
    void OnUpdateTorque();
    void OnUpdateNos();
    void OnUpdateTire();
    void OnUpdateAlltoMax();
    static float getCurrentIncrementFactor(const platform::Prefs& prefs, const std::string& _key, int _carIndex);

    // --- paint ---
    void updateCarPaint();
    void OnOpenPaintWindow();
    void updatePaintWindow();
    void OnCheckPaint(int _index);
    void OnApplyPaint();
    void OnWatchAddForPaint();
    static std::string colorEncoder(const platform::Color& _localColor);
    static platform::Color colorDecoder(const std::string& _localColor);

    // --- the car on display, read by level selection ---
    int _selectedIndex = 0;
    int _realCarIndex = 0;
    std::string _selectedCarClass = "0";

    // Read-only views for the menu, tests and scripts.
    const std::vector<CarPurchaseClass>& cars() const { return _cars; }
    const CarUpdateVariables& updateVariables(UpdatePanels panel) const { return _localCarUpdateVariables[size_t(panel)]; }
    int currentPriceMode() const { return _currentPriceMode; }
    int selectedPaintIndex() const { return _selectedPaintindex; }

private:
    // Catalogue
    void loadContent();
    void loadCarPropertiestoScreen(int _index);
    void handleCarActivationSequence(int _localActivationIndex);
    bool carInstiationStatus(int _localIndex) const;
    int checkPriceMode(int _localSelectedIndex);
    void countAcquiredCar();
    void closeWindows();
    void playSound(InterfaceClips clip);
    CarPurchaseClass* carAt(int position);
    void buyCar(bool confirmed);
    void tradeDiamondsForGold(int diamonds, int gold, bool confirmed);
    // Diamonds are spent only once the player confirmed: true when `confirmed` (or nobody
    // can ask); otherwise asks, `again` runs on Confirm, and false.
    bool diamondSpendConfirmed(bool confirmed, const std::string& what, int price, std::function<void()> again);
    void openShopShortOf(ShortOf currency);

    // Upgrades
    struct Attribute;
    static const Attribute& attribute(UpdatePanels panel);
    void buildUpgradePanel(UpdatePanels panel);
    void TopSpeedPanelUpdate();
    void TorquePanelUpdate();
    void NosPanelUpdate();
    void TireGripPanelUpdate();
    void allAttributetoMaxUpdate();
    void buyUpgradeStep(UpdatePanels panel, bool confirmed);
    void upgradeAllToMax(bool confirmed);
    float differenceToMaxLevelChecker(float _initialAttributeValue, float _maxAttribValue,
                                      const std::string& _paramterUpdateKey, int _Carindex, bool& _finalIncrement);
    int updateFactorCost(int _localLevel, int _singleUpdateCost) const;
    void updateCarFeature(const std::string& _key, const std::string& _levelKey, int _carIndex, float _updateFactor,
                          GameCurrency _currency, int _deductionAmmount);
    void setLevelToMax(const std::string& _key, int _index);
    void setAttributetoMax(const std::string& _key, int _index, float _defaultValue, float _maxValue);

    // Paint
    void paintCurrentPaint();
    void applyPaint(bool confirmed);
    bool paintUnlocked(int paintIndex) const;
    void showPaintPrice();
    std::string paintKey(int paintIndex) const;

    // Content files (values) read at load into the records the scene wires.
    std::string _catalogueFile;
    std::string _paintFile;

    // Catalogue and garage view
    std::vector<CarPurchaseClass> _cars;
    float _maxSpeed = 1;
    float _maxTorque = 1;
    platform::GameObject* _speedMeter = nullptr;
    platform::GameObject* _torqueMeter = nullptr;
    platform::GameObject* _nosMeter = nullptr;
    platform::GameObject* _gripMeter = nullptr;
    platform::GameObject* _colorButton = nullptr;
    platform::GameObject* _upgradeButton = nullptr;
    platform::GameObject* _maintainButton = nullptr;
    platform::GameObject* _unlockPanel = nullptr;
    platform::ui::RawImage* _unlockPanelImage = nullptr;
    platform::GameObject* _lockImage = nullptr;
    std::string _coinImage;
    std::string _diamondImage;
    platform::ui::Text* _carClass = nullptr;
    platform::ui::Text* _carName = nullptr;
    platform::ui::Text* _carPrice = nullptr;
    platform::ui::Text* _carPriceNote = nullptr;  // instead of a price: the calendar car's day
    platform::ui::Text* _carCount = nullptr;
    // Wallet and shop
    platform::ui::Text* _goldText = nullptr;
    platform::ui::Text* _diamondText = nullptr;
    std::vector<platform::GameObject*> _shopTabs;
    std::vector<platform::GameObject*> _shopWindows;
    // Upgrades
    std::vector<CarUpdatePanelProperties> _carUpdatePanels;
    platform::GameObject* _maxAttributesButton = nullptr;
    platform::ui::Text* _maxAttributesCost = nullptr;
    std::vector<platform::GameObject*> _giftDealManager;
    // Paint
    std::vector<PaintProperties> _carPaints;
    platform::ui::Text* _paintCost = nullptr;
    platform::GameObject* _videoAddForPaint = nullptr;
    platform::ui::Button* _paintPruchaseButton = nullptr;

    std::array<CarUpdateVariables, 4> _localCarUpdateVariables{};
    int _currentPriceMode = -1;
    int _maxCarIndex = 0;
    int _minCarIndex = 0;
    CalendarCars* _localRewards = nullptr;
    InterfaceSound* _localSound = nullptr;
    MenuShell* _localMainMenuManager = nullptr;
    SpendConfirmation* _spendConfirmation = nullptr;
    CarRepairStatus* _localDemageHandler = nullptr;
    platform::MeshRenderer* _carBodyRenderer = nullptr;
    int _selectedPaintindex = 0;
    bool _localPaintAvailableStatus = false;
    std::string _localEncodedPaintColor;
    static constexpr int CAR_PAINT_COST = 2;
    // Callbacks handed to the menu (which outlive this scene) hold this weakly.
    std::shared_ptr<bool> _alive;
};
