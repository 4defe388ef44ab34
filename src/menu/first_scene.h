#pragma once
// The first scene of the build: waits a moment, then loads the splash scene.
#include "platform/component.h"

class firstScene : public platform::Component {
public:
    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void LoadScene();

private:
    double _delay = 1.5;
    std::string _nextScene = "Splash";
};
