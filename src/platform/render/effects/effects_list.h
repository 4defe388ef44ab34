#pragma once
// What the effects pass draws: the particle emitters, light glows, minimap views and map
// markers that are switched on, the road's skid marks, and the effects' share of the
// graphics quality. Only a window fills it: headless, emitters simulate nothing and no
// skid mark is laid.
#include <algorithm>
#include <vector>

#include "platform/engine.h"
#include "platform/render/effects/skid_marks.h"

namespace platform::fx {

class ParticleEmitter;
class Glow;
class MapMarker;
class MinimapView;

class EffectsList : public EngineService {
public:
    static constexpr int kSkidPiecesHigh = 768;
    static constexpr int kSkidPiecesLow = 96;

    explicit EffectsList(Engine& engine) : engine_(engine) {}

    void add(ParticleEmitter& e) { emitters_.push_back(&e); }
    void remove(ParticleEmitter& e) { std::erase(emitters_, &e); }
    void add(Glow& g) { glows_.push_back(&g); }
    void remove(Glow& g) { std::erase(glows_, &g); }
    void add(MapMarker& m) { markers_.push_back(&m); }
    void remove(MapMarker& m) { std::erase(markers_, &m); }
    void add(MinimapView& v) { minimaps_.push_back(&v); }
    void remove(MinimapView& v) { std::erase(minimaps_, &v); }

    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }
    const std::vector<Glow*>& glows() const { return glows_; }
    const std::vector<MapMarker*>& markers() const { return markers_; }
    const std::vector<MinimapView*>& minimaps() const { return minimaps_; }

    // High quality ("Graphics Quality" 1): every particle and a long trail of skid marks;
    // low: a share of the particles and only the last few metres of skid marks.
    bool highQuality() const { return highQuality_; }
    void setHighQuality(bool high);

    // Whether effects run at all: a window shows the game and they are not switched off
    // (the frame-time benchmark measures the race without them).
    bool running() const { return shown_ && engine_.presenting(); }
    void setShown(bool shown) { shown_ = shown; }

    SkidMarkBuffer& skidMarks() { return skids_; }
    // The effects' clock: game time, standing still while the game is paused.
    float now() const { return float(engine_.time().time); }
    bool presenting() const { return engine_.presenting(); }

    void onSceneReplaced() override { skids_.clear(); }

private:
    Engine& engine_;
    std::vector<ParticleEmitter*> emitters_;
    std::vector<Glow*> glows_;
    std::vector<MapMarker*> markers_;
    std::vector<MinimapView*> minimaps_;
    bool highQuality_ = true;
    bool shown_ = true;
    SkidMarkBuffer skids_{kSkidPiecesHigh};
};

}  // namespace platform::fx
