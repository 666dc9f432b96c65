#!/usr/bin/env bash
# What the program costs while nobody touches it: CPU time and context switches of all its
# threads, and of each, over a quiet period, with the cable attached and charging, with the
# receiver only and with no mouse at all (the driver libraries then keep looking for one),
# beside a plain Qt Widgets window of the same size. With a mouse the period starts once the
# apply that follows the start-up is over. Goal: at most 0.1 % CPU with the receiver and with no mouse,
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

[[ $# -eq 1 ]] || { sed -n '9,13p' "$0" >&2; exit 2; }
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
: >"$bench_work/threads"

# CPU ticks of all threads of process $1, then one "THREAD NAME TICKS SWITCHES" line per thread
# alive (the name with its blanks as underscores).
usage_of() {
    local pid=$1 task
    awk '{ print $14 + $15 }' "/proc/$pid/stat"
    for task in /proc/"$pid"/task/*; do
        {
            tr ' ' _ <"$task/comm"
            sed 's/.*) //' "$task/stat" | awk '{ print $12 + $13 }'
            awk '/ctxt_switches/ { sum += $2 } END { print sum }' "$task/status"
        } 2>/dev/null | paste -sd ' ' | sed "s/^/${task##*/} /" || true
    done
}

# The writes the mouse has taken so far: the lines of its log other than the status it sent.
mouse_writes() {
    grep -cv '^status ' "$mouse_log" 2>/dev/null || true
}

# Waits until the mouse has taken no write for 3 s, at most 120 s, and prints the seconds it
# waited: the full apply that follows the start-up (seconds long through the receiver) is work
# done for the user, not idle.
wait_for_start_up_apply() {
    local waited=0 quiet=0 count last
    last=$(mouse_writes)
    while ((quiet < 30 && waited < 1200)); do
        sleep 0.1
        waited=$((waited + 1))
        count=$(mouse_writes)
        if [[ "$count" == "$last" ]]; then
            quiet=$((quiet + 1))
        else
            quiet=0
            last=$count
        fi
    done
    echo $(((waited - quiet) / 10))
}

# measure LABEL COMMAND...: one line "LABEL cpu_percent switches_per_second apply_seconds", and
# one line per thread into $bench_work/threads. The command in $once_started runs when the
# program has started, before the period; with the mouse running the period begins once the
# apply at start is over. A thread that ends within the period takes its switches with it.
once_started=
with_mouse=
measure() {
    local label=$1 pid applied=0
    shift
    bench_background "$@" >/dev/null 2>&1
    pid=${bench_pids[-1]}
    sleep "$settle"
    if [[ -n "$once_started" ]]; then
        $once_started
        sleep 1
    fi
    [[ -n "$with_mouse" ]] && applied=$(wait_for_start_up_apply)
    kill -0 "$pid" 2>/dev/null || bench_fail "$label: the program ended during start-up"
    usage_of "$pid" >"$bench_work/before"
    sleep "$quiet"
    usage_of "$pid" >"$bench_work/after"
    bench_stop_last
    awk -v label="$label" -v t="$ticks" -v s="$quiet" -v threads="$bench_work/threads" \
        -v applied="$applied" '
        FNR == 1 { cpu[FILENAME == ARGV[1]] = $1; next }
        NF < 4 { next }
        FILENAME == ARGV[1] { ticks[$1] = $3; before[$1] = $4; next }
        {
            switches += $4 - ($1 in before ? before[$1] : 0)
            used = $3 - ($1 in ticks ? ticks[$1] : 0)
            woke = $4 - ($1 in before ? before[$1] : 0)
            if (used > 0 || woke > 0)
                printf "| %-28s | %-16s | %9.3f | %12.1f |\n", label, $2, 100 * used / t / s,
                       woke / s >>threads
        }
        END { printf "| %-28s | %9.3f | %12.1f | %14d |\n", label,
                     100 * (cpu[0] - cpu[1]) / t / s, switches / s, applied }' \
        "$bench_work/before" "$bench_work/after"
}

socket=$bench_work/mouse.sock
mouse_log=$bench_work/mouse.log
mouse() { "$runtime/velmorant-virtual-mouse" --socket "$socket" ctl "$@" >/dev/null; }

echo "idle over ${quiet} s after ${settle} s of start-up and the apply that follows it"
echo "| $(printf '%-28s' program) | CPU, %    | switches / s | apply after, s |"
echo "|------------------------------|-----------|--------------|----------------|"
measure "reference window" "$bench_work/reference/startup_reference"

bench_start_mouse "$runtime" "$socket" --cable "$mouse_log"
with_mouse=1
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
with_mouse=
measure "no mouse" "$runtime/velmorant"

echo
echo "threads that ran or woke, alive at the end of the period"
echo "| $(printf '%-28s' program) | thread           | CPU, %    | switches / s |"
echo "|------------------------------|------------------|-----------|--------------|"
cat "$bench_work/threads"
