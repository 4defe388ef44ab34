/*
 * Runs a car's boost: the request, its effects, the tank and the pick-ups that fill it. For the
 * player's car, update turns a press into a wanted level, _nosLevel, and boostState applies it to
 * the controller, exhausts and camera, recording it in _currentNosLevel. nosStep then burns the
 * controller's NoS at the rate boostState set, and when the tank is empty boostState drops back to
 * level 0. The controller holds the live tank, so load has to copy the starting values there
 * before any of this runs.
 */
#include "car/nos_handler.h"

#include <algorithm>

#include "car/custom_inputs.h"
#include "car/nospickups.h"
#include "car/race_links.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/display_options.h"
#include "platform/render/effects/glow.h"
#include "platform/render/effects/particle_emitter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui/graphic.h"
#include "record/session_variables.h"
#include "vehicle/trelk_camera.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_exhaust.h"
#include "vehicle/trelk_settings.h"

namespace car {

namespace {

platform::Color blend(const platform::Color& from, const platform::Color& to, float fraction) {
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
            from.a + (to.a - from.a) * f};
}

// Lets the data lists be shorter than the number of levels; a missing entry gives the fallback.
float entry(const std::vector<float>& values, size_t index, float fallback) {
    return index < values.size() ? values[index] : fallback;
}

}  // namespace

void NosHandler::fields(platform::FieldVisitor& v) {
    v.field("_maxNosAmmount", _maxNosAmmount);
    v.field("_currentNosAmmount", _currentNosAmmount);
    v.field("_nosRegenrateTime", _nosRegenrateTime);
    v.field("_normalColor", _normalColor);
    v.field("_nosFirstLevelColor", _nosFirstLevelColor);
    v.field("_nosSecondLevelColor", _nosSecondLevelColor);
    v.field("_colorTransitionTime", _colorTransitionTime);
    v.field("_smoothingFOV", _smoothingFOV);
    v.ref("_localParticleSystem", _localParticleSystem);
    v.ref("_localUpwardsWindSystem", _localUpwardsWindSystem);
    v.ref("_mainWindSystem", _mainWindSystem);
    v.field("_particlesAlphaSmoothIn", _particlesAlphaSmoothIn);
    v.field("_particlesAlphaSmoothOut", _particlesAlphaSmoothOut);
    v.refs("_trelkExaust", _trelkExaust);
    v.field("_targetFOV", _targetFOV);
    v.field("_cameraShake", _cameraShake);
    v.field("_nosConsumption", _nosConsumption);
    v.field("_blueNOSPickupSound", _blueNOSPickupSound);
    v.field("_goldNOSPickupSound", _goldNOSPickupSound);
    v.field("_blueNOSEffect", _blueNOSEffect);
    v.field("_yellowNOSEffect", _yellowNOSEffect);
    v.ref("_carBodyMeshRenderer", _carBodyMeshRenderer);
    v.ref("_mapSprite", _mapSprite);
}

void NosHandler::load() {
    _globalGamemanager = findRaceCentral(scene());
    _nosManager = _globalGamemanager ? _globalGamemanager->nosManager() : nullptr;
    _isPlayer = gameObject().compareTag("Player");
    _localControllerReference = gameObject().getComponent<vehicle::Trelk_CarControllerV3>();
    makeSounds();
    // These references stay null on other cars, so code they share with the player's car has to
    // test them.
    if (_isPlayer) {
        if (auto* overlay = scene().findWithTag("NoSImage")) _nosImage = overlay->getComponent<platform::ui::Graphic>();
        if (auto* rig = scene().findWithTag("Trelk Camera")) _trelkCamera = rig->getComponent<vehicle::Trelk_Camera>();
        _localCustomInputs = gameObject().getComponent<CustomInputs>();
        if (_trelkCamera) _trelkCamera->_smoothingFOV = _smoothingFOV;
        if (_localParticleSystem) _localParticleSystem->setActive(true);
    }
    // From here on the controller's NoS is the tank that is burnt and filled; _currentNosAmmount
    // is just its starting value.
    if (auto* c = _localControllerReference) {
        c->MaxNoSAmmount = _maxNosAmmount;
        c->NoS = _currentNosAmmount;
        c->NoSRegenerateTime = _nosRegenrateTime;
    }
    // Each burst is made once, under the car and switched off, and pickUp reuses it. An empty path
    // means no burst.
    auto makeBurst = [this](const std::string& path) -> platform::GameObject* {
        if (path.empty()) return nullptr;
        auto* burst = engine().instantiate(path, platform::Vec3(0), platform::Quat(1, 0, 0, 0), &transform());
        if (burst) burst->setActive(false);
        return burst;
    };
    _blueNOS = makeBurst(_blueNOSEffect);
    _yellowNOS = makeBurst(_yellowNOSEffect);

    // Called once directly, so the wind setting is right before the first quality event arrives.
    QualityHandler();
    if (_globalGamemanager) {
        // Kept so that onDestroy can take the callback off the same event.
        qualityEvent_ = &_globalGamemanager->graphicsQualityEvent();
        qualitySubscription_ = qualityEvent_->add([this] { QualityHandler(); });
    }

    auto& prefs = engine().prefs();
    if (_isPlayer) {
        mapMarkerColor = {0, 1, 0, 0.6f};
        const float d = SessionVariables::getIncrementedAttribute(prefs, SessionVariables::CAR_NOS_INCREMENT,
                                                                  SessionVariables::getSelecteCar(prefs));
        // The selected car's upgrade lowers every level's rate: with an increment of 3, a rate of
        // 20 becomes 17 and the tank lasts longer. It has to happen before boostState copies a
        // rate to the controller.
        for (auto& rate : _nosConsumption) rate -= d;
        paint();
    } else {
        mapMarkerColor = {1, 0, 0, 0.3f};
    }
    // The marker may be drawn by either component, so whichever is present gets the colour.
    if (_mapSprite) {
        if (auto* marker = _mapSprite->getComponent<platform::fx::MapMarker>()) marker->color = mapMarkerColor;
        if (auto* marker = _mapSprite->getComponent<platform::MeshRenderer>()) marker->material().color = mapMarkerColor;
    }
}

void NosHandler::onDestroy() {
    // The callback holds this object's pointer, so it must not stay on the event after the object
    // is gone.
    if (qualityEvent_) qualityEvent_->remove(qualitySubscription_);
    qualityEvent_ = nullptr;
}

// The pick-up source and the boost's loop and blow-off, below the car's "All Audio Sources",
// in the race's Cars group.
void NosHandler::makeSounds() {
    auto* c = _localControllerReference;
    // Without a place for the sounds none are made, and the source pointers stay null; their users
    // test for that.
    if (!c || !c->allAudioSources) return;
    platform::audio::MixerGroup* cars = _globalGamemanager ? _globalGamemanager->mixerGroup(AudioGroups::Cars) : nullptr;
    auto make = [&](const char* name) {
        auto& object = scene().createObject(name, &c->allAudioSources->transform());
        auto& source = object.addComponent<platform::audio::AudioSource>();
        source.setOutput(cars);
        return &source;
    };
    if (_isPlayer) _localAudioSource = make("Nos Pick Ups Sound");
    // The loop and blow-off are made for any car that can boost, while the pick-up sound above is
    // the player's alone.
    if (c->useNOS) {
        nosLoopSource = make("NOS Sound");
        nosLoopSource->setLoop(true);
        const auto& settings = vehicle::Trelk_Settings::Instance(engine());
        if (!settings.NOSClip.empty()) nosLoopSource->setClip(settings.NOSClip);
        blowSource = make("Blow Sound");
    }
}

// Wind effects need the stored quality to be 1; with nothing stored they are off.
void NosHandler::QualityHandler() { _enableWindEffects = engine().prefs().getInt("Graphics Quality", 0) == 1; }

void NosHandler::paint() {
    if (!_carBodyMeshRenderer) return;
    // The car's damage shows as worn, dirty paint.
    const int damage = engine().prefs().getInt(SessionVariables::CAR_DEMAGE + std::to_string(SessionVariables::getSelecteCar(engine().prefs())), 0);
    // Damage of 35 gives wear 0.35, and anything over 100 counts as fully worn.
    _carBodyMeshRenderer->material().wear = std::clamp(float(damage) / 100.0f, 0.0f, 1.0f);
    const platform::Color c = SessionVariables::getCarColor(engine().prefs());
    // Magenta leaves the material's colour as it is. The wear above is set either way.
    if (c == platform::Color::magenta()) return;
    _carBodyMeshRenderer->material().color = c;
}

Nospickups* NosHandler::nosManager() {
    // The manager is published after the cars are made, so it is taken again when needed.
    if (!_nosManager && _globalGamemanager) _nosManager = _globalGamemanager->nosManager();
    return _nosManager;
}

void NosHandler::update() {
    if (!_isPlayer) return;
    const float dt = float(engine().time().deltaTime);
    // The press is taken before boostState, so a new level takes effect in the same frame. The
    // overlay and particles in between still see the level applied in the frame before.
    takeNosPress();
    overlay(dt);
    speedParticles(dt);
    boostState();
}

void NosHandler::takeNosPress() {
    // At level 2 there is nothing higher to ask for, so the press is not taken here.
    if (!_localCustomInputs || !_localCustomInputs->_nosUsed || _nosLevel >= 2) return;
    _localCustomInputs->_nosUsed = false;
    _nosUsed = true;
    // The first press asks for level 1 and a second one during the boost for level 2.
    _nosLevel += 1;
}

void NosHandler::overlay(float dt) {
    if (!_nosImage || !_localControllerReference) return;
    // The tint needs full throttle as well as a level, so easing off fades the overlay back to the
    // normal colour while the level stays.
    const bool fullThrottle = _localControllerReference->effectiveThrottle() >= 1.0f;
    platform::Color target = _normalColor;
    if (_currentNosLevel == 1 && fullThrottle) target = _nosFirstLevelColor;
    else if (_currentNosLevel == 2 && fullThrottle) target = _nosSecondLevelColor;
    // Each frame covers a share of what is left: with dt 0.02 and a transition value of 5 that is
    // a tenth, so the colour slows as it nears the target.
    _nosImage->setColor(blend(_nosImage->color(), target, dt * _colorTransitionTime));
}

void NosHandler::speedParticles(float dt) {
    if (!_localControllerReference) return;
    auto setWind = [this](bool on) {
        // The upwards wind's state stands for both systems, so they are switched together and on a
        // change alone. Without it the main wind is not touched either.
        if (!_localUpwardsWindSystem || _localUpwardsWindSystem->activeSelf() == on) return;
        _localUpwardsWindSystem->setActive(on);
        if (_mainWindSystem) _mainWindSystem->setActive(on);
    };
    float targetAlpha = 0, speedFactor = _particlesAlphaSmoothOut;
    if (_localControllerReference->speed >= kParticleSpeed) {
        // Wind needs the speed, a requested boost level and the quality setting; the particles'
        // alpha below does not depend on the boost.
        setWind(_nosLevel > 0 && _enableWindEffects);
        targetAlpha = 1;
        speedFactor = _particlesAlphaSmoothIn;
    } else {
        setWind(false);
    }
    if (_enableWindEffects) {
        platform::Color c = speedParticlesColor;
        // The target repeats the present red, green and blue, so just the alpha moves.
        speedParticlesColor = blend(c, {c.r, c.g, c.b, targetAlpha}, dt * speedFactor);
    }
    // The speed particles are drawn in their start colour; headless nothing draws them.
    if (_localParticleSystem && engine().presenting())
        if (auto* particles = _localParticleSystem->getComponent<platform::fx::ParticleEmitter>()) particles->tint = speedParticlesColor;
}

void NosHandler::setCameraShake(float shake) {
    // The player may have turned the camera's shake off. That is a store read, and this runs
    // every frame, so the store is asked only when there is a shake to turn off.
    if (shake != 0 && !platform::DisplayOptions::cameraShake(engine().prefs())) shake = 0;
    if (_trelkCamera) _trelkCamera->maxShakeAmount = shake;
}

void NosHandler::boostState() {
    auto* c = _localControllerReference;
    if (!c) return;
    // Covers both no boost requested and a tank run dry. Clearing _nosLevel here makes the next
    // press start again from level 1.
    if (!_nosUsed || c->NoS <= kEmpty) {
        _currentNosLevel = 0;
        _nosUsed = false;
        _nosLevel = 0;
        // 1 is the value without boost; nosStep burns nothing until it is above 1.5.
        c->boostInput = 1;
        // _cameraShake starts with the value for no boost, so levels 1 and 2 use entries 1 and 2.
        // _nosConsumption and _targetFOV have no such first entry and use 0 and 1.
        setCameraShake(entry(_cameraShake, 0, 0));
        return;
    }
    // The level's effects are applied once, on the change. Comparing with _currentNosLevel keeps
    // the flame sound from being rewound in every frame.
    if (_nosLevel == 2 && _currentNosLevel != 2) {
        for (auto* exhaust : _trelkExaust) {
            if (!exhaust) continue;
            exhaust->boostFlameColor = _nosSecondLevelColor;
            if (exhaust->flameSource) exhaust->flameSource->setTime(0);
        }
        // With no entry for this level the controller keeps the rate it has.
        c->NoSConsumption = entry(_nosConsumption, 1, c->NoSConsumption);
        c->boostInput = kLevel2Boost;
        if (_trelkCamera) _trelkCamera->_targetFOV = entry(_targetFOV, 1, _trelkCamera->_targetFOV);
        setCameraShake(entry(_cameraShake, 2, 0));
        _currentNosLevel = 2;
    } else if (_nosLevel == 1 && _currentNosLevel != 1) {
        // Level 1 changes the flame's colour but, unlike level 2, leaves the flame sound running
        // where it is.
        for (auto* exhaust : _trelkExaust)
            if (exhaust) exhaust->boostFlameColor = _nosFirstLevelColor;
        c->boostInput = kLevel1Boost;
        if (_trelkCamera) _trelkCamera->_targetFOV = entry(_targetFOV, 0, _trelkCamera->_targetFOV);
        setCameraShake(entry(_cameraShake, 1, 0));
        c->NoSConsumption = entry(_nosConsumption, 0, c->NoSConsumption);
        _currentNosLevel = 1;
    }
}

// Works in fixed physics time, so the tank burns at the same rate whatever the frame rate.
void NosHandler::nosStep(vehicle::Trelk_CarControllerV3& c) {
    const float step = float(engine().time().fixedDeltaTime);
    if (c.boostInput > 1.5f && c.effectiveThrottle() >= 0.8f && c.NoS > kEmpty) {
        // A rate of 25 with a step of 0.02 takes 0.5 from the tank.
        c.NoS -= c.NoSConsumption * step;
        // Each burning step restarts the wait, so the refill delay counts from the end of the
        // boost.
        c.NoSRegenerateTime = 0;
        if (nosLoopSource && !nosLoopSource->isPlaying()) nosLoopSource->play();
        return;
    }
    // The refill is not held at the maximum: one step's gain may pass it.
    if (c.NoS < c.MaxNoSAmmount && c.NoSRegenerateTime > kRefillDelay && c.driftingNow)
        c.NoS += c.NoSConsumption / kRefillDivisor * step;
    // The wait runs on whether or not the car drifts, so a drift begun after the delay refills at
    // once.
    c.NoSRegenerateTime += step;
    // The loop still playing marks the first step after a boost; stopping it makes the blow-off
    // sound once and not in every idle step.
    if (nosLoopSource && nosLoopSource->isPlaying()) {
        nosLoopSource->stop();
        const auto& clips = vehicle::Trelk_Settings::Instance(engine()).blowoutClip;
        if (blowSource && !clips.empty()) blowSource->playOneShot(clips[size_t(engine().random().range(0, int(clips.size())))]);
    }
}

void NosHandler::playBlueNoSSound(platform::GameObject& pickup) { pickUp(pickup, kBlueGain, _blueNOSPickupSound, _blueNOS); }
void NosHandler::playGoldNoSSound(platform::GameObject& pickup) { pickUp(pickup, kGoldGain, _goldNOSPickupSound, _yellowNOS); }

void NosHandler::pickUp(platform::GameObject& pickup, float gain, const std::string& clip, platform::GameObject* burst) {
    // With a maximum of 100, a tank at 90 that gains 25 ends at 100. The clamp also brings back a
    // tank that the drift refill took slightly past the maximum.
    if (auto* c = _localControllerReference) c->NoS = std::clamp(c->NoS + gain, 0.0f, _maxNosAmmount);
    pickup.setActive(false);
    // Other cars collect and fill up too, but silently.
    if (_isPlayer && _localAudioSource && !clip.empty()) _localAudioSource->playOneShot(clip);
    if (burst) {
        // The single burst is moved to where the pick-up stood, so a second pick-up soon after
        // takes it over from the first.
        burst->transform().setPosition(pickup.transform().position());
        burst->transform().setRotation(pickup.transform().rotation());
        // Switching the burst on again replays it.
        burst->setActive(false);
        burst->setActive(true);
    }
    // The manager is told last, when the pick-up is already switched off, so whatever it does with
    // the pick-up is not undone here.
    if (auto* manager = nosManager()) manager->taken(pickup);
}

}  // namespace car
