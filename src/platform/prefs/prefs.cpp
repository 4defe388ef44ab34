/*
 * Names the preference kinds and ties a store's batch to a scope: each beginBatch gets one
 * finishBatch, from commit or else the destructor, even when the start failed.
 */
#include "platform/prefs/prefs.h"

namespace platform {

const char* prefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int: return "int";
        case PrefKind::Float: return "float";
        case PrefKind::Text: return "text";
    }
    return "?";
}

PrefsBatch::PrefsBatch(Prefs& prefs) : prefs_(prefs), started_(prefs.beginBatch()) {}

PrefsBatch::~PrefsBatch() {
    if (!finished_) prefs_.finishBatch(false);
}

bool PrefsBatch::commit() {
    if (finished_) return committed_;
    // Set before the call, so that the destructor never ends the batch twice.
    finished_ = true;
    committed_ = prefs_.finishBatch(true);
    return committed_;
}

}  // namespace platform
