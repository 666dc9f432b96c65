# shellcheck shell=bash
# Sourced by the benchmark scripts: a private copy of the runtime folder with a store of its own,
# the virtual mouse, an X server, CMake projects built on the side, and the cleanup of all of it.
# Nothing here touches the user's Data, settings or running copy of the program.

bench_common_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench_work=
bench_pids=()

bench_fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

bench_cleanup() {
    local i pid child
    for ((i = ${#bench_pids[@]} - 1; i >= 0; i--)); do
        pid=${bench_pids[i]}
        kill -0 "$pid" 2>/dev/null || continue
        # xfirstpaint puts the program it measures in a process group of its own.
        for child in $(pgrep -P "$pid" 2>/dev/null); do
            kill -TERM -- "-$child" 2>/dev/null || kill -TERM "$child" 2>/dev/null
        done
        kill -TERM "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    bench_pids=()
    [[ -n "$bench_work" ]] && rm -rf "$bench_work"
    bench_work=
}

# Makes the work folder and arms the cleanup; HOME, XDG folders and the instance name are private
# so that the program meets nothing of the user's.
bench_init() {
    bench_work=$(mktemp -d "${TMPDIR:-/tmp}/velmorant-bench.XXXXXX")
    trap bench_cleanup EXIT
    trap 'exit 130' INT TERM HUP
    mkdir -m 700 "$bench_work/home" "$bench_work/runtime"
    export HOME=$bench_work/home
    export XDG_RUNTIME_DIR=$bench_work/runtime
    export XDG_DATA_HOME=$bench_work/home/data
    export XDG_CONFIG_HOME=$bench_work/home/config
    export XDG_CACHE_HOME=$bench_work/home/cache
    export VELMORANT_INSTANCE_NAME="velmorant-bench-$$"
    export QT_QPA_PLATFORM=xcb
    unset VELMORANT_VIRTUAL_MOUSE
}

# Runs a command in the background and remembers it for the cleanup.
bench_background() {
    "$@" &
    bench_pids+=("$!")
}

# Waits for the last command started by bench_background and forgets it; its status is returned.
bench_wait_last() {
    local pid=${bench_pids[-1]} status=0
    wait "$pid" || status=$?
    unset 'bench_pids[-1]'
    return "$status"
}

# Ends the last command started by bench_background.
bench_stop_last() {
    kill -TERM "${bench_pids[-1]}" 2>/dev/null || true
    bench_wait_last || true
}

# bench_copy_runtime BIN_DIR DEST: the programs, libraries and skin, without any Data folder.
bench_copy_runtime() {
    local from=$1 to=$2 item
    for item in velmorant velmorantctl velmorant-virtual-mouse hiddriver_1.so hiddriver_2.so \
                Hook.so res; do
        [[ -e "$from/$item" ]] || bench_fail "$from/$item is missing"
    done
    mkdir -p "$to"
    for item in velmorant velmorantctl velmorant-virtual-mouse hiddriver_1.so hiddriver_2.so \
                Hook.so res; do
        cp -R "$from/$item" "$to/"
    done
}

# bench_make_store RUNTIME [PROFILES MACROS]: the store that RUNTIME/velmorant reads at start.
bench_make_store() {
    local runtime=$1 profiles=${2:-20} macros=${3:-20}
    "$runtime/velmorantctl" new Template "$bench_work/template.pro" >/dev/null ||
        bench_fail "velmorantctl could not make a profile"
    python3 "$bench_common_dir/make_store.py" "$bench_work/template.pro" "$runtime/Data" \
        --profiles "$profiles" --macros "$macros"
}

# bench_start_mouse RUNTIME SOCKET --cable|--receiver [LOG]: exports VELMORANT_VIRTUAL_MOUSE.
bench_start_mouse() {
    local runtime=$1 socket=$2 attach=$3 log=${4:-/dev/null}
    bench_background "$runtime/velmorant-virtual-mouse" --socket "$socket" "$attach" --log "$log" \
        >/dev/null 2>&1
    for _ in $(seq 500); do
        [[ -S "$socket" ]] && break
        sleep 0.01
    done
    [[ -S "$socket" ]] || bench_fail "the virtual mouse did not come up on $socket"
    export VELMORANT_VIRTUAL_MOUSE=$socket
}

# Starts Xvfb on a display it picks itself and exports DISPLAY.
bench_start_xvfb() {
    local display_file=$bench_work/display
    : >"$display_file"
    bench_background Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$display_file" >/dev/null 2>&1
    for _ in $(seq 500); do
        [[ $(wc -l <"$display_file") -ge 1 ]] && break
        sleep 0.01
    done
    local number
    number=$(head -n 1 "$display_file")
    [[ -n "$number" ]] || bench_fail "Xvfb did not start"
    export DISPLAY=":$number"
}

# bench_build_project SOURCE BUILD: configures and builds a small CMake project of the benchmarks.
bench_build_project() {
    local source=$1 build=$2 output
    if ! output=$(cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${@:3}" 2>&1 &&
                  cmake --build "$build" 2>&1); then
        echo "$output" >&2
        bench_fail "could not build $source"
    fi
}

# bench_setup_probed BIN_DIR PROBE_SOURCE: the work folder, the UI-thread probe built from
# PROBE_SOURCE (its library in $probe), a copy of BIN_DIR (in $runtime) and an X server.
bench_setup_probed() {
    bench_init
    bench_build_project "$2" "$bench_work/probe"
    probe=$bench_work/probe/libui_tick_probe.so
    runtime=$bench_work/bin
    bench_copy_runtime "$1" "$runtime"
    bench_start_xvfb
}

# bench_start_probed RESULT [NAME=VALUE...]: the program of bench_setup_probed with its probe
# preloaded, writing its figures to RESULT; the program's output goes to $bench_work/program.log.
bench_start_probed() {
    local result=$1
    bench_background env LD_PRELOAD="$probe" VELMORANT_PROBE_RESULT="$result" "${@:2}" \
        "$runtime/velmorant" >"$bench_work/program.log" 2>&1
}

# bench_wait_for FILE SECONDS: until FILE is there and not empty, or the last command started by
# bench_background has ended.
bench_wait_for() {
    local file=$1 seconds=$2
    for _ in $(seq $((seconds * 10))); do
        [[ -s "$file" ]] && return 0
        kill -0 "${bench_pids[-1]}" 2>/dev/null || return 0
        sleep 0.1
    done
}

# bench_wait_for_line FILE PATTERN SECONDS: until a line of FILE matches PATTERN (true), or the
# time is up or the last command started by bench_background has ended (false).
bench_wait_for_line() {
    local file=$1 pattern=$2 seconds=$3
    for _ in $(seq $((seconds * 10))); do
        grep -q -- "$pattern" "$file" 2>/dev/null && return 0
        kill -0 "${bench_pids[-1]}" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# bench_mark_startup_apply LOG TRANSPORT RESULT SECONDS: once the virtual mouse's LOG shows the
# program's own full apply at start-up begin on TRANSPORT (the start report, kind 0x0c), creates
# RESULT.startup, which tells the probe to wait for the window to finish it.
bench_mark_startup_apply() {
    local log=$1 transport=$2 result=$3 seconds=$4
    bench_wait_for_line "$log" "^$transport 0c" "$seconds" ||
        bench_fail "$transport: no start-up apply reached the mouse within $seconds s"
    : >"$result.startup"
}

# bench_check_probe RESULT WHAT: fails with the program's last output unless RESULT holds figures.
bench_check_probe() {
    local result=$1 what=$2
    if [[ ! -s "$result" ]] || grep -q '^error=' "$result"; then
        tail -n 20 "$bench_work/program.log" >&2
        bench_fail "$what: no figure: $(cat "$result" 2>/dev/null)"
    fi
}
