/*
 * Tracks achievements and daily tasks in the preferences and pays their rewards through the shop
 * manager. Each one has a stored state that moves from 0 (not reached) to 1 (waiting for
 * collection) to 2 (collected). The panel updates compare counters with targets, make the step to
 * 1 and redraw the texts; the collect operations pay only in state 1 and make the step to 2. A
 * repeating check replaces the daily set when its time stamp is a day old, which puts the three
 * tasks back to 0. Loading fills in the texts and reward lists before the start step fetches the
 * shared managers.
 */
#include "menu/achievements_manager.h"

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
#include "record/clock_stamp.h"
#include "record/date_handler.h"

namespace {
constexpr double kTaskCheckSeconds = 60;
// Holds the time stamp of the current task set; a missing key means that no set has been made.
constexpr const char* kTaskSetKey = "Daily Task";
// What a collected daily task pays, whatever its panel shows.
constexpr int kDailyGold = 500;
constexpr int kFirstTaskDiamonds = 2, kOtherTaskDiamonds = 1;
// The first task always asks for two; the others for one to five.
constexpr int kFirstTaskTarget = 2, kTargetMin = 1, kTargetMax = 5;
constexpr platform::Color kDimTab{1, 1, 1, 0.3f};

// Builds the preference keys of a task. For task 1, "DT#1" is its state, "DT#1Count" its progress
// and "DT#1TCount" its target. Changing the format would orphan the values already stored.
std::string task(int i, const char* suffix = "") { return "DT#" + std::to_string(i) + suffix; }
std::string progress(int value, int total) { return std::to_string(value) + "/" + std::to_string(total); }

void tintTab(platform::GameObject* tab, platform::Color color) {
    if (!tab) return;
    if (auto* image = tab->getComponent<platform::ui::Image>()) image->setColor(color);
}
}  // namespace

void AchievementsManager::AchievementConditions::fields(platform::FieldVisitor& v) {
    v.field("key", key);
    v.field("count", count);
    v.field("title", title);
}

void AchievementsManager::AchievementPanel::fields(platform::FieldVisitor& v) {
    v.ref("_countText", _countText);
    v.ref("_currentAchievementStatus", _currentAchievementStatus);
    v.ref("_reward", _reward);
    v.ref("_title", _title);
}

void AchievementsManager::fields(platform::FieldVisitor& v) {
    v.field("content", _contentFile);
    v.ref("_notificationObject", _notificationObject);
    v.refs("_achievementTabs", _achievementTabs);
    v.refs("_achievementWindows", _achievementWindows);
    v.field("_achievementsRewards", _achievementsRewards);
    v.field("_dailyRewards", _dailyRewards);
    v.records("_achievements", _achievements);
    v.records("_achievementsCondition", _achievementsCondition);
    v.records("_dailyTasks", _dailyTasks);
    v.field("_dailyTaskTitles", _dailyTaskTitles);
}

// The content file is read after the scene's own fields and into the same members, so its lists
// can replace those set in the scene. Titles are written last, once the final lists are known.
void AchievementsManager::load() {
    if (!_contentFile.empty())
        platform::readContentFile(engine(), _contentFile, [this](platform::FieldVisitor& v) {
            v.field("_achievementsRewards", _achievementsRewards);
            v.field("_dailyRewards", _dailyRewards);
            v.records("_achievementsCondition", _achievementsCondition);
            v.field("_dailyTaskTitles", _dailyTaskTitles);
        });
    if (_achievementsCondition.size() != _achievements.size() || _achievementsRewards.size() != _achievementsCondition.size())
        platform::log::warning("Achievements: " + std::to_string(_achievementsCondition.size()) + " conditions, " +
                               std::to_string(_achievementsRewards.size()) + " rewards and " +
                               std::to_string(_achievements.size()) + " panels; the list is cut to the shortest");
    // Bounded by both lists, since conditions may come from the file while panels come from the
    // scene.
    for (size_t i = 0; i < _achievementsCondition.size() && i < _achievements.size(); ++i)
        menu::setText(_achievements[i]._title, _achievementsCondition[i].title);
    for (size_t i = 0; i < _dailyTaskTitles.size() && i < _dailyTasks.size(); ++i)
        menu::setText(_dailyTasks[i]._title, _dailyTaskTitles[i]);
}

void AchievementsManager::start() {
    // The managers are copied from the main menu's class-wide pointers, so those must be set
    // before this runs. The collect operations test the sound and shop pointers for null before
    // using them.
    _localSoundManager = MainMenuManager::_localSoundManager;
    _localShopManager = MainMenuManager::_localShopManager;
    _localDateHandler = MainMenuManager::_localDateHandler;
    // The check repeats every 60 seconds, so a set that runs out while the menu stays open is
    // replaced without reopening it.
    invokeRepeating("checkTask", 0, kTaskCheckSeconds);
}

// Returns the amount raised by the percentage stored under the key, cut to a whole number: 500 at
// 20 % gives 600. Small amounts can lose the raise altogether, as 1 at 50 % is 1.5 and stays 1. A
// missing key means 0 % and leaves the amount as it is.
int AchievementsManager::getVIPIncrement(const std::string& _localKey, int _currentAmmount) const {
    // In single precision, as every percentage of the game is worked out.
    float percent = float(engine().prefs().getInt(_localKey, 0));
    float amount = float(_currentAmmount);
    return int(std::trunc((percent / 100.0f) * amount + amount));
}

// ---------------------------------------------------------------- daily task set

void AchievementsManager::checkTask() {
    auto& prefs = engine().prefs();
    if (prefs.hasKey(kTaskSetKey)) {
        // Stays true if the stamp cannot be decoded, so a damaged value leads to a new set instead
        // of blocking the tasks for good.
        bool due = true;
        try {
            due = DateHandler::checkTimeBasedEventStatus(prefs, engine().clock(), kTaskSetKey, MINUTES_IN_A_DAY, _localTimeLeft);
        } catch (const record::StampDecodeError& e) {
            platform::log::error(std::string("daily tasks: \"Daily Task\" holds \"") + prefs.getString(kTaskSetKey, "") +
                                 "\" (" + e.what() + "); a new set of tasks is made");
        }
        if (!due) {
            // The panels are redrawn even when the set is kept, so progress made since the last
            // check shows up and finished tasks raise the badge.
            UpdateCompletePanel();
            return;
        }
        prefs.deleteKey(kTaskSetKey);
    }
    makeNewTaskSet();
    // The stamp is written after the tasks, and it starts the day from the moment the set is made,
    // not from midnight.
    DateHandler::setTimeBasedEvents(prefs, engine().clock().nowLocalSeconds(), kTaskSetKey);
    UpdateCompletePanel();
}

// Clears state and progress together with choosing the target. A finished task that was not
// collected loses its reward here, because its state goes back to 0.
void AchievementsManager::makeNewTaskSet() {
    auto& prefs = engine().prefs();
    for (int i = 0; i < DAILY_TASKS; ++i) {
        prefs.setInt(task(i), 0);
        prefs.setInt(task(i, "Count"), 0);
        // Only the later tasks draw a number; the first has a fixed target.
        int target = i == 0 ? kFirstTaskTarget : engine().random().range(kTargetMin, kTargetMax + 1);
        prefs.setInt(task(i, "TCount"), target);
    }
}

// ---------------------------------------------------------------- panels

void AchievementsManager::showBadge() { menu::setShown(_notificationObject, true); }

// Hides the badge first because the two updates can only switch it on. In the other order a
// waiting reward would never show its badge.
void AchievementsManager::UpdateCompletePanel() {
    menu::setShown(_notificationObject, false);
    UpdateDailyTaskPanel();
    updateAchievements();
}

AchievementsManager::AchievementPanel* AchievementsManager::dailyPanel(int i) {
    // The cast turns a negative index into a huge one, so the single comparison rejects both ends.
    return size_t(i) < _dailyTasks.size() ? &_dailyTasks[size_t(i)] : nullptr;
}

// Besides drawing, this is where a daily task becomes collectable: the step from state 0 to 1
// happens nowhere else. Code that raises a task's counter needs this update to run before the
// reward can be taken.
void AchievementsManager::UpdateDailyTaskPanel() {
    auto& prefs = engine().prefs();
    for (int i = 0; i < DAILY_TASKS; ++i) {
        // A task without a panel in the scene is handled with an empty one, so its stored state
        // still advances.
        AchievementPanel none;
        AchievementPanel& panel = dailyPanel(i) ? *dailyPanel(i) : none;
        int count = prefs.getInt(task(i, "Count"), 0);
        int target = prefs.getInt(task(i, "TCount"), 0);
        if (count < target) {
            menu::setText(panel._countText, progress(count, target));
            menu::setShown(panel._currentAchievementStatus, false);
        } else {
            // Only state 0 is raised. A collected task still has its count at the target, and
            // writing 1 regardless would let it be collected again.
            if (prefs.getInt(task(i), 0) == 0) prefs.setInt(task(i), 1);
            menu::setShown(panel._currentAchievementStatus, true);
            // A finished task shows its full progress, collected or not.
            menu::setText(panel._countText, progress(target, target));
            // Read again after the possible write above, so a task that has just been finished
            // shows "Collect" in the same pass.
            if (prefs.getInt(task(i), 0) == 1) {
                showBadge();
                menu::setText(panel._currentAchievementStatus, "Collect");
            } else {
                menu::setText(panel._currentAchievementStatus, "Completed");
            }
        }
        if (size_t(i) < _dailyRewards.size())
            menu::setText(panel._reward, std::to_string(getVIPIncrement("Task Reward VIP", _dailyRewards[size_t(i)])));
    }
}

// Works like the daily update, but the progress comes from a counter named by the condition and
// the state is kept under "Achievement#" and the index. Reordering the conditions would therefore
// attach stored states to other achievements.
void AchievementsManager::updateAchievements() {
    auto& prefs = engine().prefs();
    size_t n = std::min(_achievementsCondition.size(), _achievements.size());
    for (size_t i = 0; i < n; ++i) {
        auto& condition = _achievementsCondition[i];
        auto& panel = _achievements[i];
        std::string state = "Achievement#" + std::to_string(i);
        int value = prefs.getInt(condition.key, 0);
        if (value < condition.count) {
            // Reached once stays reached: the stored state is never lowered.
            menu::setText(panel._countText, progress(value, condition.count));
            menu::setShown(panel._currentAchievementStatus, false);
        } else {
            // Shows the goal, not the counter, which may have run past it: 130 of 100 appears as
            // 100/100.
            menu::setText(panel._countText, progress(condition.count, condition.count));
            menu::setShown(panel._currentAchievementStatus, true);
            if (prefs.getInt(state, 0) == 0) prefs.setInt(state, 1);
            if (prefs.getInt(state, 0) == 1) {
                menu::setText(panel._currentAchievementStatus, "Collect");
                showBadge();
            } else {
                menu::setText(panel._currentAchievementStatus, "Completed");
            }
        }
        if (i < _achievementsRewards.size())
            menu::setText(panel._reward, std::to_string(getVIPIncrement("Achievement Reward VIP", _achievementsRewards[i])));
    }
}

// ---------------------------------------------------------------- tabs and collection

void AchievementsManager::openWindow(AchievementWindow _openTab) {
    for (auto* tab : _achievementTabs) tintTab(tab, kDimTab);
    for (auto* w : _achievementWindows) menu::setShown(w, false);
    // Refreshed before the window is shown, so it opens with current progress.
    UpdateCompletePanel();
    size_t i = size_t(_openTab);
    // Each list is checked separately; a missing tab image does not keep the window from opening.
    if (i < _achievementTabs.size()) tintTab(_achievementTabs[i], platform::Color::white());
    if (i < _achievementWindows.size()) menu::setShown(_achievementWindows[i], true);
}

void AchievementsManager::OnCollectDiamondAchievement(int _index) {
    // Checked against the rewards, since that is the list the payment is read from.
    if (_index < 0 || size_t(_index) >= _achievementsRewards.size()) {
        platform::log::error("Achievements: no achievement " + std::to_string(_index));
        return;
    }
    auto& prefs = engine().prefs();
    std::string state = "Achievement#" + std::to_string(_index);
    // Lets a reward be paid once: a second press finds state 2, and an unreached achievement has
    // 0.
    if (prefs.getInt(state, 0) != 1) return;
    // Counts collected achievements, not reached ones.
    prefs.setInt("Player Achievements", prefs.getInt("Player Achievements", 0) + 1);
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::Notification);
    int diamonds = getVIPIncrement("Achievement Reward VIP", _achievementsRewards[size_t(_index)]);
    if (_localShopManager) _localShopManager->addDiamonds(diamonds);
    prefs.setInt(state, 2);
    // Redraws the panel, which now reads state 2 and changes from "Collect" to "Completed".
    updateAchievements();
}

// Checks that the task waits for collection and plays the sound, but leaves the state at 1. The
// caller has to pay and then store 2, or the same task could be collected again.
bool AchievementsManager::collectDailyTask(int _index) {
    if (_index < 0 || _index >= DAILY_TASKS) {
        platform::log::error("Daily tasks: no task " + std::to_string(_index));
        return false;
    }
    if (engine().prefs().getInt(task(_index), 0) != 1) return false;
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::Notification);
    return true;
}

void AchievementsManager::OnCollectDailyGoldAchievement(int _index) {
    if (!collectDailyTask(_index)) return;
    // The base is fixed and then raised: 500 at 10 % pays 550.
    if (_localShopManager) _localShopManager->addCoins(getVIPIncrement("Task Reward VIP", kDailyGold));
    engine().prefs().setInt(task(_index), 2);
    UpdateDailyTaskPanel();
}

void AchievementsManager::OnCollectDailyDiamondAchievement(int _index) {
    if (!collectDailyTask(_index)) return;
    // The raise is cut after it is applied, so at 50 % the first task pays 3 diamonds while the
    // others still pay 1.
    int base = _index == 0 ? kFirstTaskDiamonds : kOtherTaskDiamonds;
    if (_localShopManager) _localShopManager->addDiamonds(getVIPIncrement("Task Reward VIP", base));
    engine().prefs().setInt(task(_index), 2);
    UpdateDailyTaskPanel();
}
