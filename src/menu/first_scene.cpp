/*
 * Sets the time scale to 1, then after the delay calls LoadScene by name to load the next scene
 * asynchronously.
 */
#include "menu/first_scene.h"

#include "platform/engine.h"
#include "platform/fields.h"

void firstScene::fields(platform::FieldVisitor& v) {
    v.field("delay", _delay);
    v.field("nextScene", _nextScene);
}

void firstScene::start() {
    engine().time().timeScale = 1;
    invoke("LoadScene", _delay);
}

void firstScene::LoadScene() { engine().scenes().loadSceneAsync(_nextScene); }
