#pragma once
// What the race's standings, lap counting, modes and demo tutorial need from the race HUD is
// the car side's `car::RaceHud` (car/race_links.h), which `car::CarDashBoard` implements on
// the object tagged "Dash Board". The race calls it by its own name.
#include "car/race_links.h"

using RaceDashboard = car::RaceHud;
