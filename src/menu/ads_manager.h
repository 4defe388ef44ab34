#pragma once
// The one component the game talks to about adverts. A single instance lives for the whole
// run, across scene loads. It shows a plain advert at chosen moments of the race, and
// rewarded videos that pay gold and diamonds, or unlock the paint on trial, when watched
// to the end.
#include <string>

#include "platform/component.h"

namespace platform {
class Engine;
namespace ads {
enum class ShowResult;
}
}  // namespace platform

class AdsManager : public platform::Component {
public:
    static inline AdsManager* _instance = nullptr;

    // The instance; when none is set, the first one among the loaded objects, kept alive
    // across scene loads from then on. Nothing when there is none.
    static AdsManager* Instance(platform::Engine& engine);

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void onDestroy() override;

    void InitAds(const std::string& gameId, bool testMode);
    void showAd();
    // Both show the rewarded video when one is ready; false when none is (nothing shown).
    bool ShowRewardedVideo(int gold, int diamond);
    bool ShowRewardedVideoPaint();
    // What to tell a player who asked for a video when none is ready.
    std::string noVideoMessage() const;

    int goldReward() const { return _goldReward; }
    int diamondReward() const { return _diamondReward; }

private:
    void becomeInstance();
    void HandleShowResultReward(platform::ads::ShowResult result);
    void HandleShowResultPaint(platform::ads::ShowResult result);

    std::string zoneId = "rewardedVideo";
    // The local advert service's lengths, cool-downs and hourly cap (a content file).
    std::string _rulesFile;
    int _goldReward = 0;
    int _diamondReward = 0;
};

// Starts the advertising service once per run, with the game's identifier (a build setting).
class AdInitialization : public platform::Component {
public:
    static inline bool once = false;

    void fields(platform::FieldVisitor& v) override;
    void load() override;

private:
    std::string _gameId;
    bool _testMode = true;
};
