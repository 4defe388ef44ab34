#!/usr/bin/env bash
# Deeper checks than the test suite, each in its own build directory:
#
#   tools/check.sh asan            the whole suite built with clang under AddressSanitizer,
#                                  UndefinedBehaviorSanitizer (float-cast-overflow included)
#                                  and LeakSanitizer, into build-asan/
#   tools/check.sh asan FILTER     only the tests whose names match the ctest regex FILTER
#   tools/check.sh kill N          a preference writer SIGKILLed N times at random moments;
#                                  every acknowledged write must survive each kill; then
#                                  the game killed N times in a race end and N times in a
#                                  purchase grant: all of the result or none, nothing paid lost
#   tools/check.sh fuzz SECONDS    each libFuzzer target for SECONDS, into build-fuzz/
#   tools/check.sh monkey SECONDS  the seeded random player for SECONDS, ten minutes a seed
#   tools/check.sh soak N          N level races back to back in one process, every level
#                                  in turn; every race decided, resident memory flat
#
# Installs clang and its sanitizer runtimes itself when they are missing (Debian 12);
# tools/build.sh does not need them.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${JOBS:-8}"

usage() {
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
}

install_clang() {
  local packages=(clang libclang-rt-14-dev llvm)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  # The normal build's dependencies.
  tools/build.sh >/dev/null
}

sanitizers="address,undefined,float-cast-overflow"

# Every report ends the run, leaks included; leaks inside the system's display and sound
# libraries (not our code) are listed in tools/lsan.supp.
export_sanitizer_options() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
}

configure_sanitized() {
  local dir="$1"
  shift
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DCMAKE_C_FLAGS="-fsanitize=$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer" \
      -DCMAKE_CXX_FLAGS="-fsanitize=$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=${sanitizers%,fuzzer-no-link}" "$@"
  fi
}

# Display and sound libraries load drivers with dlopen and unload them at exit; a leak
# reported from an unloaded driver has no module name to suppress by, so drivers stay
# loaded for the run (dlclose does nothing) and tools/lsan.supp can name them.
keep_drivers_loaded() {
  local dir="$1"
  mkdir -p "$dir/tools"
  printf 'int dlclose(void* handle) { (void)handle; return 0; }\n' > "$dir/tools/keep_loaded.c"
  clang -shared -fPIC -O1 -o "$dir/tools/libkeep_loaded.so" "$dir/tools/keep_loaded.c"
  export LD_PRELOAD="$root/$dir/tools/libkeep_loaded.so"
}

run_asan() {
  install_clang
  configure_sanitized build-asan
  cmake --build build-asan -j"$jobs"
  export_sanitizer_options
  keep_drivers_loaded build-asan
  if [ $# -gt 0 ]; then
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900 -R "$1"
  else
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900
  fi
}

run_kill() {
  local rounds="$1"
  tools/build.sh >/dev/null
  build/bench/prefs_kill_check "$rounds"
  build/bench/result_kill_check "$rounds"
}

# The corpus each target starts from: the shipped data it reads in the game, and a few
# seeds of our own for the small text forms.
seed_corpus() {
  local name="$1" corpus="$2"
  case "$name" in
    fuzz_scene_json) find assets/scenes assets/resources -name '*.json' -size -64k -exec cp -n {} "$corpus"/ \; ;;
    fuzz_track) cp -n assets/tracks/*.json "$corpus"/ ;;
    fuzz_script) cp -n tests/scripts/*.txt "$corpus"/ ;;
    *) cp -n fuzz/seeds/"${name#fuzz_}"/* "$corpus"/ 2>/dev/null || true ;;
  esac
}

run_fuzz() {
  local seconds="$1"
  install_clang
  sanitizers="$sanitizers,fuzzer-no-link"
  configure_sanitized build-fuzz -DGRIDLINE_FUZZ=ON
  cmake --build build-fuzz -j"$jobs" --target fuzz_targets
  export_sanitizer_options
  local status=0
  for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    local name corpus
    name="$(basename "$target")"
    corpus="build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    seed_corpus "$name" "$corpus"
    echo "== $name for ${seconds} s"
    # One process per target; the script target runs game time, so it gets a longer timeout.
    if ! "$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/$name-" "$corpus" 2>"build-fuzz/$name.log"; then
      echo "$name found a fault; see build-fuzz/$name.log and build-fuzz/$name-*"
      status=1
    fi
    grep -E "stat::number_of_executed_units|stat::new_units_added" "build-fuzz/$name.log" || true
  done
  return $status
}

# Seed after seed until the time is up; a fault stops the run with its seed and action list
# (saved as build/monkey-failure-seed-N.txt).
run_monkey() {
  local seconds="$1" seed=1 left
  tools/build.sh >/dev/null
  local started=$SECONDS
  while left=$(( seconds - (SECONDS - started) )); [ "$left" -gt 0 ]; do
    local slice=$(( left < 600 ? left : 600 ))
    (cd build && ./gridline --headless --monkey "$slice" --seed "$seed" 2>/dev/null | grep '^monkey') || {
      echo "the monkey found a fault with seed $seed; see build/monkey-failure-seed-$seed.txt"
      return 1
    }
    seed=$((seed + 1))
  done
}

run_soak() {
  tools/build.sh >/dev/null
  build/bench/race_soak "$1" 2>build/race_soak.log
}

[ $# -ge 1 ] || usage
case "$1" in
  asan) shift; run_asan "$@" ;;
  kill) [ $# -eq 2 ] || usage; run_kill "$2" ;;
  fuzz) [ $# -eq 2 ] || usage; run_fuzz "$2" ;;
  monkey) [ $# -eq 2 ] || usage; run_monkey "$2" ;;
  soak) [ $# -eq 2 ] || usage; run_soak "$2" ;;
  *) usage ;;
esac
