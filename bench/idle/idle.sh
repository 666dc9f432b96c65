#!/usr/bin/env bash
# What the program costs while nobody touches it: CPU time and context switches of all its
# threads over a quiet period, with the cable attached and charging, with the receiver only and
# with no mouse at all (the driver libraries then keep looking for one), beside a plain Qt
# Widgets window of the same size. Goal: at most 0.1 % CPU with the receiver and with no mouse,
# 0.3 % with the cable charging.
#
# Usage: bench/idle/idle.sh BIN_DIR
#   BIN_DIR   the runtime folder (velmorant, velmorantctl, the virtual mouse, the .so files and
#             res/); a Release build is what the figures are meant for
#   SECONDS_QUIET  length of each measured period (environment, default 60)
#   SETTLE         seconds left to the start-up before measuring (environment, default 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../common/bench_env.sh
source "$here/../common/bench_env.sh"

[[ $# -eq 1 ]] || { sed -n '8,12p' "$0" >&2; exit 2; }
bin_dir=$(cd "$1" && pwd)
quiet=${SECONDS_QUIET:-60}
settle=${SETTLE:-5}
ticks=$(getconf CLK_TCK)

bench_init
bench_build_project "$here/../startup/reference" "$bench_work/reference"
runtime=$bench_work/bin
bench_copy_runtime "$bin_dir" "$runtime"
bench_make_store "$runtime" 20 20
bench_start_xvfb

# CPU ticks of all threads of process $1, then one "THREAD SWITCHES" line per thread alive.
usage_of() {
    local pid=$1 task
    awk '{ print $14 + $15 }' "/proc/$pid/stat"
    for task in /proc/"$pid"/task/*; do
        awk -v tid="${task##*/}" '/ctxt_switches/ { sum += $2 } END { print tid, sum }' \
            "$task/status" 2>/dev/null || true
    done
}

# measure LABEL COMMAND...: one line "LABEL cpu_percent switches_per_second". The command in
# $once_started runs when the program has started, before the period. A thread that ends
# within the period takes its switches with it.
once_started=
measure() {
    local label=$1 pid
    shift
    bench_background "$@" >/dev/null 2>&1
    pid=${bench_pids[-1]}
    sleep "$settle"
    if [[ -n "$once_started" ]]; then
        $once_started
        sleep 1
    fi
    kill -0 "$pid" 2>/dev/null || bench_fail "$label: the program ended during start-up"
    usage_of "$pid" >"$bench_work/before"
    sleep "$quiet"
    usage_of "$pid" >"$bench_work/after"
    bench_stop_last
    awk -v label="$label" -v t="$ticks" -v s="$quiet" '
        FNR == 1 { cpu[FILENAME == ARGV[1]] = $1; next }
        FILENAME == ARGV[1] { before[$1] = $2; next }
        { switches += $2 - ($1 in before ? before[$1] : 0) }
        END { printf "| %-28s | %9.3f | %12.1f |\n", label, 100 * (cpu[0] - cpu[1]) / t / s,
                     switches / s }' "$bench_work/before" "$bench_work/after"
}

socket=$bench_work/mouse.sock
mouse() { "$runtime/velmorant-virtual-mouse" --socket "$socket" ctl "$@" >/dev/null; }

echo "idle over ${quiet} s after ${settle} s of start-up"
echo "| $(printf '%-28s' program) | CPU, %    | switches / s |"
echo "|------------------------------|-----------|--------------|"
measure "reference window" "$bench_work/reference/startup_reference"

bench_start_mouse "$runtime" "$socket" --cable
once_started="mouse battery 50 charging"
measure "cable, charging" "$runtime/velmorant"
once_started=
mouse detach cable
mouse attach receiver
# Without its cable the mouse runs on its battery.
mouse battery 50 discharging
measure "receiver" "$runtime/velmorant"
bench_stop_last
rm -f "$socket"
measure "no mouse" "$runtime/velmorant"
