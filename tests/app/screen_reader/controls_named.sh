#!/usr/bin/env bash
# Starts the program under its own Xvfb and D-Bus session with the accessibility bus, against
# the virtual mouse, and reads its controls through AT-SPI (controls_named.py).
#
# usage: controls_named.sh BUILD_BIN_DIR
set -euo pipefail
bin_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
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

mkdir -m 700 "$work/home" "$work/run"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ASAN_OPTIONS=detect_leaks=0
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    sleep 0.5
    VELMORANT_VIRTUAL_MOUSE='"$work"'/mouse.sock '"$bin_dir"'/velmorant >'"$work"'/program.log 2>&1 &
    program=$!
    status=0
    /usr/bin/python3 '"$here"'/controls_named.py velmorant || status=$?
    kill $program $launcher 2>/dev/null
    wait $program 2>/dev/null
    exit $status'
