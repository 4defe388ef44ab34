/*
 * Shows the player's name and progress, and stores a new name. The preferences hold the live
 * values and this component keeps only the totals, so every change is written to the preferences
 * first and `loadProfileVariables` then redraws all the texts from there. The totals come from the
 * scene, may be overridden by a content file in `load`, and are completed in `start`.
 */
#include "menu/player_profile.h"

#include "platform/content_file.h"
#include "menu/main_menu_manager.h"
#include "menu/scene_helpers.h"
#include "menu/sound_manager.h"
#include "garage/shop_manager.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace {
std::string outOf(int value, int total) { return std::to_string(value) + "/" + std::to_string(total); }
}  // namespace

void PlayerProfile::fields(platform::FieldVisitor& v) {
    v.field("content", _contentFile);
    v.ref("_playerName", _playerName);
    v.ref("_career", _career);
    v.ref("_stars", _stars);
    v.ref("_cars", _cars);
    v.ref("_achievement", _achievement);
    v.field("_tcareer", _tcareer);
    v.field("_tstars", _tstars);
    v.field("_tcars", _tcars);
    v.field("_tachievement", _tachievement);
    v.ref("_nameInputField", _nameInputField);
    v.ref("_newNameSaveField", _newNameSaveField);
    v.ref("_starCount", _starCount);
}

// Reads only the four totals, so the widget references wired by the scene stay as they are.
// Without a content file the scene's totals stand.
void PlayerProfile::load() {
    if (_contentFile.empty()) return;
    platform::readContentFile(engine(), _contentFile, [this](platform::FieldVisitor& v) {
        v.field("_tcareer", _tcareer);
        v.field("_tstars", _tstars);
        v.field("_tcars", _tcars);
        v.field("_tachievement", _tachievement);
    });
}

void PlayerProfile::start() {
    // `MainMenuManager` must have set its class-wide pointers before this runs: a null sound
    // manager is skipped later, and a null shop manager leaves an unset car total at 0.
    _localSoundManager = MainMenuManager::_localSoundManager;
    // Without a configured total the profile counts the garage's catalogue, so that a new
    // car cannot leave the total behind.
    if (_tcars <= 0 && MainMenuManager::_localShopManager) _tcars = int(MainMenuManager::_localShopManager->cars().size());
    // Comes after the car total is settled, as the text is built from it: 3 cars of a catalogue of
    // 12 read "3/12".
    loadProfileVariables();
}

void PlayerProfile::loadProfileVariables() {
    auto& prefs = engine().prefs();
    int stars = prefs.getInt("Total Stars", 0);
    menu::setText(_starCount, "X" + std::to_string(stars));
    menu::setText(_playerName, prefs.getString("Player Name", DEFAULT_NAME));
    menu::setText(_career, outOf(prefs.getInt("Player Career", 0), _tcareer));
    menu::setText(_stars, outOf(stars, _tstars));
    menu::setText(_cars, outOf(prefs.getInt("Car Count", 1), _tcars));
    menu::setText(_achievement, outOf(prefs.getInt("Player Achievements", 0), _tachievement));
}

bool PlayerProfile::playerNameStatus() const { return engine().prefs().getInt("Player Name Set", 0) != 0; }

// Returns false and stores nothing when the field is missing or empty. On success it also sets the
// mark that `playerNameStatus` reads.
bool PlayerProfile::savePlayerName() {
    if (!_newNameSaveField || _newNameSaveField->text().empty()) return false;
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::UnlockCars);
    auto& prefs = engine().prefs();
    prefs.setString("Player Name", _newNameSaveField->text());
    prefs.setInt("Player Name Set", 1);
    loadProfileVariables();
    return true;
}

// Changes the name but leaves the "Player Name Set" mark alone, unlike `savePlayerName`. The input
// is cleared last, after its text has been stored.
void PlayerProfile::OnChangeName() {
    if (!_nameInputField || _nameInputField->text().empty()) return;
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::Click);
    engine().prefs().setString("Player Name", _nameInputField->text());
    loadProfileVariables();
    _nameInputField->setText("");
}
