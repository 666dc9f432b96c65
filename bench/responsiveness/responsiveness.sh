#!/usr/bin/env bash
# Responsiveness of the program's UI thread while a full apply runs: the longest gap between the
# ticks of a 5 ms timer on the UI thread, by cable and by receiver to the virtual mouse, under
# Xvfb. The timer lives in a small library preloaded into the unchanged program
# (probe/ui_tick_probe.cpp). The program sends everything by itself at start-up; once that apply
# is over the probe chooses another profile, which sends everything again, as the virtual mouse's
# log confirms.
# Goal: at most 16 ms.
#
# Usage: bench/responsiveness/responsiveness.sh BIN_DIR
#   BIN_DIR  the runtime folder (velmorant, velmorantctl, the virtual mouse, the .so files and
#            res/); a Release build is what the figures are meant for
#   ROUNDS   full applies per transport (environment, default 3)
# The program runs from a copy of BIN_DIR with a store of 20 profiles and 20 macros of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../common/bench_env.sh
source "$here/../common/bench_env.sh"

[[ $# -eq 1 ]] || { sed -n '10,14p' "$0" >&2; exit 2; }
bin_dir=$(cd "$1" && pwd)
rounds=${ROUNDS:-3}
result_timeout_s=150

bench_setup_probed "$bin_dir" "$here/probe"

# One line per apply: the transport, then the probe's key=value pairs.
results=$bench_work/results
measure() {
    local transport=$1 result=$bench_work/probe-result log=$bench_work/mouse.log writes
    rm -rf "$runtime/Data" "$result" "$result".* "$log"
    bench_make_store "$runtime" 20 20
    bench_start_mouse "$runtime" "$bench_work/mouse.sock" "--$transport" "$log"
    bench_start_probed "$result"
    bench_mark_startup_apply "$log" "$transport" "$result" "$result_timeout_s"
    bench_wait_for "$result" "$result_timeout_s"
    bench_stop_last
    bench_stop_last
    rm -f "$bench_work/mouse.sock"
    bench_check_probe "$result" "$transport (${result_timeout_s} s)"
    # A full apply begins with the start report, kind 0x0c; the measured one is the second.
    (($(grep -c "^$transport 0c" "$log") >= 2)) ||
        bench_fail "$transport: the apply after the start-up one was not a full one"
    writes=$(awk -v wire="$transport" '$1 == wire && $2 == "0c" { n = 0 } $1 == wire { n++ }
                                       END { print n }' "$log")
    echo "$transport $(cat "$result") writes=$writes" | tee -a "$results" >&2
}

for _ in $(seq "$rounds"); do
    measure cable
    measure receiver
done

python3 - "$results" <<'PYTHON'
import statistics
import sys

runs = {}
for line in open(sys.argv[1]):
    transport, *pairs = line.split()
    values = dict(pair.split("=", 1) for pair in pairs)
    runs.setdefault(transport, []).append(values)

def column(transport, key):
    return [float(run[key]) for run in runs[transport]]

print(f"longest gap of a 5 ms UI-thread timer during a full apply, {len(runs['cable'])} applies each")
print("| transport | from choice, ms: max (median) | in apply, ms: max (median) | apply, ms (median) |")
print("|-----------|-------------------------------|----------------------------|--------------------|")
writes = set()
for transport in ("cable", "receiver"):
    gap = column(transport, "longest_gap_ms")
    in_apply = column(transport, "longest_gap_in_apply_ms")
    apply = column(transport, "apply_ms")
    from_choice = f"{max(gap):.1f} ({statistics.median(gap):.1f})"
    during = f"{max(in_apply):.1f} ({statistics.median(in_apply):.1f})"
    print(f"| {transport:9} | {from_choice:29} | {during:26} | {statistics.median(apply):18.0f} |")
    writes.update(f"{transport} {run['writes']}" for run in runs[transport])
print(f"writes to the mouse per apply: {', '.join(sorted(writes))}; goal: at most 16 ms")
PYTHON
