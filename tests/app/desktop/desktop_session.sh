#!/usr/bin/env bash
# Runs a check of the program on a desktop of its own: an Xvfb, a D-Bus session bus (with the
# accessibility bus when asked), the virtual mouse with its cable attached, and a home, runtime
# and data folder that nothing else uses. The check (a Python script) starts the program itself
# through desktop.py and ends with its exit status.
#
# usage: desktop_session.sh BUILD_BIN_DIR CHECK.py [--accessibility]
set -euo pipefail
bin_dir=$1
check=$2
accessibility=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
# A loaded machine may take a while to start the server; the loops end as soon as it answers.
for _ in $(seq 300); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "desktop_session: the Xvfb on $DISPLAY does not answer" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

"$bin_dir/velmorant-virtual-mouse" --socket "$work/mouse.sock" --cable 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -S $work/mouse.sock ]] && break; sleep 0.1; done

mkdir -m 700 "$work/home" "$work/run"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data
export XDG_CONFIG_HOME=$work/config LANGUAGE=en LC_ALL=C.UTF-8
export QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
export VELMORANT_VIRTUAL_MOUSE=$work/mouse.sock VELMORANT_PROGRAM=$bin_dir/velmorant
export VELMORANT_PROGRAM_LOG=$work/program.log PYTHONPATH=$here
if [[ $accessibility == --accessibility ]]; then
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    dbus-run-session -- bash -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately &
        launcher=$!
        status=0
        /usr/bin/python3 "$0" || status=$?
        kill $launcher 2>/dev/null
        exit $status' "$check"
else
    dbus-run-session -- /usr/bin/python3 "$check"
fi
