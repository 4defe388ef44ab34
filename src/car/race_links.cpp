/*
 * Finds race interfaces by object tag. A missing object and an object without the component both
 * give nullptr, so callers must check.
 */
#include "car/race_links.h"

#include "platform/game_object.h"
#include "platform/scene.h"

namespace car {

RaceCentral* findRaceCentral(const platform::Scene& scene) {
    auto* object = scene.findWithTag("Gamemanager");
    return object ? object->getComponent<RaceCentral>() : nullptr;
}

DemoTutorial* findDemoTutorial(const platform::Scene& scene) {
    auto* object = scene.findWithTag("Demo");
    return object ? object->getComponent<DemoTutorial>() : nullptr;
}

}  // namespace car
