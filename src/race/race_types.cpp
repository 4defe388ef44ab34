/*
 * Enters the race scene's component classes in a registry, each under a text name, and gives some
 * of them ops, which pair a text with a member function. The table is the one place here where
 * those texts meet the C++ types, and it holds no state of its own. Classes without ops are
 * entered by name alone.
 */
#include "race/race_types.h"

#include "race/demo_gameplay.h"
#include "race/game_mode_manger.h"
#include "race/gamemanager.h"
#include "race/intro_camera_animation.h"
#include "race/local_way_point_manager.h"
#include "race/race_presentation.h"
#include "race/track_points.h"

namespace race {

void registerRaceTypes(platform::ComponentTypes& types) {
    // The template argument and the text are separate. Renaming the class or a method in C++
    // leaves the text as it was, and a misspelt text still compiles, so whatever looks an entry up
    // by name depends on these exact spellings, odd ones included.
    types.add<Gamemanager>("Gamemanager")
        .op("tapStartCanvas", &Gamemanager::tapStartCanvas)
        .op("playerRespawner", &Gamemanager::playerRespawner)
        .op("OnNos", &Gamemanager::OnNos)
        .op("handBrakeDown", &Gamemanager::handBrakeDown)
        .op("handBrakeUp", &Gamemanager::handBrakeUp)
        .op("OnSteerDownLeft", &Gamemanager::OnSteerDownLeft)
        .op("OnSteerDownRight", &Gamemanager::OnSteerDownRight)
        .op("OnSteerUpLeft", &Gamemanager::OnSteerUpLeft)
        .op("OnSteerUpRight", &Gamemanager::OnSteerUpRight)
        .op("OnNext", &Gamemanager::OnNext)
        .op("OnRestart", &Gamemanager::OnRestart)
        .op("OnLeaveRace", &Gamemanager::OnLeaveRace)
        .op("OnPause", &Gamemanager::OnPause)
        .op("OnResume", &Gamemanager::OnResume)
        .op("OnMusicValueChanged", &Gamemanager::OnMusicValueChanged)
        .op("OnSoundValueChanged", &Gamemanager::OnSoundValueChanged)
        .op("OnHighQualityToggleChanged", &Gamemanager::OnHighQualityToggleChanged)
        .op("OnLowQualityToggleChanged", &Gamemanager::OnLowQualityToggleChanged)
        .op("OnBlurToggle", &Gamemanager::OnBlurToggle)
        .op("gameActivate", &Gamemanager::gameActivate)
        .op("AddsCall", &Gamemanager::AddsCall)
        .op("finishDemo", &Gamemanager::finishDemo);
    types.add<GameModeManger>("GameModeManger")
        .op("Elimination", &GameModeManger::Elimination)
        .op("EliminationProcessing", &GameModeManger::EliminationProcessing)
        .op("disableEliminationTag", &GameModeManger::disableEliminationTag);
    // No ops are needed for the per-frame work: start, update and onDestroy are overrides of
    // platform::Component and are reached through the base class.
    types.add<TrackPoints>("TrackPoints");
    types.add<LocalWayPointManager>("LocalWayPointManager").op("angleCheck", &LocalWayPointManager::angleCheck);
    types.add<IntroCameraAnimation>("IntroCameraAnimation")
        .op("moveToPosition", &IntroCameraAnimation::moveToPosition)
        .op("activateObject", &IntroCameraAnimation::activateObject)
        .op("setSprite", &IntroCameraAnimation::setSprite)
        .op("depthSettings", &IntroCameraAnimation::depthSettings)
        .op("enableGo", &IntroCameraAnimation::enableGo);
    // Demogameplay and DemoNotifier are entered by name alone; of the demo classes, DemoLoad is
    // the one with an op.
    types.add<Demogameplay>("Demogameplay");
    types.add<DemoNotifier>("DemoNotifier");
    types.add<DemoLoad>("DemoLoad").op("LoadDemoScene", &DemoLoad::LoadDemoScene);
    types.add<DistanceCanvas>("DistanceCanvas");
    types.add<FenceAnimator>("FenceAnimator");
    types.add<CustomTimeScale>("CustomTimeScale");
    types.add<PauseAnimator>("PauseAnimator");
}

}  // namespace race
