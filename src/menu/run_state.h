#pragma once
// Class-wide values of the menu (the quit flag, the advert manager, ...) live for one run
// of the game, and a run is the life of one engine. A process that runs several engines
// one after another (a test program, a restart in a test) must not carry them over, nor
// point at objects of an engine that is gone.
namespace platform {
class Engine;
}

namespace menu {

// True the first time `owner` asks during this engine's life; false after that.
bool firstTimeThisRun(platform::Engine& engine, const void* owner);

}  // namespace menu
