#pragma once
// The advertising service the game earns from: start it once with the game's identifier,
// ask whether a placement is ready, show it, and hear how a rewarded placement ended.
// Results are delivered on the main thread, between frames, never inside show().
//
// The engine holds one `Advertising` service (engine.service<platform::ads::Advertising>());
// its backend is the local implementation unless a real network is plugged in.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace platform::ads {

enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult result);

// The placement shown when none is named: the plain, unrewarded advert.
inline constexpr std::string_view kDefaultPlacement = "video";

using ResultHandler = std::function<void(ShowResult)>;

// One advertising network.
class AdService {
public:
    virtual ~AdService() = default;
    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(std::string_view placement) const = 0;
    // Shows the placement; `onResult` (may be empty) hears how it ended, from poll().
    virtual void show(std::string_view placement, ResultHandler onResult) = 0;
    // Main thread, once per frame, with the real time the frame took: delivers the results
    // that came in.
    virtual void poll(double realDt) = 0;
};

// The engine's advert service: forwards to the backend and polls it after every frame.
class Advertising : public EngineService {
public:
    explicit Advertising(Engine& engine);
    ~Advertising() override;

    bool isInitialized() const { return backend_->isInitialized(); }
    void initialize(const std::string& gameId, bool testMode) { backend_->initialize(gameId, testMode); }
    bool isReady(std::string_view placement = kDefaultPlacement) const { return backend_->isReady(placement); }
    void show(std::string_view placement = kDefaultPlacement, ResultHandler onResult = {}) {
        backend_->show(placement, std::move(onResult));
    }

    AdService& backend() { return *backend_; }
    // Replaces the backend (a real network); results still pending in the old one are dropped.
    void useBackend(std::unique_ptr<AdService> backend);

    void afterFrame(double realDt) override;

private:
    std::unique_ptr<AdService> backend_;
};

}  // namespace platform::ads
