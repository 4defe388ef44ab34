#include "menu/splash.h"

#include "platform/engine.h"
#include "platform/fields.h"

namespace {
constexpr int kNeverSleep = -1;
}

void Splash::fields(platform::FieldVisitor& v) { v.field("delay", _delay); }

void Splash::start() {
    engine().time().timeScale = 1;
    engine().setSleepTimeout(kNeverSleep);
    engine().prefs().setInt("Set Splash", 0);
    invoke("LoadLevel", _delay);
}

void Splash::LoadLevel() {
    // Only a finished demo race ("Demo" = 1) opens the menu; any other value replays the demo.
    bool demoFinished = engine().prefs().getInt("Demo", 0) == 1;
    engine().scenes().loadSceneAsync(demoFinished ? "Main Menu" : "Gameplay");
}
