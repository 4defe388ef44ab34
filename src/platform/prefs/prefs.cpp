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

}  // namespace platform
