#pragma once
// The achievements window with two tabs. Achievements: each waits for a counter of the
// player's record to reach a count, then for the player to collect its diamonds. Daily
// tasks: three tasks with a progress counter and a target, renewed as a new set every 24
// hours; a finished task waits for its gold or diamonds. A badge on the menu shows while
// anything waits for collection. VIP levels raise every reward.
#include <string>
#include <vector>

#include "platform/component.h"

namespace platform {
class GameObject;
namespace ui {
class Text;
}
}  // namespace platform

class ShopManager;
class DateHandler;
class SoundManager;

class AchievementsManager : public platform::Component {
public:
    enum class AchievementWindow { DailyTask = 0, Achievements = 1 };

    struct AchievementConditions {
        std::string key;
        int count = 0;
        std::string title;  // what the player is asked to do, shown on the panel

        void fields(platform::FieldVisitor& v);
    };

    struct AchievementPanel {
        platform::ui::Text* _countText = nullptr;
        platform::ui::Text* _currentAchievementStatus = nullptr;
        platform::ui::Text* _reward = nullptr;
        platform::ui::Text* _title = nullptr;

        void fields(platform::FieldVisitor& v);
    };

    static constexpr int MINUTES_IN_A_DAY = 1440;
    static constexpr int DAILY_TASKS = 3;

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;

    void openWindow(AchievementWindow _openTab);
    void OnCollectDiamondAchievement(int _index);
    void OnCollectDailyGoldAchievement(int _index);
    void OnCollectDailyDiamondAchievement(int _index);
    void UpdateCompletePanel();
    void UpdateDailyTaskPanel();
    void updateAchievements();
    int getVIPIncrement(const std::string& _localKey, int _currentAmmount) const;

    // Repeating call: renews the task set once a day.
    void checkTask();

    const std::string& timeLeft() const { return _localTimeLeft; }

private:
    void makeNewTaskSet();
    bool collectDailyTask(int _index);
    void showBadge();
    AchievementPanel* dailyPanel(int i);

    std::string _contentFile;
    platform::GameObject* _notificationObject = nullptr;
    std::vector<platform::GameObject*> _achievementTabs;
    std::vector<platform::GameObject*> _achievementWindows;
    std::vector<int> _achievementsRewards;
    std::vector<int> _dailyRewards;
    std::vector<AchievementPanel> _achievements;
    std::vector<AchievementConditions> _achievementsCondition;
    std::vector<AchievementPanel> _dailyTasks;
    std::vector<std::string> _dailyTaskTitles;
    SoundManager* _localSoundManager = nullptr;
    ShopManager* _localShopManager = nullptr;
    DateHandler* _localDateHandler = nullptr;
    std::string _localTimeLeft;
};
