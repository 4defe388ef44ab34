#pragma once
// Stands in for the race until the race scene is built: it says so, and its button goes on
// to the menu. It writes nothing, so the demo race still comes first once it exists.
#include "platform/component.h"

class RacePlaceholder : public platform::Component {
public:
    void OnContinue();
};
