#!/usr/bin/env bash
# Responsiveness of the program's UI thread while the cable is pulled and plugged in again and
# again: the cable of the virtual mouse flapped FLAPS times in 5 s, under Xvfb, while a 5 ms timer
# ticks on the UI thread (probe/ui_tick_probe.cpp, preloaded into the unchanged program). Prints
# the longest gap between its ticks, then checks that the window's cable indicator, once the
# settle time has passed, matches what the virtual mouse says is attached.
# Goal: under 50 ms.
#
# Usage: bench/responsiveness/cable_flap.sh BIN_DIR
#   BIN_DIR  the runtime folder (velmorant, velmorantctl, the virtual mouse, the .so files and
#            res/); a Release build is what the figures are meant for
#   ROUNDS   rounds of flapping, each with a program of its own (environment, default 3)
#   FLAPS    pulls and plug-ins per round (environment, default 10)
# The program runs from a copy of BIN_DIR with a store of 20 profiles and 20 macros of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../common/bench_env.sh
source "$here/../common/bench_env.sh"

[[ $# -eq 1 ]] || { sed -n '9,14p' "$0" >&2; exit 2; }
bin_dir=$(cd "$1" && pwd)
rounds=${ROUNDS:-3}
flaps=${FLAPS:-10}
# Each flap is a pull and a plug-in within 5 s / FLAPS; the last plug-in then settles (1 s).
half_flap_s=$(python3 -c "print(5 / $flaps / 2)")
after_last_s=2
ready_timeout_s=60

bench_setup_probed "$bin_dir" "$here/probe"
socket=$bench_work/mouse.sock

mouse_ctl() {
    "$runtime/velmorant-virtual-mouse" --socket "$socket" ctl "$@" >/dev/null
}

# The cable as the virtual mouse has it: "shown" when attached, as the window should show it.
mouse_cable() {
    "$runtime/velmorant-virtual-mouse" --socket "$socket" ctl state | python3 -c '
import json, sys
print("shown" if json.load(sys.stdin)["cable"]["attached"] else "hidden")'
}

# One flapping round, ending with the cable attached when END is "attach", pulled otherwise.
results=$bench_work/results
measure() {
    local end=$1 result=$bench_work/probe-result mouse program
    rm -rf "$runtime/Data" "$result" "$result".* "$bench_work/mouse.log"
    bench_make_store "$runtime" 20 20
    bench_start_mouse "$runtime" "$socket" --cable "$bench_work/mouse.log"
    bench_start_probed "$result" VELMORANT_PROBE_WATCH=1
    # The start-up apply over the cable ends before the flapping starts.
    bench_mark_startup_apply "$bench_work/mouse.log" cable "$result" "$ready_timeout_s"
    bench_wait_for "$result.ready" "$ready_timeout_s"
    [[ -s "$result.ready" ]] || bench_fail "the window never showed the cable after its first apply"
    : >"$result.start"
    for i in $(seq "$flaps"); do
        mouse_ctl detach cable
        sleep "$half_flap_s"
        [[ $end == detach && $i == "$flaps" ]] && break
        mouse_ctl attach cable
        sleep "$half_flap_s"
    done
    sleep "$after_last_s"
    : >"$result.stop"
    bench_wait_for "$result" 5
    mouse=$(mouse_cable)
    bench_stop_last
    bench_stop_last
    rm -f "$socket"
    bench_check_probe "$result" "ending with $end"
    program=$(sed -n 's/.* wired=\([a-z]*\).*/\1/p' "$result")
    echo "$end $(cat "$result") mouse_cable=$mouse" | tee -a "$results" >&2
    [[ $program == "$mouse" ]] ||
        bench_fail "after the flapping the window shows the cable $program, the mouse has it $mouse"
}

for round in $(seq "$rounds"); do
    # Rounds alternate between ending with the cable in and ending with it pulled.
    if ((round % 2)); then measure attach; else measure detach; fi
done

python3 - "$results" "$flaps" <<'PYTHON'
import statistics
import sys

gaps = []
for line in open(sys.argv[1]):
    values = dict(pair.split("=", 1) for pair in line.split()[1:])
    gaps.append(float(values["longest_gap_ms"]))
print(f"longest gap of a 5 ms UI-thread timer while the cable flapped {sys.argv[2]} times in 5 s, "
      f"{len(gaps)} rounds: max {max(gaps):.1f} ms, median {statistics.median(gaps):.1f} ms; "
      "goal: under 50 ms")
print("the window's cable indicator matched the virtual mouse after every round")
PYTHON
