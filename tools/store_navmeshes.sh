#!/bin/sh
# Makes the navigation meshes the game ships with (assets/tracks/navmesh/, one per level), so
# a first race on a fresh install loads its mesh instead of building it. Run it after a track
# file, the track builder or the navigation settings changed: the level tests
# (tests/track level_contents_test) fail while a stored mesh no longer matches its track, and
# the game then builds the mesh itself and logs it.
#   tools/store_navmeshes.sh [GAME]     (default build/gridline)
set -eu
cd "$(dirname "$0")/.."
game=${1:-build/gridline}
store=assets/tracks/navmesh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The game's assets without the stored meshes, so that every mesh is built.
cp -r assets "$scratch/assets"
rm -rf "$scratch/assets/tracks/navmesh"
# A tenth of a second of a race builds the level's mesh into the data directory's cache (the
# race does not finish, so the game's exit status says nothing here).
for level in 1 2 3 4 5 6 7 8 demo; do
    "$game" --headless --data-dir "$scratch/data" --assets "$scratch/assets" --ai-race "$level" --cars 1 --seconds 0.1 >/dev/null || true
done
made=$(ls "$scratch"/data/navmesh/*.navmesh 2>/dev/null | wc -l)
if [ "$made" -ne 9 ]; then
    echo "store_navmeshes: $made of the 9 levels' meshes were made; see $game's output" >&2
    exit 1
fi
mkdir -p "$store"
rm -f "$store"/*.navmesh
cp "$scratch"/data/navmesh/*.navmesh "$store"/
ls -l "$store"
