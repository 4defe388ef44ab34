#pragma once
// The race HUD, on the object tagged "Dash Board": the speed, the race clock (whose reading
// the lap times use), the NOS gauge and its level animations, the chase camera's three view
// modes, the position-gain animation, the control modes (on-screen buttons or tilt), and in
// the demo race the control-select panel and the controls the tutorial has not shown yet.
// The standings and the waypoint tracking write the position, lap and best-lap texts and
// show the wrong-way warning themselves.
#include <string>
#include <vector>

#include "car/race_links.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"

namespace platform {
class GameObject;
class Transform;
namespace audio { class AudioSource; }
namespace ui {
class Button;
class RawImage;
class Text;
}  // namespace ui
}  // namespace platform

namespace vehicle {
class Trelk_CarControllerV3;
class Trelk_Camera;
}  // namespace vehicle

namespace car {

class CustomInputs;
class HudAnimation;
class NosHandler;
class CarDashBoard : public platform::Component, public RaceHud {
public:
    // One chase-camera view.
    struct CameraModes {
        float _distance = 6.0f;
        float _height = 2.0f;
        platform::Vec3 _cameraPostion{0, 0, 0};
        void fields(platform::FieldVisitor& v);
    };
    enum DEMO_DIALOGS { CONTROL_SELECT = 0 };

    static constexpr float kGaugeBlendSpeed = 3.0f;
    static constexpr double kControlSelectDelay = 2.0;  // s after the start signal

    // --- scene data ---
    platform::ui::Text* _MPH = nullptr;
    platform::ui::Text* _bestTime = nullptr;
    platform::ui::Text* _playerPosition = nullptr;
    platform::ui::Text* _playerLapCount = nullptr;
    platform::ui::Text* _playerPositionNotification = nullptr;
    platform::ui::Text* _playerCurrentTimer = nullptr;
    platform::ui::RawImage* _nosImage = nullptr;
    std::vector<platform::GameObject*> _tiltControls;
    std::vector<platform::GameObject*> _touchControls;
    bool _enableTime = true;
    std::string _lapCompleteClip;
    std::string _playerPositionChangeClip;
    platform::GameObject* _wrongWayObject = nullptr;
    std::vector<CameraModes> _cameraModes;
    int _defaultCameraMode = 0;
    platform::GameObject* _demoDialog = nullptr;
    std::vector<platform::GameObject*> _dialogs;
    std::vector<platform::GameObject*> _buttonsToClose;
    std::vector<platform::ui::Button*> _nosButtons;

    // --- run time ---
    vehicle::Trelk_CarControllerV3* _localController = nullptr;
    float _localTime = 0;
    bool _setTime = false;
    float _nosMaxValue = 0;
    HudAnimation* _animationComponent = nullptr;
    NosHandler* _localNosHandler = nullptr;
    float _generalSeconds = 0;
    vehicle::Trelk_Camera* _trelkCamera = nullptr;
    platform::Transform* _cameraTransform = nullptr;
    platform::audio::AudioSource* _localAudioSource = nullptr;
    HudAnimation* _playerPositionAnimationComponent = nullptr;
    bool _startGame = false;
    bool _isDemoMode = false;   // set by the demo race's tutorial
    RaceCentral* _gamemanager = nullptr;

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;
    void onDestroy() override;
    void update() override;

    // The start signal.
    void StartGame();
    // Time text of a lap, with the lap sound; the same without it (medal times).
    std::string getTimeRepresentation(float _localSeconds) override;
    std::string getTimeRepresentationClassic(float _localSeconds) override;
    // Camera button: the next view mode.
    void changeCameraMode();
    // The settings chose view mode `mode` (already stored): shown now, and the camera
    // button goes on from it.
    void showCameraMode(int mode);
    // The standings: the player gained a place.
    void playPlayerPositionAnimation(int _position) override;

    // RaceHud: the fields the race reads and writes.
    float generalSeconds() const override { return _generalSeconds; }
    platform::ui::Text* playerPositionText() const override { return _playerPosition; }
    platform::ui::Text* lapCountText() const override { return _playerLapCount; }
    platform::ui::Text* bestTimeText() const override { return _bestTime; }
    platform::GameObject* wrongWayObject() const override { return _wrongWayObject; }
    void setDemoMode(bool demo) override { _isDemoMode = demo; }

    // The brake control: the race's central object has no forwarder for it and the player's
    // car has no fixed name, so the HUD hands it to the player's driving inputs.
    void onBrakeDown();
    void OnBrakeUp();

    // Control modes ("ControlMode": 0 on-screen buttons, anything else tilt).
    void processControls();
    void swapControls();
    void activateTiltControls();
    void activateButtonControls();

    // The demo race's control-select panel: opens 2 s after the start signal.
    void enableControlSelectPanel() override;
    void activatePanel();
    void disableControlSelectPanel();

private:
    void takePlayerReferences();
    CustomInputs* playerInputs() const;
    void raceClock();
    void nosGauge();
    void applyCameraMode(int mode);
    void setDialogShown(bool shown);

    platform::Event<>* startEvent_ = nullptr;
    platform::Event<>::Id startSubscription_ = 0;
};

}  // namespace car
