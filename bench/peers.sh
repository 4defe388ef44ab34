#!/usr/bin/env bash
# A 4-car 3-lap race of computer drivers only, headless, in this game and in the open-source
# racing games Debian packages that can run such a race without a window, each with its
# real-time factor (game seconds raced per wall second), in one run. Only games already
# installed are run; this script installs nothing.
#
#   bench/peers.sh [LEVEL]      (LEVEL of this game, default 1)
set -uo pipefail
cd "$(dirname "$0")/.."
level="${1:-1}"
gridline="${GRIDLINE:-build/gridline}"

printf '%-16s %-44s %s\n' "game" "race" "real-time factor"

# This game: the tool prints "simulated S s, wall W s, real-time factor Fx".
if [ -x "$gridline" ]; then
  line=$("$gridline" --headless --ai-race "$level" --cars 4 --laps 3 2>/dev/null | grep '^simulated')
  factor=$(sed -n 's/.*real-time factor \([0-9.]*\)x.*/\1/p' <<<"$line")
  printf '%-16s %-44s %s\n' "gridline" "level $level, 4 computer cars, 3 laps" "${factor:-?}x  ($line)"
else
  printf '%-16s %-44s %s\n' "gridline" "-" "not built ($gridline); run tools/build.sh"
fi

# A peer's real-time factor from its own race time and the wall time around it.
factor_of() {
  awk -v s="$1" -v w="$2" 'BEGIN { if (s > 0 && w > 0) printf "%.0fx", s / w; else print "?" }'
}

# None of the peers was installed where this was written, so their lines below have not been
# tried yet; check their output once one is present.

# SuperTuxKart's profiling mode races computer karts only, without graphics, and prints
# each kart's finishing time.
peer_supertuxkart() {
  local start end out race
  start=$(date +%s.%N)
  out=$(timeout 900 supertuxkart --no-graphics --profile-laps=3 --numkarts=4 --track=lighthouse 2>&1)
  end=$(date +%s.%N)
  # the slowest finishing time is the race's length
  race=$(grep -oiE 'time[^0-9]*[0-9]+(\.[0-9]+)?' <<<"$out" | grep -oE '[0-9]+(\.[0-9]+)?$' | sort -n | tail -1)
  printf '%-16s %-44s %s\n' "supertuxkart" "lighthouse, 4 computer karts, 3 laps" \
    "$(factor_of "${race:-0}" "$(awk -v a="$start" -v b="$end" 'BEGIN{print b-a}')")"
}

# TORCS and Speed Dreams run a race file in "results only" mode without a window; the race
# length comes from the results they write.
peer_torcs_like() {
  local game="$1" start end
  start=$(date +%s.%N)
  timeout 900 "$game" -r "$HOME/.${game%%-*}/config/raceman/quickrace.xml" >/dev/null 2>&1
  end=$(date +%s.%N)
  printf '%-16s %-44s %s\n' "$game" "its quick race (set 4 robots, 3 laps there)" \
    "wall $(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.1f", b-a}') s; race time: see its results file"
}

for peer in supertuxkart torcs speed-dreams-2; do
  if ! command -v "$peer" >/dev/null 2>&1; then
    printf '%-16s %-44s %s\n' "$peer" "-" "skipped: not installed"
    continue
  fi
  case "$peer" in
    supertuxkart) peer_supertuxkart ;;
    *) peer_torcs_like "$peer" ;;
  esac
done
