#!/usr/bin/env bash
# Start-up time and memory of the program against a plain Qt Widgets window of the same size and
# widget count: time until the first top-level window is mapped and drawn into, and peak RSS,
# under Xvfb, in alternating rounds; then the instructions each runs until that first paint, a
# figure that does not move with the machine's load. Goal: median ratios of at most 1.25 in time
# and instructions and 1.3 in memory.
#
# Usage: bench/startup/startup.sh BIN_DIR [XFIRSTPAINT_SOURCE]
#   BIN_DIR             the runtime folder (velmorant, velmorantctl, the virtual mouse, the .so
#                       files and res/); a Release build is what the figures are meant for
#   XFIRSTPAINT_SOURCE  xfirstpaint.c, the first-paint timer (also taken from the environment)
#   ROUNDS              rounds of the two programs (environment, default 10)
#   INSTRUCTION_ROUNDS  rounds counted under callgrind (environment, default 3; 0 skips them)
# The program runs from a copy of BIN_DIR with a store of 20 profiles and 20 macros of its own,
# with the virtual mouse's cable attached.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../common/bench_env.sh
source "$here/../common/bench_env.sh"

[[ $# -ge 1 && $# -le 2 ]] || { sed -n '8,16p' "$0" >&2; exit 2; }
bin_dir=$(cd "$1" && pwd)
xfirstpaint_source=${2:-${XFIRSTPAINT_SOURCE:-}}
[[ -f "$xfirstpaint_source" ]] || bench_fail "give the path of xfirstpaint.c (argument or XFIRSTPAINT_SOURCE)"
rounds=${ROUNDS:-10}
instruction_rounds=${INSTRUCTION_ROUNDS:-3}
# Instructions are counted by callgrind: hardware counters are missing on many virtual machines.
if [[ $instruction_rounds -gt 0 ]] && ! command -v valgrind >/dev/null; then
    bench_fail "valgrind is needed to count instructions (scripts/install-deps.sh installs it)"
fi

bench_init
cc -O2 "$xfirstpaint_source" -o "$bench_work/xfirstpaint" -lX11 -lXdamage ||
    bench_fail "could not build xfirstpaint (libx11-dev, libxdamage-dev)"
bench_build_project "$here/reference" "$bench_work/reference"
reference=$bench_work/reference/startup_reference

runtime=$bench_work/bin
bench_copy_runtime "$bin_dir" "$runtime"
bench_make_store "$runtime" 20 20
skin_widgets=$(grep -c '<widget class="[A-Za-z]*" name="[^"]\+"' "$runtime/res/main.xml")

bench_start_mouse "$runtime" "$bench_work/mouse.sock" --cable
bench_start_xvfb

# One line per run: the program, first paint in ms, peak RSS in KiB.
results=$bench_work/results
measure() {
    local name=$1 line paint rss
    shift
    bench_background "$bench_work/xfirstpaint" 30 -- "$@" >"$bench_work/run" 2>"$bench_work/run.err"
    bench_wait_last || true
    line=$(cat "$bench_work/run")
    paint=$(sed -n 's/.* paint_ms=\([-0-9.]*\).*/\1/p' <<<"$line")
    rss=$(sed -n 's/.* child_maxrss_kb=\([0-9]*\).*/\1/p' <<<"$line")
    if [[ -z "$paint" || "$paint" == -1* ]]; then
        cat "$bench_work/run.err" >&2
        bench_fail "$name drew no window: $line"
    fi
    echo "$name $paint $rss" >>"$results"
}

for round in $(seq "$rounds"); do
    measure reference "$reference"
    measure program "$runtime/velmorant"
    echo "round $round/$rounds: $(tail -n 2 "$results" | awk '{printf "%s %s ms  ", $1, $2}')" >&2
done

# One line per run: the program and the instructions until its first paint.
instructions=$bench_work/instructions
: >"$instructions"
count_instructions() {
    local name=$1 prefix=$bench_work/callgrind.$1.$2 dump
    shift 2
    bench_background "$bench_work/xfirstpaint" 300 -- "$here/callgrind_until_paint.sh" "$prefix" \
        "$@" >"$bench_work/run" 2>"$bench_work/run.err"
    bench_wait_last || true
    # The process that drew: a child it may fork writes a dump of its own, without the part suffix.
    for _ in $(seq 500); do
        dump=$(compgen -G "$prefix.*.1" | head -n 1) || true
        if [[ -n "$dump" ]] && grep -q '^summary:' "$dump"; then break; fi
        sleep 0.01
    done
    [[ -n "$dump" ]] || bench_fail "$name: callgrind wrote no count ($(cat "$bench_work/run"))"
    echo "$name $(sed -n 's/^summary: //p' "$dump")" >>"$instructions"
}
for round in $(seq "$instruction_rounds"); do
    count_instructions reference "$round" "$reference"
    count_instructions program "$round" "$runtime/velmorant"
    echo "instructions $round/$instruction_rounds: $(tail -n 2 "$instructions" | tr '\n' ' ')" >&2
done

python3 - "$results" "$skin_widgets" "$instructions" <<'PYTHON'
import statistics
import sys

runs = {"reference": [], "program": []}
for line in open(sys.argv[1]):
    name, paint, rss = line.split()
    runs[name].append((float(paint), int(rss) / 1024))

def median(values):
    return statistics.median(values)

def spread(values):
    return f"{median(values):7.1f} ({min(values):.1f}..{max(values):.1f})"

paint = {name: [run[0] for run in values] for name, values in runs.items()}
rss = {name: [run[1] for run in values] for name, values in runs.items()}
time_ratio = median([p / r for p, r in zip(paint["program"], paint["reference"])])
rss_ratio = median([p / r for p, r in zip(rss["program"], rss["reference"])])

print(f"main.xml: {sys.argv[2]} named widgets; reference: 178 widgets; {len(paint['program'])} rounds")
print(f"| {'':9} | {'first paint, ms':22} | {'peak RSS, MiB':22} |")
print(f"|{'-' * 11}|{'-' * 24}|{'-' * 24}|")
for name in ("reference", "program"):
    print(f"| {name:9} | {spread(paint[name]):22} | {spread(rss[name]):22} |")
print(f"| {'ratio':9} | {f'{time_ratio:7.2f} (goal <= 1.25)':22} | {f'{rss_ratio:7.2f} (goal <= 1.3)':22} |")

counts = {"reference": [], "program": []}
for line in open(sys.argv[3]):
    name, count = line.split()
    counts[name].append(int(count) / 1e6)
if counts["program"]:
    ratio = median([p / r for p, r in zip(counts["program"], counts["reference"])])
    print(f"instructions to first paint (callgrind, {len(counts['program'])} rounds), millions:")
    print(f"  reference {spread(counts['reference'])}  program {spread(counts['program'])}  "
          f"ratio {ratio:.2f} (goal <= 1.25)")
PYTHON
