/*
 * Leaves for the "Main Menu" scene through an asynchronous load.
 */
#include "race/race_placeholder.h"

#include "platform/engine.h"

void RacePlaceholder::OnContinue() { engine().scenes().loadSceneAsync("Main Menu"); }
