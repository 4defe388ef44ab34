/*
 * Writes the error line for a field whose named object lacks the needed component; it changes
 * nothing else.
 */
#include "platform/ui/named_component.h"

#include "platform/log.h"

namespace platform::ui {

void reportMissingComponent(const Component& owner, const char* field, const GameObject& object, const char* kind) {
    log::error(owner.typeName() + " '" + owner.name() + "': " + field + " '" + object.name() + "' has no " + kind + "; ignored");
}

}  // namespace platform::ui
