#include "menu/run_state.h"

#include <set>

#include "platform/engine.h"

namespace menu {
namespace {

// Lives exactly as long as its engine.
class RunMarks : public platform::EngineService {
public:
    explicit RunMarks(platform::Engine&) {}
    bool mark(const void* owner) { return seen_.insert(owner).second; }

private:
    std::set<const void*> seen_;
};

}  // namespace

bool firstTimeThisRun(platform::Engine& engine, const void* owner) { return engine.service<RunMarks>().mark(owner); }

}  // namespace menu
