/*
 * Polls the local advert service on every update and derives the whole panel from what is playing,
 * so nothing has to tell this component that an advert began or ended. The texts are rewritten
 * only when the whole second shown changes.
 */
#include "menu/advert_overlay.h"

#include <cmath>

#include "menu/scene_helpers.h"
#include "platform/ads/local_ads.h"
#include "platform/engine.h"
#include "platform/fields.h"

namespace {
platform::ads::LocalAdService* localAdverts(platform::Engine& engine) {
    // Null when the backend in use is another kind of service, so callers check before using it.
    return dynamic_cast<platform::ads::LocalAdService*>(&engine.service<platform::ads::Advertising>().backend());
}
}  // namespace

void AdvertOverlay::fields(platform::FieldVisitor& v) {
    v.ref("_panel", _panel);
    v.ref("_titleText", _titleText);
    v.ref("_countdownText", _countdownText);
    v.ref("_hintText", _hintText);
    v.ref("_closeButton", _closeButton);
}

void AdvertOverlay::start() { refresh(); }
void AdvertOverlay::update() { refresh(); }

void AdvertOverlay::refresh() {
    auto* local = localAdverts(engine());
    const auto* playing = local && local->playing() ? &*local->playing() : nullptr;
    if (!playing) {
        if (menu::isShown(_panel)) menu::setShown(_panel, false);
        // Forgets the last second, so the next advert writes its texts even if it starts on the
        // same number.
        _shownSeconds = -1;
        return;
    }
    if (!menu::isShown(_panel)) menu::setShown(_panel, true);
    // Set ahead of the early return below, as closing may become possible partway through a
    // second.
    menu::setShown(_closeButton, playing->canClose());
    // Rounded up: 4.2 s left shows as 5.
    int seconds = int(std::ceil(playing->remaining()));
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    if (playing->rewarded) {
        menu::setText(_titleText, "Rewarded video");
        menu::setText(_countdownText, "Reward in " + std::to_string(seconds) + " s");
        menu::setText(_hintText, "Watch to the end for your reward. Closing now skips it.");
    } else {
        menu::setText(_titleText, "Advert");
        menu::setText(_countdownText, "Ends in " + std::to_string(seconds) + " s");
        menu::setText(_hintText, "");
    }
}

void AdvertOverlay::OnCloseAdvert() {
    if (auto* local = localAdverts(engine())) local->close();
    refresh();
}
