#pragma once
// The intro between the tap and the start: three camera shots, each with a countdown
// object, a final object, then the hand-over to the race. The shots are the objects tagged
// "CamPos"; the camera rig is this object's parent.
//
// Each countdown object gives way to the next; the final one goes with the intro camera.
//
// Timeline from the tap: shots at 2.0, 7.4 and 12.8 s, their objects at 3.2, 8.6 and
// 14.0 s, the final object at 17.0 s, the controls at 18.3 s, the intro camera gone at 19.0 s.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class Camera;
namespace ui {
class Image;
}
}  // namespace platform

class Gamemanager;

class IntroCameraAnimation : public platform::Component {
public:
    platform::ui::Image* _localSprite = nullptr;  // full-screen overlay faded between shots
    int _mainCameraTargetMask = -1;
    int _localCamera = 0;
    float _spriteFadeOutTime = 1.5f;
    float _spriteFadeInTime = 1.5f;
    float _motionSpeed = 1.0f;
    std::vector<platform::GameObject*> _targetObjects;  // 0..2 one per shot, 3 at the end
    platform::Color _fadeInColor{0, 0, 0, 1};
    platform::Color _fadeOutColor{0, 0, 0, 0};
    platform::Camera* _localCam = nullptr;
    std::string _whooshSound;

    void fields(platform::FieldVisitor& v) override;
    void update() override;
    void onDestroy() override;

    void CustomAwake();
    void moveToPosition();
    void activateObject();
    void setSprite();
    void depthSettings();
    void enableGo();

    int initialIndex() const { return _initialIndex; }
    bool spriteStatus() const { return _spriteStatus; }

private:
    void showTarget(int index, bool shown);
    bool _spriteStatus = false;
    std::vector<platform::GameObject*> _camPos;
    platform::Camera* _raceCamera = nullptr;
    int _initialIndex = -1;
    platform::Transform* _parent = nullptr;
    Gamemanager* _gameManager = nullptr;
    bool _enable = false;
};
