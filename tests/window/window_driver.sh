# What the window scripts share, sourced after they set BIN (the game) and D (its data
# directory); `pid` is the game's process and `wid` its window once they start it.
pref() { "$BIN" --data-dir "$D" prefs get "$1" 2>/dev/null; }
# Polls for up to 20 s until the command succeeds.
await() {
    for _ in $(seq 1 200); do
        if eval "$1"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for: $1"
    return 1
}
finish() {
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    exit "$1"
}
logged() { grep -q "$1" "$D/gridline.log"; }
click() {
    xdotool mousemove --window "$wid" "$1" "$2" click 1
    sleep 0.3
}
