#include "platform/platform_types.h"

namespace platform {

void registerPlatformTypes(ComponentTypes& types) {
    // Widget, sound and physics types register here as they are added.
    (void)types;
}

}  // namespace platform
