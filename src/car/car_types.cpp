/*
 * Ties the player car's component classes to the string names scene data uses for them, and binds
 * named operations to the member functions of some. Control comes in by name: a button or another
 * object asks for an operation and the bound method runs on that component. The strings are
 * separate from the C++ names, so renaming a class or method must leave its string as the data has
 * it.
 */
#include "car/car_types.h"

#include "car/c_wheel_collider.h"
#include "car/camera_touch_rotation.h"
#include "car/car_dash_board.h"
#include "car/controller.h"
#include "car/custom_inputs.h"
#include "car/desk_driving.h"
#include "car/drift_assist.h"
#include "car/hud_animation.h"
#include "car/nos_handler.h"
#include "car/nospickups.h"
#include "car/press_and_hold.h"
#include "car/touch_interface.h"

namespace car {

void registerCarTypes(platform::ComponentTypes& types) {
    // The operation is a toggle, so a single button can both start and stop the engine.
    types.add<Controller>("Controller").op("KillorStartEngine", &Controller::KillorStartEngine);
    types.add<C_WheelCollider>("C_WheelCollider");
    types.add<DriftAssist>("DriftAssist");
    // The compiler can't check these strings against their callers, so the mixed case of
    // onBrakeDown and OnBrakeUp has to be kept as it stands. Two names may share one method, as
    // the aliases at the end of this chain do.
    types.add<CustomInputs>("CustomInputs")
        .op("onBrakeDown", &CustomInputs::onBrakeDown)
        .op("OnBrakeUp", &CustomInputs::OnBrakeUp)
        .op("OnHandBrakeDown", &CustomInputs::OnHandBrakeDown)
        .op("OnHandBrakeUp", &CustomInputs::OnHandBrakeUp)
        .op("OnSteerDownLeft", &CustomInputs::OnSteerDownLeft)
        .op("OnSteerDownRight", &CustomInputs::OnSteerDownRight)
        .op("OnSteerUpLeft", &CustomInputs::OnSteerUpLeft)
        .op("OnSteerUpRight", &CustomInputs::OnSteerUpRight)
        .op("NoSUsed", &CustomInputs::NoSUsed)
        // The names the race's central object forwards its own buttons under.
        .op("OnNos", &CustomInputs::NoSUsed)
        .op("handBrakeDown", &CustomInputs::OnHandBrakeDown)
        .op("handBrakeUp", &CustomInputs::OnHandBrakeUp);
    types.add<CarDashBoard>("CarDashBoard")
        .op("changeCameraMode", &CarDashBoard::changeCameraMode)
        .op("onBrakeDown", &CarDashBoard::onBrakeDown)
        .op("OnBrakeUp", &CarDashBoard::OnBrakeUp)
        .op("swapControls", &CarDashBoard::swapControls)
        .op("activateTiltControls", &CarDashBoard::activateTiltControls)
        .op("activateButtonControls", &CarDashBoard::activateButtonControls)
        .op("activatePanel", &CarDashBoard::activatePanel)
        .op("enableControlSelectPanel", &CarDashBoard::enableControlSelectPanel)
        .op("disableControlSelectPanel", &CarDashBoard::disableControlSelectPanel)
        .op("processControls", &CarDashBoard::processControls);
    types.add<NosHandler>("NosHandler").op("QualityHandler", &NosHandler::QualityHandler);
    types.add<Nospickups>("Nospickups").op("handleNOSCylinders", &Nospickups::handleNOSCylinders);
    types.add<HudAnimation>("HudAnimation");
    types.add<PressAndHold>("PressAndHold");
    types.add<DeskDriving>("DeskDriving");
    types.add<TouchInterface>("TouchInterface");
    types.add<CameraTouchRotation>("CameraTouchRotation");
}

}  // namespace car
