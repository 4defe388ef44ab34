#!/bin/bash
# A returning player in a real window, driven with xdotool: Settings, Controls, "Change" on
# the brake, the J key; then "Change" on NOS and Escape. F12 saves the controls page
# (screenshot-1.png) once the brake has its new key.
# Usage (under a virtual display): remap_a_key.sh GRIDLINE DATA_DIR
BIN=$1
D=$2
. "$(dirname "$0")/window_driver.sh"

for key in Demo "Set Splash" "Player Name Set"; do
    "$BIN" --data-dir "$D" prefs set --int "$key" 1 >/dev/null || exit 1
done
"$BIN" --data-dir "$D" --seconds 120 >"$D/game.txt" 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Gridline$' | head -1)
[ -n "$wid" ] || { echo "no window"; finish 1; }
await "grep -q 'scene \"Main Menu\"' '$D/game.txt'" || finish 1
sleep 0.5
# The top bar's Settings button, then the dialog's Controls button, clicked until the
# question comes up for the brake.
askBrake() {
    click 1122 41
    click 905 629
    click 960 269
    logged "asking for a key for Brake"
}
await askBrake || finish 1
xdotool key j
await 'logged "J now works Brake"' || finish 1
sleep 0.3
xdotool key F12
await "[ -f '$D/screenshot-1.png' ]" || finish 1
click 960 373
await 'logged "asking for a key for NOS"' || finish 1
xdotool key Escape
await 'logged "the question for NOS was cancelled"' || finish 1
finish 0
