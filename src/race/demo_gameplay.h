#pragma once
// The demo race's tutorial: alert volumes on the demo track stop the game and show a hint
// until the player does what it shows (steer, or fire the NOS). `DemoLoad` loads the race
// scene after a short wait.
#include <vector>

#include "car/race_links.h"
#include "platform/component.h"

namespace car {
class CarDashBoard;
}
class Gamemanager;

class Demogameplay : public platform::Component, public car::DemoTutorial {
public:
    void load() override;

    void OnDriftAlert();
    void OnNosAlert();
    bool DActivateDemoButton() override;
    void DActivateDemoNosButton() override;

    enum class Hint { None, Steer, Nos };
    // The hint waiting for the player's action.
    Hint shownHint() const { return _hint; }

private:
    car::CarDashBoard* _dashBoard = nullptr;
    Gamemanager* _gameManager = nullptr;
    std::vector<platform::GameObject*> _demoButton;
    std::vector<platform::GameObject*> _demoNos;
    bool _demoButtonFound = false;
    Hint _hint = Hint::None;
};

// An alert volume on the demo track, under the `Demogameplay` object.
class DemoNotifier : public platform::Component {
public:
    bool _driftAlert = false;
    bool _nosAlert = false;

    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void onTriggerEnter(const platform::TriggerEvent& e) override;

private:
    Demogameplay* _demo = nullptr;
};

class DemoLoad : public platform::Component {
public:
    void start() override;
    void LoadDemoScene();
};
