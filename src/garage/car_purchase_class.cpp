/*
 * Binds the members of the garage's records to the names under which a field visitor finds them.
 */
#include "garage/car_purchase_class.h"

#include "platform/fields.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

// _objectGenrated is left out because it belongs to one scene load: handleCarActivationSequence
// sets it when it first tries to create the model. The strings are the names in the data, so a
// renamed member must keep its string.
void CarPurchaseClass::fields(platform::FieldVisitor& v) {
    v.field("_carIndex", _carIndex);
    v.field("_carClass", _carClass);
    v.field("_carName", _carName);
    v.field("_carCoinPrice", _carCoinPrice);
    v.field("_carDiamondPrice", _carDiamondPrice);
    v.field("_dailyPrize", _dailyPrize);
    v.field("_carTopSpeed", _carTopSpeed);
    v.field("_carEngineTorque", _carEngineTorque);
    v.field("_tireGrip", _tireGrip);
    v.field("_nosConsumption", _nosConsumption);
    v.field("_maxTopSpeed", _maxTopSpeed);
    v.field("_maxEngineToque", _maxEngineToque);
    v.field("_maxNos", _maxNos);
    v.field("_maxTireGrip", _maxTireGrip);
    v.field("_topSpeedUpdateCost", _topSpeedUpdateCost);
    v.field("_engineTorqueUpdateCost", _engineTorqueUpdateCost);
    v.field("_tireGripUpdateCost", _tireGripUpdateCost);
    v.field("_nosUpdateCost", _nosUpdateCost);
    v.field("_finalUpdateDiamondCost", _finalUpdateDiamondCost);
    v.field("_allAttributeMaxCost", _allAttributeMaxCost);
    v.field("_carObjectReferenceName", _carObjectReferenceName);
    // The place is an object of the scene, so it goes through ref, while the plain values above go
    // through field.
    v.ref("_carObjectInstatitationPositionReference", _carObjectInstatitationPositionReference);
}

void PaintProperties::fields(platform::FieldVisitor& v) {
    v.ref("_lock", _lock);
    v.field("_paintColor", _paintColor);
}

// All four are references to text and image widgets, and the code that fills them allows for
// missing ones.
void CarUpdatePanelProperties::fields(platform::FieldVisitor& v) {
    v.ref("_currenUpdateLevel", _currenUpdateLevel);
    v.ref("_nextUpdateDifference", _nextUpdateDifference);
    v.ref("_updateCurrencyType", _updateCurrencyType);
    v.ref("_updateCost", _updateCost);
}
