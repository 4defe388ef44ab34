#include "menu/menu_types.h"

#include "menu/first_scene.h"
#include "menu/splash.h"

namespace menu {

void registerMenuTypes(platform::ComponentTypes& types) {
    types.add<firstScene>("firstScene").op("LoadScene", &firstScene::LoadScene);
    types.add<Splash>("Splash").op("LoadLevel", &Splash::LoadLevel);
}

}  // namespace menu
