#pragma once
// The plain records of the garage: one catalogue car, one paint choice, the computed
// state of one upgradable attribute and the widgets of its upgrade sub-panel.
#include <string>

#include "platform/math.h"

namespace platform {
class FieldVisitor;
class GameObject;
class Transform;
namespace ui {
class RawImage;
class Text;
}  // namespace ui
}  // namespace platform

// One car of the garage catalogue. The values come from the catalogue file, the place
// object (where the garage model stands) from the scene.
struct CarPurchaseClass {
    int _carIndex = 0;
    std::string _carClass;
    std::string _carName;
    int _carCoinPrice = 0;     // 0: not sold for gold
    int _carDiamondPrice = 0;  // 0: not sold for diamonds
    bool _dailyPrize = false;  // won through the reward calendar, never sold
    float _carTopSpeed = 0;
    float _carEngineTorque = 0;
    float _tireGrip = 0;
    float _nosConsumption = 0;
    float _maxTopSpeed = 0;
    float _maxEngineToque = 0;
    float _maxNos = 0;
    float _maxTireGrip = 0;
    int _topSpeedUpdateCost = 0;
    int _engineTorqueUpdateCost = 0;
    int _tireGripUpdateCost = 0;
    int _nosUpdateCost = 0;
    int _finalUpdateDiamondCost = 0;
    int _allAttributeMaxCost = 0;
    std::string _carObjectReferenceName;  // model under "Main Menu Cars\"
    platform::GameObject* _carObjectInstatitationPositionReference = nullptr;
    bool _objectGenrated = false;  // run-time: the model was created in this scene load

    void fields(platform::FieldVisitor& v);
};

// One paint of the paint panel; its position in the list is the paint index.
struct PaintProperties {
    platform::GameObject* _lock = nullptr;
    platform::Color _paintColor;

    void fields(platform::FieldVisitor& v);
};

// What the next upgrade step of one attribute of the car on display costs and adds.
struct CarUpdateVariables {
    float _updateFactor = 0;  // -1: the attribute is at its maximum
    int _updateCostGold = 0;
    int _updateCostDiamonds = 0;  // the last step's price, after the VIP discount
    bool _currencyTypeDiamond = false;  // the next step is the last one, paid in diamonds
    bool _maxUpdate = false;
};

// The widgets of one attribute's upgrade sub-panel.
struct CarUpdatePanelProperties {
    platform::ui::Text* _currenUpdateLevel = nullptr;
    platform::ui::Text* _nextUpdateDifference = nullptr;
    platform::ui::RawImage* _updateCurrencyType = nullptr;
    platform::ui::Text* _updateCost = nullptr;

    void fields(platform::FieldVisitor& v);
};
