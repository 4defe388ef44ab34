/*
 * Builds a game that is ready to boot. createGame settles the data directory first, because the
 * log file, the player's store and the navmesh cache are all placed from it, then hands the store,
 * clock and seed to a new engine and registers the component types on that engine.
 * registerGameTypes also connects the race's repair dialog to the menu's adverts through a static
 * hook.
 */
#include "app/game.h"

#include "app/display_settings.h"

#include "car/car_types.h"
#include "platform/log.h"
#include "platform/navigation/navigation_service.h"
#include "platform/platform_types.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/sqlite_prefs.h"
#include "damage/damage_types.h"
#include "damage/gameplay_demage_handler.h"
#include "garage/garage_types.h"
#include "menu/ads_manager.h"
#include "menu/menu_types.h"
#include "race/race_types.h"
#include "record/record_types.h"
#include "track/track_types.h"
#include "vehicle/vehicle_types.h"

namespace app {

void registerGameTypes(platform::ComponentTypes& types) {
    platform::registerPlatformTypes(types);
    record::registerRecordTypes(types);
    vehicle::registerVehicleTypes(types);
    track::registerTrackTypes(types);
    car::registerCarTypes(types);
    garage::registerGarageTypes(types);
    damage::registerDamageTypes(types);
    menu::registerMenuTypes(types);
    race::registerRaceTypes(types);
    types.add<DisplaySettings>("DisplaySettings")
        .op("OnCameraShakeToggleChanged", &DisplaySettings::OnCameraShakeToggleChanged)
        .op("OnFullscreenToggleChanged", &DisplaySettings::OnFullscreenToggleChanged)
        .op("OnResolutionScaleChanged", &DisplaySettings::OnResolutionScaleChanged)
        .op("OnMasterVolumeChanged", &DisplaySettings::OnMasterVolumeChanged)
        .op("OnTextSizeNext", &DisplaySettings::OnTextSizeNext)
        .op("OnCameraModeNext", &DisplaySettings::OnCameraModeNext)
        .op("OnControlModeNext", &DisplaySettings::OnControlModeNext);
    // The race's repair dialog offers the rewarded video of the menu's advert manager.
    GameplayDemageHandler::showRewardedVideo = [](platform::Engine& engine, int gold, int diamonds) {
        // The manager is looked up on each call from the engine passed in, so the static hook
        // keeps no pointer to an engine that is gone. Without a manager the call does nothing.
        if (auto* ads = AdsManager::Instance(engine)) ads->ShowRewardedVideo(gold, diamonds);
    };
}

Game createGame(GameOptions options) {
    Game game;
    game.dataDir = platform::resolveDataDir(options.dataDir);
    // Attached before the store is opened, so that anything logged while opening it can reach the
    // file.
    platform::log::attachFile(game.dataDir + "/gridline.log");
    platform::EngineConfig config;
    config.assetsDir = options.assetsDir;
    config.prefs = platform::SqlitePrefs::open(platform::prefsPath(game.dataDir));
    config.clock = std::move(options.clock);
    config.seed = options.seed;
    // The config gives up its store and clock here and must not be used afterwards.
    game.engine = std::make_unique<platform::Engine>(std::move(config));
    registerGameTypes(game.engine->types());
    game.engine->service<platform::NavigationService>().setCacheDirectory(game.dataDir + "/navmesh");
    return game;
}

}  // namespace app
