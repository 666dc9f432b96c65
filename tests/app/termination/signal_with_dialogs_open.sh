#!/usr/bin/env bash
# The program under an Xvfb and a D-Bus session of its own, against the virtual mouse, ended by
# SIGTERM while the macro editor and its confirmation box are open (open_dialogs.py opens them
# through AT-SPI): it exits with 0, the macro the box asked about is kept, and the next start
# runs instead of finding the old copy still there.
#
# usage: signal_with_dialogs_open.sh RUNTIME_DIR
set -euo pipefail
bin_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
# Far above what ending takes under the sanitizers; a program that hangs is caught all the same.
patience_s=120

if [[ ${2:-} != --in-session ]]; then
    work=$(mktemp -d)
    pids=()
    cleanup() {
        for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
        for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
        rm -rf "$work"
    }
    trap cleanup EXIT

    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/display")"

    "$bin_dir/velmorant-virtual-mouse" --socket "$work/mouse.sock" --cable 2>/dev/null &
    pids+=($!)
    for _ in $(seq 50); do [[ -S $work/mouse.sock ]] && break; sleep 0.1; done

    # A copy of the runtime folder: the stores go beside the program.
    mkdir -p "$work/bin"
    cp "$bin_dir/velmorant" "$bin_dir"/*.so "$work/bin/"
    cp -r "$bin_dir/res" "$work/bin/res"
    mkdir -m 700 "$work/home" "$work/run"
    export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data
    export VELMORANT_VIRTUAL_MOUSE=$work/mouse.sock QT_QPA_PLATFORM=xcb
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_LOGGING_RULES=velmorant.app.debug=true
    export ASAN_OPTIONS=detect_leaks=0
    status=0
    dbus-run-session -- "$0" "$work/bin" --in-session || status=$?
    exit $status
fi

# Inside the D-Bus session; $1 is the copy of the runtime folder.
launcher=
program=
stop_all() {
    # A program still running here is one that a signal did not end.
    if [[ -n $program ]]; then kill -KILL "$program" 2>/dev/null || true; fi
    kill "$launcher" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap stop_all EXIT
fail() {
    echo "FAIL: $*" >&2
    tail -n 20 "$bin_dir/program.log" >&2 || true
    exit 1
}

/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!

start_program() {
    "$bin_dir/velmorant" >"$bin_dir/program.log" 2>&1 &
    program=$!
}

# end_program SIGNAL: sends it and waits for the exit, no longer than the patience; its code.
end_program() {
    kill -s "$1" "$program"
    local tries
    for tries in $(seq $((patience_s * 5))); do
        kill -0 "$program" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$program" 2>/dev/null && fail "the program still runs ${patience_s} s after SIG$1"
    local code=0
    wait "$program" || code=$?
    program=
    return $code
}

start_program
/usr/bin/python3 "$here/open_dialogs.py" velmorant || fail "the dialogs did not open"
end_program TERM || fail "SIGTERM with the dialogs open ended the program with $?"
store=$bin_dir/Data/ms_1/macro.data
[[ $(stat -c %s "$store") -eq 240 ]] || fail "the macro was not kept: macro.data is not one record"

start_program
for _ in $(seq $((patience_s * 5))); do
    grep -q "main window shown" "$bin_dir/program.log" && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
done
grep -q "main window shown" "$bin_dir/program.log" || fail "the next start showed no window"
end_program INT || fail "the next start ended with $?"
echo "signal with dialogs open: ended with 0, and started again"
