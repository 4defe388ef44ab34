#pragma once
// The race HUD's clock, texts and notices: the race clock from the start signal, the
// position and lap texts the standings and lap counting write, the best lap, the
// wrong-way warning, the position notice when the player gains a place, and the demo
// race's control-select panel (tilt or buttons, stored under "ControlMode").
#include <string>

#include "platform/component.h"
#include "race/race_dashboard.h"

namespace platform::ui {
class Text;
}
namespace platform::audio {
class AudioSource;
}

class RaceBoard : public platform::Component, public RaceDashboard {
public:
    platform::ui::Text* _playerPosition = nullptr;
    platform::ui::Text* _playerLapCount = nullptr;
    platform::ui::Text* _bestTime = nullptr;
    platform::ui::Text* _playerCurrentTimer = nullptr;
    platform::ui::Text* _playerPositionNotification = nullptr;
    platform::GameObject* _wrongWayObject = nullptr;
    platform::GameObject* _controlSelectPanel = nullptr;
    std::string _lapCompleteClip;
    std::string _playerPositionChangeClip;
    float _notificationSeconds = 1.5f;

    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // --- RaceDashboard ---
    float generalSeconds() const override { return _generalSeconds; }
    platform::ui::Text* playerPositionText() const override { return _playerPosition; }
    platform::ui::Text* lapCountText() const override { return _playerLapCount; }
    platform::ui::Text* bestTimeText() const override { return _bestTime; }
    platform::GameObject* wrongWayObject() const override { return _wrongWayObject; }
    void playPlayerPositionAnimation(int position) override;
    std::string getTimeRepresentation(float seconds) override;
    std::string getTimeRepresentationClassic(float seconds) override;
    void setDemoMode(bool demo) override { _isDemoMode = demo; }
    void enableControlSelectPanel() override;

    // Control-select panel buttons: 0 buttons, 1 tilt.
    void OnSelectControlMode(int mode);
    void activatePanel();
    void hidePositionNotification();

    bool isDemoMode() const { return _isDemoMode; }
    int positionAnimationPlays() const { return _positionAnimationPlays; }

private:
    void onStartGame();
    platform::audio::AudioSource* _localAudioSource = nullptr;
    bool _startGame = false;
    bool _setTime = false;
    double _localTime = 0;
    float _generalSeconds = 0;
    bool _isDemoMode = false;
    int _positionAnimationPlays = 0;
};
