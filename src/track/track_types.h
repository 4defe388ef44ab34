/*
 * Declares the function that adds the track's component types to a registry.
 */
#pragma once
namespace platform { class ComponentTypes; }

namespace track {
void registerTrackTypes(platform::ComponentTypes& types);
}
