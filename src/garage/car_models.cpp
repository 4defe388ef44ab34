// The 3D model of the car on display: each catalogue car has a place in the garage; its
// model is created under that place the first time the car is shown in this scene load
// and afterwards only shown and hidden with the place.
#include "garage/garage_text.h"
#include "garage/shop_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

bool ShopManager::carInstiationStatus(int _localIndex) const {
    return _localIndex >= 0 && _localIndex < int(_cars.size()) && _cars[size_t(_localIndex)]._objectGenrated;
}

void ShopManager::handleCarActivationSequence(int _localActivationIndex) {
    if (CarPurchaseClass* shown = carAt(_selectedIndex))
        garage::setShown(shown->_carObjectInstatitationPositionReference, false);
    CarPurchaseClass* car = carAt(_localActivationIndex);
    if (!car) return;
    platform::GameObject* place = car->_carObjectInstatitationPositionReference;
    if (!carInstiationStatus(_localActivationIndex)) {
        // Marked even when it fails, so a missing model is reported once per scene load.
        car->_objectGenrated = true;
        std::string path = "Main Menu Cars\\" + car->_carObjectReferenceName;
        if (!place) {
            platform::log::error("garage: car " + std::to_string(car->_carIndex) + " has no place in the garage");
        } else if (platform::GameObject* model =
                       engine().instantiate(path, platform::Vec3(0), platform::identityRotation())) {
            model->transform().setParent(&place->transform(), true);
            model->transform().setLocalPosition(platform::Vec3(0));
        } else {
            platform::log::error("garage: the model '" + path + "' of car " + std::to_string(car->_carIndex) +
                                 " could not be created; the car is shown without it");
        }
    }
    garage::setShown(place, true);
}
