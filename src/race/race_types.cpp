#include "race/race_types.h"

#include "race/race_placeholder.h"

namespace race {

void registerRaceTypes(platform::ComponentTypes& types) {
    types.add<RacePlaceholder>("RacePlaceholder").op("OnContinue", &RacePlaceholder::OnContinue);
}

}  // namespace race
