#!/bin/bash
# A new player in a real window, driven with xdotool: press Return on the title, click the
# name field, type a name, save it with Return. F12 saves a screenshot of the typed name
# (screenshot-1.png) and one of the garage after saving (screenshot-2.png).
# Usage (under a virtual display): type_a_name.sh GRIDLINE DATA_DIR
BIN=$1
D=$2
. "$(dirname "$0")/window_driver.sh"

"$BIN" --data-dir "$D" prefs set --int Demo 1 >/dev/null || exit 1
"$BIN" --data-dir "$D" --seconds 120 >"$D/game.txt" 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Gridline$' | head -1)
[ -n "$wid" ] || { echo "no window"; finish 1; }
await "grep -q 'scene \"Main Menu\"' '$D/game.txt'" || finish 1
sleep 0.3
xdotool mousemove --window "$wid" 640 600
xdotool key Return
await '[ "$(pref "Set Splash")" = 1 ]' || finish 1
# The name window comes up after the title's wait. The name field sits just above the
# middle of the screen; clicked until the game says it is editing it.
clickField() {
    xdotool mousemove --window "$wid" 640 350 click 1
    sleep 0.2
    grep -q "editing 'Name Input'" "$D/gridline.log"
}
await clickField || finish 1
sleep 0.2
xdotool type --delay 40 'Ace Racer'
sleep 0.3
xdotool key F12
await "[ -f '$D/screenshot-1.png' ]" || finish 1
xdotool key Return
await '[ "$(pref "Player Name Set")" = 1 ]' || finish 1
sleep 0.5
xdotool key F12
await "[ -f '$D/screenshot-2.png' ]" || finish 1
finish 0
