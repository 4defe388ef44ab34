#pragma once
// Script commands for race tests:
//
//   expect-race-position N        the player's place now (once decided: the finishing place)
//   expect-lap N                  laps the player has completed
//   expect-race-decided true|false
//   drive CONTROL SECONDS         hold an on-screen control that long: left, right,
//                                 handbrake; nos fires the NOS
//   wait-race-decided [SECONDS]   run until the race is decided (at most SECONDS, 900 default)
//   autoplay on|off               the player's side plays itself from now on (see autoplay.h)
//   hold left|right|handbrake     press an on-screen control and keep it held (also through
//                                 the seconds a window shows after the script)
//   effects on|off                the window's particles, skid marks, lamps and minimap (on by
//                                 default; off to compare a picture without them)
namespace app {

class ScriptRunner;

void addRaceScriptCommands(ScriptRunner& runner);

}  // namespace app
