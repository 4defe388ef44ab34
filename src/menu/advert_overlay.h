#pragma once
// The advert on screen, for the local advert service: a full-screen panel over every
// scene while an advert plays, with its countdown and, when it may be closed, a close
// button. Closing a rewarded advert before its end skips it (no reward). It sits under the
// "Ads Manager" object, so it is kept across scene loads with the advert manager. With a
// real advert network the network draws its own adverts and this stays hidden.
#include <string>

#include "platform/component.h"

namespace platform {
class GameObject;
namespace ui {
class Text;
}
}  // namespace platform

class AdvertOverlay : public platform::Component {
public:
    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // The close button.
    void OnCloseAdvert();

private:
    void refresh();

    platform::GameObject* _panel = nullptr;
    platform::ui::Text* _titleText = nullptr;
    platform::ui::Text* _countdownText = nullptr;
    platform::ui::Text* _hintText = nullptr;
    platform::GameObject* _closeButton = nullptr;
    int _shownSeconds = -1;
};
