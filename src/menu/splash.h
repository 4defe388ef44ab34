#pragma once
// The splash scene: keeps the screen awake, arms the menu's splash window, and goes on
// to the demo race until it has been finished once, then to the menu.
#include "platform/component.h"

class Splash : public platform::Component {
public:
    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void LoadLevel();

private:
    double _delay = 1.0;
};
