#pragma once
// Player input for one frame: pointer (mouse or touch), keys and named axes.
// A window backend feeds it from real devices; headless runs and tests inject the same events.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase;
    Vec2 position;  // screen pixels, origin bottom-left
    int id = 0;     // finger or mouse button
};

class Input {
public:
    // --- fed by a backend or a script, between frames ---
    void pointer(PointerPhase phase, Vec2 position, int id = 0);
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    void setAxis(std::string_view axis, float value);  // e.g. "Horizontal" from the tilt sensor
    // Typed text (UTF-8) as the keyboard layout and input method produced it, and the input
    // method's unfinished composition ("" when it has none).
    void text(std::string_view typed);
    void composition(std::string_view composing);

    // --- read by components during the frame ---
    // Keys by name: "Escape" is the back key; letters are lower case, arrows "Left", "Right", "Up", "Down".
    bool getKeyDown(std::string_view key) const { return pressedThisFrame_.find(key) != pressedThisFrame_.end(); }
    bool getKeyUp(std::string_view key) const { return releasedThisFrame_.find(key) != releasedThisFrame_.end(); }
    bool getKey(std::string_view key) const { return held_.find(key) != held_.end(); }
    float getAxis(std::string_view axis) const;
    // The keys that push an axis to -1 and +1 on a desk ("Horizontal": Left/a and Right/d
    // until the player's key choices say otherwise).
    void setAxisKeys(std::string_view axis, std::vector<std::string> negative, std::vector<std::string> positive);

    // Text typed since the last frame, in order; the composition as it stands, if it changed.
    const std::string& typedText() const { return frameText_; }
    const std::optional<std::string>& compositionChange() const { return frameComposition_; }
    // A key press that the interface used up (typing in a field, moving the selection) is
    // no longer seen as pressed this frame by anything that reads keys after it.
    void consumeKeyDown(std::string_view key);
    // The keys pressed this frame, in name order.
    const std::set<std::string, std::less<>>& keysDown() const { return pressedThisFrame_; }

    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    bool pointerHeld(int id = 0) const { return pointersDown_.count(id) > 0; }
    Vec2 pointerPosition(int id = 0) const;
    // Movement of a held pointer during this frame.
    Vec2 pointerDelta(int id = 0) const;
    int touchCount() const { return int(pointersDown_.size()); }

    // The engine moves queued events into the frame at its start, and clears them at its end.
    void beginFrame();

private:
    std::vector<PointerEvent> queued_, frameEvents_;
    std::map<int, Vec2> pointersDown_, lastPosition_, frameDelta_;
    std::set<std::string, std::less<>> held_, pressedThisFrame_, releasedThisFrame_;
    std::vector<std::pair<std::string, bool>> queuedKeys_;
    std::map<std::string, float, std::less<>> axes_;
    struct AxisKeyPair {
        std::vector<std::string> negative, positive;
    };
    std::map<std::string, AxisKeyPair, std::less<>> axisKeys_{
        {"Horizontal", {{"Left", "a"}, {"Right", "d"}}},
        {"Vertical", {{"Down", "s"}, {"Up", "w"}}},
    };
    std::string queuedText_, frameText_;
    std::optional<std::string> queuedComposition_, frameComposition_;
};

}  // namespace platform
