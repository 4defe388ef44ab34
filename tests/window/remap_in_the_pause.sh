#!/bin/bash
# A player in a real window, driven with xdotool, a second after the race's start: Escape
# pauses, a click on Controls and on the steer-right "Change", the K key, Escape back to the
# pause dialog, Escape back to the race, which then reads the keys again (its log says so).
# Usage (under a virtual display): remap_in_the_pause.sh GRIDLINE DATA_DIR
BIN=$1
D=$2
. "$(dirname "$0")/window_driver.sh"
cat >"$D/race.txt" <<SCRIPT
set-pref Demo 1
set-pref Level 0
load-scene Gameplay
wait-scene Gameplay 5
press "Tap To Start Button"
wait 19.5
ad unready
SCRIPT
"$BIN" --data-dir "$D" --script "$D/race.txt" --seconds 14 --screenshot "$D/last.png" >"$D/game.txt" 2>&1 &
pid=$!
wid=$(timeout 60 xdotool search --sync --name '^Gridline$' | head -1)
[ -n "$wid" ] || { echo "no window"; finish 1; }
sleep 0.5
xdotool key Escape
sleep 0.5
askSteerRight() {
    click 870 535
    click 960 217
    logged "asking for a key for Steer right"
}
await askSteerRight || finish 1
xdotool key k
await 'logged "K now works Steer right"' || finish 1
xdotool key Escape
sleep 0.4
xdotool key Escape
await 'logged "the race drives Steer Right with its new keys"' || finish 1
finish 0
