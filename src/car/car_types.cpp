#include "car/car_types.h"

#include "car/c_wheel_collider.h"
#include "car/controller.h"
#include "car/drift_assist.h"

namespace car {

void registerCarTypes(platform::ComponentTypes& types) {
    types.add<Controller>("Controller").op("KillorStartEngine", &Controller::KillorStartEngine);
    types.add<C_WheelCollider>("C_WheelCollider");
    types.add<DriftAssist>("DriftAssist");
}

}  // namespace car
