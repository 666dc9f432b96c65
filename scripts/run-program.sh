#!/usr/bin/env bash
# Runs the program from its runtime folder. Without a mouse attached (no readable hidraw device
# of the cable 1D57:FA63 or the receiver 1D57:FA60) it runs against the virtual mouse with the
# cable attached, and stops that mouse when the program ends. Builds nothing.
#
# usage: scripts/run-program.sh RUNTIME_DIR
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 RUNTIME_DIR" >&2
    exit 2
fi
bin_dir=$1
if [[ ! -x $bin_dir/velmorant ]]; then
    echo "run-program: $bin_dir/velmorant is missing; build the program first" >&2
    exit 1
fi

# A hidraw node whose device carries one of the mouse's ids, readable and writable by us.
mouse_attached() {
    local node uevent
    for node in /dev/hidraw*; do
        [[ -e $node && -r $node && -w $node ]] || continue
        uevent=/sys/class/hidraw/${node##*/}/device/uevent
        [[ -r $uevent ]] || continue
        if grep -qiE '^HID_ID=[0-9a-f]+:0*1D57:0*(FA63|FA60)$' "$uevent"; then
            return 0
        fi
    done
    return 1
}

if mouse_attached; then
    exec "$bin_dir/velmorant"
fi
if [[ ! -x $bin_dir/velmorant-virtual-mouse ]]; then
    echo "run-program: no mouse attached and $bin_dir/velmorant-virtual-mouse is missing" >&2
    exit 1
fi

work=$(mktemp -d)
mouse_pid=
# shellcheck disable=SC2317  # reached through the EXIT trap
cleanup() {
    if [[ -n $mouse_pid ]]; then
        kill "$mouse_pid" 2>/dev/null || true
        wait "$mouse_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

socket=$work/mouse.socket
"$bin_dir/velmorant-virtual-mouse" --socket "$socket" --cable 2>"$work/mouse.log" &
mouse_pid=$!
for _ in $(seq 50); do
    [[ -S $socket ]] && break
    sleep 0.1
done
if [[ ! -S $socket ]]; then
    echo "run-program: the virtual mouse did not start:" >&2
    cat "$work/mouse.log" >&2
    exit 1
fi
echo "run-program: no mouse attached; running against the virtual mouse (cable attached) on $socket"
echo "run-program: '$bin_dir/velmorant-virtual-mouse --help' lists what 'ctl' can make it do meanwhile"

VELMORANT_VIRTUAL_MOUSE=$socket "$bin_dir/velmorant" &
program_pid=$!
# Ctrl+C or a kill of this script ends the program first, then the mouse goes with the trap.
trap 'kill "$program_pid" 2>/dev/null || true' INT TERM
status=0
while kill -0 "$program_pid" 2>/dev/null; do
    wait "$program_pid" && status=0 || status=$?
done
exit "$status"
