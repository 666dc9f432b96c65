#!/usr/bin/env bash
# Times a full apply by cable to the virtual mouse and sets it against the floor: the pauses the
# mouse's protocol demands (500 ms after each delivered report, 200 ms after each of the three
# chunks of a macro report). A ratio near 1 means the sender adds next to nothing of its own.
#
# Usage: bench/apply_floor.sh [FILE.pro]
#   The programs are taken from VELMORANT_BIN_DIR (default: build/asan/bin of this tree);
#   without FILE.pro a default profile made by `velmorantctl new` is applied.
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir=${VELMORANT_BIN_DIR:-build/asan/bin}
for program in velmorantctl velmorant-virtual-mouse hiddriver_1.so hiddriver_2.so; do
    [[ -e "$bin_dir/$program" ]] || { echo "apply_floor: $bin_dir/$program is missing" >&2; exit 1; }
done

work=$(mktemp -d)
mouse_pid=
cleanup() {
    [[ -n "$mouse_pid" ]] && kill "$mouse_pid" 2>/dev/null && wait "$mouse_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

profile=${1:-}
if [[ -z "$profile" ]]; then
    profile=$work/bench.pro
    "$bin_dir/velmorantctl" new Bench "$profile"
fi

"$bin_dir/velmorant-virtual-mouse" --socket "$work/mouse.sock" --cable --log "$work/mouse.log" \
    >/dev/null 2>&1 &
mouse_pid=$!
for _ in $(seq 500); do [[ -S "$work/mouse.sock" ]] && break; sleep 0.01; done

start=$(date +%s.%N)
VELMORANT_VIRTUAL_MOUSE=$work/mouse.sock "$bin_dir/velmorantctl" apply "$profile" >/dev/null
end=$(date +%s.%N)

# Each write of the cable is one line: "cable" and the bytes in hex; the first byte is the kind.
awk -v start="$start" -v end="$end" '
    $1 == "cable" && $2 == "09" { chunks++ }
    $1 == "cable" && $2 != "09" { short++ }
    END {
        wall = end - start
        floor = short * 0.5 + (chunks / 3) * (3 * 0.2 + 0.5)
        printf "reports: %d short, %d macro\n", short, chunks / 3
        printf "wall time: %.3f s\nfloor: %.3f s\nratio: %.3f\n", wall, floor, (floor > 0 ? wall / floor : 0)
    }' "$work/mouse.log"
