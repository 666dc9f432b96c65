#!/usr/bin/env bash
# Takes a PNG of the program's main window: the program runs from a copy of the runtime folder
# under its own Xvfb display, against the virtual mouse with the cable attached, so that the
# window shows as a user with the mouse sees it. Builds nothing. A DATA_DIR given (a program's
# "Data" folder, with ms_1/pro.data and ms_1/macro.data) is copied in, so that the window shows
# those profiles and macros; without one it starts from a fresh store. The screen is 1920x1080;
# QT_SCALE_FACTOR in the environment reaches the program (at 2 the window shrinks to the screen
# and its page scrolls), and so does the locale (LANG=de_DE.UTF-8 for the German window).
#
# usage: tools/screenshot/screenshot.sh BUILD_BIN_DIR OUT.png [DATA_DIR]
set -euo pipefail

usage() {
    echo "usage: $0 BUILD_BIN_DIR OUT.png [DATA_DIR]" >&2
    exit 2
}

[[ $# -eq 2 || $# -eq 3 ]] || usage
bin_dir=$1
out=$2
data_dir=${3:-}
if [[ -n $data_dir && ! -f $data_dir/ms_1/pro.data ]]; then
    echo "screenshot: $data_dir holds no ms_1/pro.data" >&2
    exit 1
fi
for file in velmorant velmorant-virtual-mouse; do
    if [[ ! -x $bin_dir/$file ]]; then
        echo "screenshot: $bin_dir/$file is missing; build the program first" >&2
        exit 1
    fi
done
for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "screenshot: $tool is missing; run scripts/install-deps.sh" >&2
        exit 1
    fi
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A copy of the runtime folder, so that the program's data folder beside it starts empty and
# the user's own profiles are neither read nor changed.
mkdir "$work/bin"
cp -a "$bin_dir/velmorant" "$bin_dir/res" "$work/bin/"
cp -a "$bin_dir"/*.so "$work/bin/" 2>/dev/null || true
if [[ -n $data_dir ]]; then
    cp -a "$data_dir" "$work/bin/Data"
fi

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 50); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
if [[ ! -s $work/display ]]; then
    echo "screenshot: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
display=":$(head -n1 "$work/display")"

socket=$work/mouse.socket
"$bin_dir/velmorant-virtual-mouse" --socket "$socket" --cable 2>"$work/mouse.log" &
pids+=($!)
for _ in $(seq 50); do
    [[ -S $socket ]] && break
    sleep 0.1
done
if [[ ! -S $socket ]]; then
    echo "screenshot: the virtual mouse did not start:" >&2
    cat "$work/mouse.log" >&2
    exit 1
fi

DISPLAY=$display QT_QPA_PLATFORM=xcb VELMORANT_VIRTUAL_MOUSE=$socket \
    VELMORANT_INSTANCE_NAME="screenshot-$$" XDG_RUNTIME_DIR="$work" ASAN_OPTIONS=detect_leaks=0 \
    "$work/bin/velmorant" >"$work/program.log" 2>&1 &
pids+=($!)

if ! window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --name 'VELMORANT' | head -n1) ||
    [[ -z $window ]]; then
    echo "screenshot: the main window did not appear:" >&2
    cat "$work/program.log" >&2
    exit 1
fi
# The first frames are painted after the window is mapped.
sleep 1
DISPLAY=$display import -window "$window" "$out"
echo "screenshot: wrote $out"
