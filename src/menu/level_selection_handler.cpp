/*
 * Fills the level window from the level list and the stored stars, and turns the player's choice
 * into stored values for the race. Scene and content file are read into the same records: the
 * first gives the widgets, the second the values. Opening the window reads the star total,
 * refreshes the levels and selects level 0; selectLevel then decides whether the start button
 * shows. OnRacing stores the chosen level and loads the race after a short delay.
 */
#include "menu/level_selection_handler.h"

#include <algorithm>
#include <cmath>

#include "garage/shop_manager.h"
#include "platform/content_file.h"
#include "menu/main_menu_manager.h"
#include "menu/scene_helpers.h"
#include "menu/sound_manager.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {
// A level is open to any car only when its class and its index both hold these "none" values.
constexpr const char* kNoCarClass = "-1";
constexpr int kNoCarIndex = -1;
constexpr double kLoadingDelaySeconds = 2.0;

void backgroundField(platform::FieldVisitor& v, LevelSelectionHandler::RacingBackgrounds& value) {
    using B = LevelSelectionHandler::RacingBackgrounds;
    v.enumeration("_racingBackground", value, {{"Arena", B::Arena}, {"Island", B::Island}});
}
}  // namespace

void LevelSelectionHandler::LevelObj::fields(platform::FieldVisitor& v) {
    v.ref("_stars", _stars);
    v.ref("_lock", _lock);
    v.field("_unlockStarsCount", _unlockStarsCount);
    v.field("_description", _description);
    v.field("_inflictDemage", _inflictDemage);
    backgroundField(v, _racingBackground);
    v.ref("_levelImage", _levelImage);
    v.field("_requiredCarIndex", _requiredCarIndex);
    v.field("_requiredCarClass", _requiredCarClass);
    v.field("_anyCondition", _anyCondition);
}

void LevelSelectionHandler::RacingPanel::fields(platform::FieldVisitor& v) {
    v.ref("_panel", _panel);
    v.ref("_panelBackgroundImage", _panelBackgroundImage);
    v.ref("_innerPanelImage", _innerPanelImage);
    v.ref("_goal", _goal);
    v.ref("_racingButton", _racingButton);
    v.ref("_specialNote", _specialNote);
}

void LevelSelectionHandler::fields(platform::FieldVisitor& v) {
    v.field("content", _contentFile);
    v.field("_backgroundImages", _backgroundImages);
    v.field("_stars", _stars);
    v.records("_localRacingPanel", _localRacingPanel);
    v.records("_levels", _levels);
    v.ref("_levelSelection", _levelSelection);
    v.refs("_panelStars", _panelStars);
    v.field("_targetStars", _targetStars);
    v.field("_selectedButtonColor", _selectedButtonColor);
    v.field("_notSelectedColor", _notSelectedColor);
    v.ref("_racingButton", _racingButton);
    v.ref("_loadingScreen", _loadingScreen);
    v.field("_choosePrompt", _choosePrompt);
}

void LevelSelectionHandler::load() {
    // Counted before the file is read, because reading it can change the list's length.
    size_t wired = _levels.size();
    if (!_contentFile.empty()) {
        // Visits fields the scene has already filled, so values in the file replace the scene's
        // while the widget references remain.
        platform::readContentFile(engine(), _contentFile, [this](platform::FieldVisitor& v) {
            v.records("_levels", _levels);
            v.field("_targetStars", _targetStars);
            v.field("_backgroundImages", _backgroundImages);
            v.field("_stars", _stars);
        });
    }
    if (wired != _levels.size())
        platform::log::warning("Level selection: the scene has widgets for " + std::to_string(wired) +
                               " levels, the level list has " + std::to_string(_levels.size()) +
                               "; levels without widgets are not shown");
    if (_panelStars.size() != _targetStars.size())
        platform::log::warning("Level selection: " + std::to_string(_panelStars.size()) + " star texts for " +
                               std::to_string(_targetStars.size()) + " category targets");
}

// Copies the managers from the main menu's statics, so those must be set by now. Either may be
// null: without the sound manager clicks are silent, and without the shop manager levels that want
// a particular car are refused.
void LevelSelectionHandler::start() {
    _localSoundManager = MainMenuManager::_localSoundManager;
    _localShopManager = MainMenuManager::_localShopManager;
    _lastIndex = -1;
}

const std::string& LevelSelectionHandler::backgroundSprite(RacingBackgrounds background) const {
    // Static, so that a reference to it can be returned when the background has no image in the
    // list.
    static const std::string none;
    size_t i = size_t(background);
    return i < _backgroundImages.size() ? _backgroundImages[i] : none;
}

// The order matters. updateTabsVisuals reads the star total that updateLevels compares against,
// and updateLevels ends by selecting level 0, which writes that level's goal; the prompt must come
// after it to replace that text. The window is shown last, once its contents are ready.
void LevelSelectionHandler::openLevelSelection() {
    closeWindows();
    updateTabsVisuals();
    updateLevels();
    promptForALevel();
    menu::setShown(_levelSelection, true);
}

// Level 0 is chosen as the window opens (its start button shows as for any choice), but the
// details say so in a prompt instead of showing a goal the player did not pick.
void LevelSelectionHandler::promptForALevel() {
    if (_localRacingPanel.empty()) return;
    auto& details = _localRacingPanel.front();
    menu::setText(details._goal, _choosePrompt);
    menu::setText(details._specialNote, "");
}

void LevelSelectionHandler::openRacingPanel(int _index) {
    if (_index < 0 || size_t(_index) >= _localRacingPanel.size()) {
        platform::log::error("Level selection: no racing category " + std::to_string(_index));
        return;
    }
    menu::setShown(_localRacingPanel[size_t(_index)]._panel, true);
}

void LevelSelectionHandler::closeWindows() {
    for (auto& panel : _localRacingPanel) menu::setShown(panel._panel, false);
}

void LevelSelectionHandler::updateTabsVisuals() {
    _currentStarsCount = engine().prefs().getInt("Total Stars", 0);
    // The two lists may differ in length (load only warns), so just the pairs present in both are
    // written.
    size_t n = std::min(_panelStars.size(), _targetStars.size());
    for (size_t i = 0; i < n; ++i) {
        int target = _targetStars[i];
        // The count stops at the target: with 37 stars, a target of 30 shows "30/30" and a target
        // of 45 shows "37/45".
        menu::setText(_panelStars[i], std::to_string(std::min(_currentStarsCount, target)) + "/" + std::to_string(target));
    }
}

void LevelSelectionHandler::updateLevels() {
    auto& prefs = engine().prefs();
    for (size_t i = 0; i < _levels.size(); ++i) {
        auto& level = _levels[i];
        // The lock reflects stars alone; a level that wants another car shows no lock, but
        // selectLevel keeps its start button hidden.
        menu::setShown(level._lock, _currentStarsCount < level._unlockStarsCount);
        // Clamped because it picks a sprite: a stored 5 counts as 3. If the list has no sprite for
        // that count, the image is left as it is.
        int stars = std::clamp(prefs.getInt("Level Stars" + std::to_string(i), 0), 0, 3);
        if (size_t(stars) < _stars.size()) menu::setSprite(level._stars, _stars[size_t(stars)]);
        menu::setTint(level._levelImage, _notSelectedColor);
    }
    // A full selection, not just a highlight: it also plays the click and stores level 0's damage.
    // With an empty list it logs an error and changes nothing.
    selectLevel(0);
}

bool LevelSelectionHandler::carAllowed(const LevelObj& level) const {
    if (level._requiredCarClass == kNoCarClass && level._requiredCarIndex == kNoCarIndex) return true;
    if (!_localShopManager) return false;
    // Either match is enough: a level asking for class "B" and index 4 accepts a selected class
    // "B" as well as car 4.
    if (level._requiredCarClass == _localShopManager->_selectedCarClass) return true;
    return level._requiredCarIndex == _localShopManager->_realCarIndex;
}

void LevelSelectionHandler::selectLevel(int _index) {
    if (_index < 0 || size_t(_index) >= _levels.size()) {
        platform::log::error("Level selection: no level " + std::to_string(_index) + " (the list has " +
                             std::to_string(_levels.size()) + ")");
        return;
    }
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::Click);
    menu::setShown(_racingButton, false);
    // Only the previous choice needs its tint undone; -1 means nothing has been chosen since
    // start.
    if (_lastIndex != -1 && size_t(_lastIndex) < _levels.size())
        menu::setTint(_levels[size_t(_lastIndex)]._levelImage, _notSelectedColor);
    // A locked level can be selected too, so its details can be read; only the start button is
    // withheld.
    _currentSelectedLevel = _index;
    const LevelObj& level = _levels[size_t(_index)];

    bool unlocked = _currentStarsCount >= level._unlockStarsCount;
    menu::setShown(_racingButton, unlocked && carAllowed(level));

    engine().prefs().setInt("Inflict Demage#", getCarDemageOff("Car Demage VIP", level._inflictDemage));
    menu::setTint(level._levelImage, _selectedButtonColor);

    // The first panel holds the details for whichever level is chosen, whatever its category.
    if (!_localRacingPanel.empty()) {
        auto& details = _localRacingPanel.front();
        const std::string& background = backgroundSprite(level._racingBackground);
        menu::setSprite(details._panelBackgroundImage, background);
        menu::setSprite(details._innerPanelImage, background);
        menu::setText(details._goal, level._description);
        menu::setText(details._specialNote, level._anyCondition);
    }
    // Updated last, as the tint reset above needs the previous index.
    _lastIndex = _index;
}

// Takes the stored percentage off the damage and drops the fraction. With 25 stored and a damage
// of 30, 30 - 7.5 = 22.5 gives 22; with nothing stored the damage is unchanged, and 100 brings it
// to 0.
int LevelSelectionHandler::getCarDemageOff(const std::string& /*_key*/, int _demageAmmount) const {
    // In single precision, as every percentage of the game is worked out.
    float percent = float(engine().prefs().getInt("Car Demage VIP", 0));
    float damage = float(_demageAmmount);
    float reduced = damage + (percent / -100.0f) * damage;
    return int(std::trunc(reduced));
}

void LevelSelectionHandler::OnRacing() {
    // A second press while the race is loading would load it twice.
    if (isInvoking("activateLoading")) return;
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::Nos);
    menu::setShown(_loadingScreen, true);
    // Stored before the delay begins, so the level is in the preferences by the time the race
    // scene loads.
    engine().prefs().setInt("Level", _currentSelectedLevel);
    invoke("activateLoading", kLoadingDelaySeconds);
}

// Reached by name through invoke in OnRacing, so renaming it means changing the strings there as
// well.
void LevelSelectionHandler::activateLoading() { engine().scenes().loadSceneAsync(RACE_SCENE); }
