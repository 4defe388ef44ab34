#pragma once
// A self-contained advert component that shows one of three placements (a plain video, a
// banner, a rewarded video) from its own buttons and reports a rewarded one on a text.
// No game code calls it; a scene may bind its show operations.
#include <string>

#include "platform/component.h"

namespace platform::ui {
class Text;
}

class ADController : public platform::Component {
public:
    static inline ADController* _instance = nullptr;

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;
    void onDestroy() override;

    void ShowVideoAd();
    void ShowBannerAd();
    void ShowRewardedVideoAd();
    void AdFinished();

private:
    void showPlacement(const std::string& placement, bool rewarded);

    platform::ui::Text* resultText = nullptr;
    std::string _gameId;
    bool testMode = true;
    std::string video_ad = "video";
    std::string rewardedvideo_ad = "rewardedVideo";
    std::string banner_ad = "bannerAD";
};
