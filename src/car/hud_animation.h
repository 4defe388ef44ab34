#pragma once
// A small named-animation player for HUD pieces (the NOS gauge's level animations, the
// position notice): each clip, in data, pulses the object's scale from `fromScale` back to
// 1 and its text or image alpha from `fromAlpha` to `toAlpha` over `length` seconds of game
// time, or for ever when `loop` is set. Only the clip names are fixed by the game code.
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace car {

class HudAnimation : public platform::Component {
public:
    struct Clip {
        std::string name;
        float length = 0.5f;     // seconds
        float fromScale = 1.0f;
        float fromAlpha = 1.0f;
        float toAlpha = 1.0f;
        bool loop = false;
        void fields(platform::FieldVisitor& v);
    };

    std::vector<Clip> clips;

    void fields(platform::FieldVisitor& v) override;
    void update() override;

    // Starts the named clip from its beginning; an unknown name stops what plays and logs once.
    void Play(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    // The clip playing now; empty when none.
    const std::string& playing() const { return playing_; }

private:
    void apply(const Clip& clip, float fraction);
    const Clip* find(std::string_view name) const;

    std::string playing_;
    float elapsed_ = 0;
    std::string unknownLogged_;
};

}  // namespace car
